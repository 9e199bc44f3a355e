#!/usr/bin/env python3
"""Writes the level templates Src/Resources/NewMaps/MapN, their ground and decor materials and the
enemies' element weapons, from one readable description per level (LEVELS below). Run from the
repository root; tools/level-report prints what the written templates hold.

A level is a row of square islands along +z, one per step. A step's first child is its landing point;
the rest are its enemies, so the step is cleared when its last enemy has died. Enemies are written as
tokens: an element letter and hit points, "F1" a fire enemy with one hit point, "W2" water, "T3"
thunder, "R2" rock; a trailing "!" makes it the level's boss (bigger, the Boss marker). They stand in
an arc on the far half of their island, facing the player, who lands on the near half, so the camera
behind the player never has an enemy between it and the player.

Step options:
- walls: "mid" (one wall in front of the enemies) or "pair" (two), to shoot around;
- boulders: rock boulders lying on the near half of the island (under the level's power-source
  container, as every power source);
- gate: the enemies stand beyond a closed gate, out of the hero's reach, on a long yard behind it;
  a boulder lies between the landing point and a floor button in front of the gate (and a spare one
  beside it): thrown or pushed onto the button it opens the gate;
- spawner: a ledge at the island's far corner keeps tipping crates onto the island, which fade away.

Levels on which water is offered stand their islands further apart and leave enemies free to slide,
so the water cannon can push them off into the gap (where the kill zone takes them).
"""
import json
import os

OUT = "Src/Resources/NewMaps"
MATERIALS = "Src/Resources/Levels/Materials"
FINALE_CONTENT = "Src/Resources/Finale"
STEP_SPACING = 14
# Where water may push enemies, the islands stand further apart, so that a pushed enemy drops into
# the gap instead of sliding on to the next island, out of the step's reach.
PUSH_SPACING = 18
ISLAND = 10
LANDING = [0, 0.05, -3]
# A gate step: the yard behind the gate, and how far into it the enemies stand. The hero's target
# range is 15: from the gate (z 4.6) the enemies at 21 and beyond cannot be targeted.
GATE_Z = 4.6
YARD_LENGTH = 20
YARD_ENEMY_Z = 21.5

# ---- the levels ----------------------------------------------------------------------------------

ELEMENT = {"F": "Fire", "W": "Water", "T": "Thunder", "R": "Rock"}
# The source each element button hands out, by the names used below.
SOURCES = {"fire": ("Fire", "FireSource"), "breath": ("Fire", "FireBreathSource"),
           "water": ("Water", "WaterSource"), "thunder": ("Thunder", "ThunderSource"),
           "strike": ("Thunder", "ThunderStrikeSource"), "rock": ("Rock", "RockSource")}


def S(enemies, walls=None, boulders=0, gate=False, spawner=False):
    return {"enemies": enemies.split(), "walls": walls, "boulders": boulders, "gate": gate, "spawner": spawner}


# Places (look groups): a ground, cliff and rim colour, a sky tint and the decor standing on the
# islands' corners.
PLACES = {
    "meadow": {"ground": "#7fbf6a", "cliff": "#6e5238", "rim": "#3b3326", "sky": ("#4a86d8", "#d6ecff"),
               "decor": ["rock", "pillar"]},
    "shore": {"ground": "#d8c48a", "cliff": "#8a7350", "rim": "#4a4030", "sky": ("#2f8fc8", "#c8f0f4"),
              "decor": ["rock", "rock"]},
    "storm": {"ground": "#7d8799", "cliff": "#4d5260", "rim": "#2a2d36", "sky": ("#3a3f66", "#a9a8c4"),
              "decor": ["pillar", "brazier"]},
    "quarry": {"ground": "#c9a56b", "cliff": "#8a5a34", "rim": "#4a3020", "sky": ("#c07a48", "#f6dcb8"),
               "decor": ["rock", "pillar"]},
    "canyon": {"ground": "#d08f6a", "cliff": "#7a3e2a", "rim": "#3a1e14", "sky": ("#d86a4a", "#ffd8b0"),
               "decor": ["pillar", "rock"]},
    "glacier": {"ground": "#c8dcea", "cliff": "#6f8aa6", "rim": "#3a4a5e", "sky": ("#5f8fc8", "#eef6ff"),
                "decor": ["rock", "pillar"]},
    "ruins": {"ground": "#a9b98a", "cliff": "#6a6650", "rim": "#3a3628", "sky": ("#3f9a9a", "#d8f4ea"),
              "decor": ["pillar", "pillar"]},
    "volcano": {"ground": "#5a4a4a", "cliff": "#2e2222", "rim": "#ff6a2a", "sky": ("#401818", "#d06a3a"),
                "decor": ["brazier", "rock"]},
}

# One entry per level, in play order (level N is MapN-1). "powers": the element buttons, in order.
LEVELS = [
    # Fire alone: the first steps.
    {"place": "meadow", "delay": 1.0, "powers": "fire", "steps": [S("F1"), S("F1 F1")]},
    {"place": "meadow", "delay": 1.0, "powers": "fire", "steps": [
        S("F1 F1"), S("F1 F1", walls="side"), S("F1 F1 F1")]},
    {"place": "meadow", "delay": 1.0, "powers": "fire", "steps": [
        S("F1 F1", walls="mid"), S("F1 F1 F1"), S("F2 F2", walls="pair")]},
    {"place": "meadow", "delay": 0.8, "powers": "fire", "steps": [
        S("F1 F1"), S("F1 F2 F1", walls="mid"), S("F2 F2"), S("F1 F2 F2 F1", walls="pair")]},
    {"place": "meadow", "delay": 0.8, "powers": "fire", "steps": [
        S("F2 F2", walls="mid"), S("F2 F2 F2"), S("F2 F2 F2", walls="pair"), S("F2 F2 F2 F2", walls="mid")]},
    # Water: an easy level that teaches it, then water against sturdier enemies.
    {"place": "shore", "delay": 1.0, "powers": "fire water", "steps": [S("F1"), S("F1 F1"), S("F1 F1 F1")]},
    {"place": "shore", "delay": 0.9, "powers": "fire water", "steps": [
        S("F2 W2"), S("F2 W2 F2"), S("W2 F2", walls="mid")]},
    # Thunder.
    {"place": "storm", "delay": 1.0, "powers": "fire thunder", "steps": [
        S("F1 F1"), S("F2 T2 F2"), S("F2 T2 F2")]},
    {"place": "storm", "delay": 0.9, "powers": "water strike", "steps": [
        S("W2 T2"), S("F2 W2 T2 F2"), S("T3 W3 T3", walls="mid")]},
    {"place": "storm", "delay": 0.8, "powers": "breath water thunder", "steps": [
        S("F2 W2"), S("F2 T2 W2"), S("F2 W2 T2 F2"), S("T3 F3 W3")]},
    # Rock: boulders on the steps, then a floor-button gate, a crate spawner, all four elements.
    {"place": "quarry", "delay": 1.0, "powers": "rock", "steps": [
        S("F1", boulders=1), S("F1 F1", boulders=2), S("F1 F1", boulders=1)]},
    {"place": "quarry", "delay": 1.0, "powers": "fire rock", "steps": [
        S("F1 F1", boulders=1), S("F2 F2", gate=True), S("F2 F2 F2", boulders=2)]},
    {"place": "quarry", "delay": 0.9, "powers": "water rock", "steps": [
        S("F1 R2", boulders=1, spawner=True), S("F2 W2 R1", boulders=1), S("R2 F2 W2", boulders=2)]},
    {"place": "quarry", "delay": 0.8, "powers": "fire water rock thunder", "steps": [
        S("F2 W2", boulders=1), S("T2 R2 F1", boulders=1), S("F2 W2 R2"), S("R2 T2 W2", boulders=1)]},
    # Three levels that end with a finale beyond their last step (played when the finale is on).
    {"place": "ruins", "delay": 0.9, "powers": "fire water thunder", "finale": {"spots": 4, "walls": 4},
     "steps": [S("F2 W2"), S("F2 T2 W2"), S("T3 F3 W3")]},
    {"place": "ruins", "delay": 0.8, "powers": "breath water strike rock", "finale": {"spots": 5, "walls": 5},
     "steps": [S("F2 R2", boulders=1), S("W2 F2", gate=True), S("T2 R2 F2", boulders=1)]},
    {"place": "ruins", "delay": 0.8, "powers": "fire water thunder", "finale": {"spots": 6, "walls": 6},
     "steps": [S("F2 W2 T2"), S("W3 F3 T3"), S("F3 W3 T3 F3")]},
    # The canyon: every element, four and five steps, enemies of every element.
    {"place": "canyon", "delay": 0.8, "powers": "fire water rock thunder", "steps": [
        S("F2 R1", boulders=1, spawner=True), S("W2 T2"), S("R2 F2", boulders=1), S("T2 F2 R2")]},
    {"place": "canyon", "delay": 0.8, "powers": "fire rock thunder", "steps": [
        S("F2 T2"), S("R2 F2", boulders=1), S("F2 R2", gate=True), S("T2 F2 R2", walls="pair")]},
    {"place": "canyon", "delay": 0.8, "powers": "fire water rock", "steps": [
        S("F1 W2"), S("W2 R1", boulders=1), S("R2 F2 W1", boulders=1), S("F2 W2"), S("W2 R2 F2")]},
    {"place": "canyon", "delay": 0.8, "powers": "fire water strike rock", "steps": [
        S("T1 F2", spawner=True), S("R2 T1", boulders=1), S("F2 W2 T1"), S("T2 F2", walls="mid"),
        S("R2 W2", boulders=1)]},
    {"place": "canyon", "delay": 0.8, "powers": "fire water rock thunder", "steps": [
        S("F1 W2 T1"), S("R2 F2", gate=True), S("W2 T2 F2"), S("F2 T2 R2", boulders=1), S("T2 R2 W1")]},
    # The glacier: five steps, sturdier enemies; six and the first boss on its last level.
    {"place": "glacier", "delay": 0.8, "powers": "fire water thunder", "steps": [
        S("W2 F2"), S("T2 W2 F2"), S("F2 W2 T2"), S("W2 T2 F2"), S("F3 W3")]},
    {"place": "glacier", "delay": 0.8, "powers": "fire water rock thunder", "steps": [
        S("W2 R2", boulders=1), S("T2 W2 F2"), S("F2 W2", gate=True), S("R2 T2 W2", boulders=1), S("W2 F2 T2")]},
    {"place": "glacier", "delay": 0.8, "powers": "breath water rock strike", "steps": [
        S("F1 W2", spawner=True), S("W2 R1", boulders=1), S("T2 R2"), S("R2 F1 T1", boulders=1),
        S("F2 W2 T1")]},
    {"place": "glacier", "delay": 0.8, "powers": "fire water rock thunder", "steps": [
        S("W2 F1"), S("T2 R2 W1", boulders=1), S("F3 R3", boulders=1), S("W3 T2 F3"), S("T3 F3 W2", walls="pair"),
        S("F2 W5! T2")]},
    # The volcano: six steps, bosses on the hardest.
    {"place": "volcano", "delay": 0.8, "powers": "fire water rock thunder", "steps": [
        S("F1 R2", boulders=1), S("R2 F3 W2"), S("F3 T2 W3"), S("T3 R3", walls="pair", boulders=1),
        S("W3 F3 T2", walls="mid"), S("R3 F3 T3")]},
    {"place": "volcano", "delay": 0.8, "powers": "breath water rock thunder", "steps": [
        S("F1 W2 R1"), S("T1 F1 W2"), S("R2 T2", gate=True), S("F2 W1", boulders=1), S("W2 T2 F2"),
        S("F2 R5! T1")]},
    {"place": "volcano", "delay": 0.8, "powers": "fire water rock strike", "steps": [
        S("F1 T2", spawner=True), S("R2 W2", boulders=1), S("W3 F3 T2"), S("T3 R3", walls="mid"),
        S("F3 W3 R2", boulders=1), S("T3 W3 F3", walls="pair")]},
    {"place": "volcano", "delay": 0.8, "powers": "fire water rock thunder", "steps": [
        S("F1 W2 T1"), S("R2 W1", boulders=1), S("W2 F2", gate=True), S("T2 R2 F1"), S("F2 W3 T2", walls="mid"),
        S("W2 F6! T1")]},
]

# The finale's layout along +z, from the centre of the level's last island (world units).
FINALE_GAP = 13         # to the starting platform
SPOT_FIRST = 4.5        # from the platform to the first spot
SPOT_SPACING = 2.6
THROW_AFTER = 3.5       # from the last spot to the throwing spot
WALL_FIRST = 7          # from the throwing spot to the first wall
WALL_SPACING = 6
CAUSEWAY_WIDTH = 3.2
# The walls' colours, first to last.
WALL_GRADIENT = [{"time": 0, "color": "#4fd16a"}, {"time": 0.5, "color": "#ffd447"}, {"time": 1, "color": "#ff4b3a"}]


# ---- enemy weapons: an element ball or a rolling stone ---------------------------------------------

BALLS = {"Water": {"core": [0.2, 0.55, 1, 1], "glow": [0.1, 0.35, 0.9, 1], "trail": "#5ab4ff", "speed": 6,
                   "rate": 2.2},
         "Thunder": {"core": [1, 0.92, 0.3, 1], "glow": [0.9, 0.8, 0.1, 1], "trail": "#fff27a", "speed": 11,
                     "rate": 2.6}}


def enemy_weapons():
    out = {}
    for element, b in BALLS.items():
        out[f"Fx/Materials/Enemy{element}Ball"] = {"shader": "Unlit", "renderMode": "opaque",
                                                   "properties": {"_Color": b["core"], "_Emission": b["glow"]}}
        out[f"Powers/Enemy{element}Ball"] = {
            "template": "Powers/FireBall", "name": f"Enemy{element}Ball",
            "components": [{"type": "FireBall", "powerType": element, "fireRate": b["rate"],
                            "fireBallSpeed": b["speed"]}],
            "overrides": {"Core": {"components": [{"type": "MeshRenderer",
                                                   "sharedMaterial": f"Fx/Materials/Enemy{element}Ball"}]},
                          "Trail": {"components": [{"type": "ParticleSystem", "startColor": b["trail"]}]}}}
        out[f"Powers/Enemy{element}BallWeapon"] = {
            "name": f"Enemy{element}BallWeapon",
            "components": [{"type": "Outline", "outlineWidth": 0},
                           {"type": "PowerSourceClassic", "powerType": element, "givenAmmos": -1,
                            "onUseAnimation": "Shoot", "pfProjectile": {"asset": f"Powers/Enemy{element}Ball"}}]}
    # Rock enemies roll stones at the hero: slower to come than a ball, but they bounce on.
    out["Powers/EnemyRollingStone"] = {"template": "Powers/RollingStone0", "name": "EnemyRollingStone",
                                       "components": [{"type": "RollingStone", "fireRate": 3.0,
                                                       "forwardForce": 10, "maxSpeed": 7}]}
    out["Powers/EnemyRockWeapon"] = {
        "name": "EnemyRockWeapon",
        "components": [{"type": "Outline", "outlineWidth": 0},
                       {"type": "PowerSourceClassic", "powerType": "Rock", "givenAmmos": -1,
                        "onUseAnimation": "Shoot", "pfProjectile": {"asset": "Powers/EnemyRollingStone"}}]}
    return out


# Enemies wear their element: the body parts of the enemy template that carry its body colour.
BODY_PARTS = ["Model/Hips/Torso/Chest", "Model/Hips/Torso/Head/Skull", "Model/Hips/Torso/ArmL/Arm",
              "Model/Hips/Torso/ArmR/Arm"]
BODY_COLOURS = {"Water": [0.12, 0.32, 0.66, 1], "Thunder": [0.66, 0.56, 0.08, 1], "Rock": [0.46, 0.3, 0.16, 1]}

WEAPONS = {"Water": "Powers/EnemyWaterBallWeapon", "Thunder": "Powers/EnemyThunderBallWeapon",
           "Rock": "Powers/EnemyRockWeapon"}

# ---- layout ----------------------------------------------------------------------------------------

# Where n enemies stand on the far half of their island (x, z from the island's centre).
ARCS = {
    1: [(0, 3.5)],
    2: [(-2, 3.5), (2, 3.5)],
    3: [(-3, 3.5), (0, 4), (3, 3.5)],
    4: [(-3, 3.5), (-1, 4), (1, 4), (3, 3.5)],
    5: [(-3.5, 3), (-1.75, 3.8), (0, 4.2), (1.75, 3.8), (3.5, 3)],
    6: [(-3.5, 2.6), (-1.2, 3), (1.2, 3), (3.5, 2.6), (-2.2, 4.3), (2.2, 4.3)],
}
WALLS = {None: [], "mid": [(0, 1.2, 2)], "pair": [(-2, 1, 1.5), (2, 1, 1.5)], "side": [(2, 0, 2)]}
# Boulders lie in front of the landing point, within the hero's reach on landing, each on the line
# from the landing point to an enemy of the step: a throw from where the hero lands goes home.
BOULDER_REACH = 2.4
# How far behind the first landing the element buttons' sources wait (world units), 3 below the
# ground: more than 7.5 from every boulder of the first step, out of the character's reach.
SOURCE_BEHIND = 8
# Every step lays a source of its own beside the landing point, for a hero holding every element at
# once (its element buttons are hidden, and its powers are cleared on every jump): behind and to the
# left of the landing, within the character's reach as it lands (detection 3.5 plus the source's
# radius 1.5), out of the line to the enemies. A gate step lays it in the yard just beyond the gate
# instead, away from the boulders and the button: the boulders open the gate, the source then serves
# against the enemies in the yard. With one element chosen only that element's sources are enabled:
# the others stand there as plain plinths, and a source of the chosen element is simply more of it.
STEP_SOURCE = (-2.5, -3.6)
GATE_STEP_SOURCE = (-1.5, 9)
# Which of the level's sources its steps lay, in turn from the first step: the fire ball and the
# lightning strike carry furthest from where the hero stands, then the jets, the lightning ball last.
STEP_SOURCE_ORDER = ["FireSource", "ThunderStrikeSource", "WaterSource", "FireBreathSource", "ThunderSource"]
CLASSIC = {"FireSource", "ThunderStrikeSource"}
# Rigidbody constraints of an enemy that water may push: rotation frozen only.
PUSHABLE = 112


def material(place, part):
    return f"Levels/Materials/{place.capitalize()}{part}"


def look(name, position, size, material, primitive="Box", rotation=None):
    """Scenery that is only looked at: no collider, no shadow."""
    node = {"name": name, "layer": "Decors", "position": position, "scale": size,
            "components": [{"type": "MeshRenderer", "primitive": primitive, "sharedMaterial": material,
                            "castShadows": False}]}
    if rotation:
        node["rotation"] = rotation
    return node


def box(name, position, size, material, layer="Decors"):
    return {"name": name, "layer": layer, "position": position, "scale": size,
            "components": [{"type": "BoxCollider"},
                           {"type": "MeshRenderer", "primitive": "Box", "sharedMaterial": material}]}


def island(place, s, z, length=ISLAND, z_from=None):
    """Ground of one island (or a yard) with its readable edges: a dark band along the top's border and
    earth sides that stand out a little below it."""
    z0 = z - ISLAND / 2 if z_from is None else z_from
    zc, half, band = z0 + length / 2, ISLAND / 2, 0.35
    ground, cliff, rim = (material(place, part) for part in ("Ground", "Cliff", "Rim"))
    return [
        box(f"Island{s}", [0, -0.5, zc], [ISLAND, 1, length], ground),
        look(f"Cliff{s}", [0, -0.75, zc], [ISLAND + 0.2, 1.2, length + 0.2], cliff),
        look(f"RimN{s}", [0, 0.01, z0 + length - band / 2], [ISLAND, 0.04, band], rim),
        look(f"RimS{s}", [0, 0.01, z0 + band / 2], [ISLAND, 0.04, band], rim),
        look(f"RimE{s}", [half - band / 2, 0.01, zc], [band, 0.04, length - 2 * band], rim),
        look(f"RimW{s}", [-half + band / 2, 0.01, zc], [band, 0.04, length - 2 * band], rim),
    ]


def decor(place, s, z):
    """Two pieces on the far corners of an island, out of the way of shots and feet."""
    out = []
    for i, (kind, x) in enumerate(zip(PLACES[place]["decor"], (-4.3, 4.3))):
        at = [x, 0, z + 4.3]
        name = f"Decor{s}_{i}"
        if kind == "rock":
            out.append(look(name, [x, 0.35, at[2]], [1.1, 0.7, 0.9], material(place, "Cliff"),
                            "Sphere", [0, 35 * (s + 1), 0]))
        elif kind == "pillar":
            out.append(look(name, [x, 1.4, at[2]], [0.6, 1.4, 0.6], "Levels/Materials/Stone", "Cylinder"))
        else:  # a brazier: a short stone bowl with embers in it
            out.append(look(name, [x, 0.45, at[2]], [0.7, 0.45, 0.7], "Levels/Materials/Stone", "Cylinder"))
            out.append(look(f"{name}Embers", [x, 0.95, at[2]], [0.5, 0.25, 0.5], "Levels/Materials/Embers",
                            "Sphere"))
    return out


def enemy(token, e, x, z, pushable, parent):
    element = ELEMENT[token[0]]
    boss = token.endswith("!")
    hps = int(token[1:].rstrip("!"))
    components = [{"type": "Enemy", "hps": hps}]
    if pushable:
        components.append({"type": "Rigidbody", "constraints": PUSHABLE})
    node = {"template": "Characters/Enemy", "name": f"{'Boss' if boss else 'Enemy'}{e}",
            "position": [x, 0.05, z], "rotation": [0, 180, 0], "components": components}
    if element != "Fire":
        node["overrides"] = {"Weapon": {"active": False}}
        for part in BODY_PARTS:
            node["overrides"][part] = {"components": [
                {"type": "MeshRenderer", "sharedMaterial": f"Characters/Materials/Enemy{element}Body"}]}
        node["children"] = [{"template": WEAPONS[element], "name": f"{element}Weapon"}]
        components[0]["enemyPower"] = {"ref": f"{parent}/{node['name']}/{element}Weapon"}
    if boss:
        node["scale"] = [1.5, 1.5, 1.5]
        components.append({"type": "Boss"})
        components[0]["attackSpeed"] = 1.5
    return node


def step_source(s, z, step, templates):
    """The source the step lays for a hero with every element, with ammunition for the whole step:
    two shots per hit point of its enemies and a few to spare, or a jet that runs that long."""
    template = templates[s % len(templates)]
    x, sz = GATE_STEP_SOURCE if step["gate"] else STEP_SOURCE
    hps = sum(int(token[1:].rstrip("!")) for token in step["enemies"])
    kind, ammos = ("PowerSourceClassic", 2 * hps + 4) if template in CLASSIC else (
        "PowerLighSwitch" if template == "ThunderSource" else "PowerSourceSwitch", 20 * hps + 20)
    return {"template": f"Powers/{template}", "name": f"Step{s}{template}", "position": [x, 0, z + sz],
            "components": [{"type": kind, "givenAmmos": ammos}]}


def gate_elements(s, z):
    """The gate across the island's far edge with walls to its sides, and its floor button."""
    wall_w = ISLAND / 2 - 2.6
    gate = {"template": "Elements/Gate", "name": f"Gate{s}", "position": [0, 0, z + GATE_Z]}
    walls = [box(f"GateWall{s}_{i}", [sign * (2.6 + wall_w / 2), 1.5, z + GATE_Z], [wall_w, 3, 0.8],
                 "Elements/Materials/GateFrame") for i, sign in enumerate((-1, 1))]
    button = {"template": "Elements/FloorButton", "name": f"Button{s}", "position": [0, 0, z + 1.8],
              "components": [{"type": "ButtonActivable", "unactivable": False,
                              "activable": {"ref": f"Elements/Gate{s}"}}]}
    return [gate, button] + walls


def spawner(s, z):
    # On the far right corner, tipping crates in towards the enemies.
    return {"template": "Elements/CrateSpawner", "name": f"Spawner{s}", "position": [4.6, 0, z + 3.2],
            "rotation": [0, -90, 0], "components": [{"type": "Spawner", "spawnRate": 3}]}


def finale(z_last, layout):
    """The finale beyond the last island at z_last: the EndManager's object (its first child is the
    starting platform) and the length it covers along z."""
    spots, walls = layout["finale"]["spots"], layout["finale"]["walls"]
    z0 = z_last + FINALE_GAP
    spot_z = [z0 + SPOT_FIRST + SPOT_SPACING * i for i in range(spots)]
    throw_z = spot_z[-1] + THROW_AFTER
    wall_z = [throw_z + WALL_FIRST + WALL_SPACING * i for i in range(walls)]
    end_z = wall_z[-1] + 4
    causeway_len = end_z - (z0 + 3)
    solid = lambda name, position, size, material: {
        "name": name, "layer": "Decors", "position": position, "scale": size,
        "components": [{"type": "BoxCollider"},
                       {"type": "MeshRenderer", "primitive": "Box", "sharedMaterial": material}]}
    vcam = lambda name, offset, rotation, look_at, screen=(0, 0): {
        "name": name, "rotation": rotation,
        "components": [{"type": "VirtualCamera", "enabled": False, "priority": 20, "followOffset": offset,
                        "bindingMode": "WorldSpace", "positionDamping": [0.3, 0.3, 0.3], "fieldOfView": 55,
                        "trackedObjectOffset": [0, 1 if look_at else 0, 0], "screenOffset": list(screen)},
                       {"type": "NoisePerlin", "amplitudeGain": 0}]}
    root = "Finale"
    node = {
        "name": root, "position": [0, 0, 0],
        "components": [{
            "type": "EndManager",
            "endVCam": {"ref": f"{root}/EndVCam"}, "endVCam2": {"ref": f"{root}/EndVCam2"},
            "endVCam3": {"ref": f"{root}/EndVCam3"},
            "spots": {"ref": f"{root}/Spots"}, "prefPowerSpot": {"asset": "Finale/PowerSpot"},
            "endSpot": {"ref": f"{root}/EndSpot"}, "prefProjectile": {"asset": "Finale/EndProjectile"},
            "fxs": [{"type": element, "fx": {"asset": f"Finale/Hop{element}"}} for element in ("Fire", "Water", "Rock")],
            "Time": 10}],
        "children": [
            # The first child: where the hero lands and the way it faces.
            {"name": "Platform", "position": [0, 0.05, z0]},
            {"name": "Ground", "children": [
                solid("PlatformBlock", [0, -0.5, z0], [6, 1, 6], "Finale/Materials/Platform"),
                solid("Causeway", [0, -0.5, z0 + 3 + causeway_len / 2], [CAUSEWAY_WIDTH, 1, causeway_len],
                     "Finale/Materials/Causeway"),
                {"name": "CausewayCliff", "layer": "Decors", "position": [0, -1.3, z0 + 3 + causeway_len / 2],
                 "scale": [CAUSEWAY_WIDTH + 0.3, 1, causeway_len],
                 "components": [{"type": "MeshRenderer", "primitive": "Box",
                                 "sharedMaterial": "Levels/Materials/Cliff", "castShadows": False}]}]},
            {"name": "Spots", "children": [
                {"template": "Finale/Spot", "name": f"Spot{i}", "position": [0, 0, z]} for i, z in enumerate(spot_z)]},
            {"name": "EndSpot", "position": [0, 0.05, throw_z]},
            vcam("EndVCam", [0, 5.5, -7.5], [28, 0, 0], True),
            # On the throwing spot: from high behind the hero, down over the whole row of walls.
            vcam("EndVCam2", [0.6, 8.5, -6.5], [40, 0, 0], True, (0, -0.3)),
            vcam("EndVCam3", [0, 3, -9], [10, 0, 0], False),
            {"name": "Walls", "components": [{"type": "WallEndManager", "_gradient": WALL_GRADIENT}],
             "children": [{"template": "Finale/WallEnd", "name": f"Wall{i + 1}", "position": [0, 0, z],
                           "components": [{"type": "Wall_End", "ID": i + 1}]} for i, z in enumerate(wall_z)]},
            {"template": "Finale/EnergyWave", "name": "EnergyWave", "position": [0, 0, throw_z + 2]},
        ],
    }
    return node, end_z
def level(index, layout):
    powers = [SOURCES[p] for p in layout["powers"].split()]
    pushable = any(element == "Water" for element, _ in powers)
    spacing = PUSH_SPACING if pushable else STEP_SPACING
    # A figure pushed off an island may fly far before it comes down.
    kill_width = 400 if pushable else 80
    place = layout["place"]
    decors, steps, elements, boulders, step_sources = [], [], [], [], []
    offered = {template for _, template in powers}
    templates = [t for t in STEP_SOURCE_ORDER if t in offered]
    z = 0
    for s, step in enumerate(layout["steps"]):
        decors.extend(island(place, s, z))
        decors.extend(decor(place, s, z))
        for w, (x, wz, width) in enumerate(WALLS[step["walls"]]):
            decors.append(box(f"Wall{s}_{w}", [x, 0.75, z + wz], [width, 1.5, 0.5], "Levels/Materials/Wall"))
        enemy_z = 0
        if step["gate"]:
            decors.extend(island(place, f"{s}Yard", z, YARD_LENGTH, z + ISLAND / 2))
            elements.extend(gate_elements(s, z))
            enemy_z = YARD_ENEMY_Z - 3.5
        if step["spawner"]:
            elements.append(spawner(s, z))
        children = [{"name": "Landing", "position": LANDING}]
        for e, (token, (x, ez)) in enumerate(zip(step["enemies"], ARCS[len(step["enemies"])])):
            children.append(enemy(token, e, x, ez + enemy_z, pushable, f"Steps/Step{s}"))
        steps.append({"name": f"Step{s}", "position": [0, 0, z], "components": [{"type": "Step"}],
                      "children": children})
        # A gate step's first boulder lies straight ahead, on the line to its button, and a spare
        # one beside it: a throw that misses the button may roll off the island, and without
        # another boulder the gate would stay shut for good.
        aims = ([(0, 1.8), (2.6, 1.8)] if step["gate"] else []) + [
            (x, ez + enemy_z) for x, ez in ARCS[len(step["enemies"])]][:step["boulders"]]
        for b, (ax, az) in enumerate(aims):
            dx, dz = ax - LANDING[0], az - LANDING[2]
            d = (dx * dx + dz * dz) ** 0.5
            x, bz = round(LANDING[0] + dx / d * BOULDER_REACH, 2), round(LANDING[2] + dz / d * BOULDER_REACH, 2)
            boulders.append({"template": "Powers/Boulder", "name": f"Boulder{s}_{b}", "position": [x, 0.7, z + bz]})
        if templates:
            step_sources.append(step_source(s, z, step, templates))
        z += spacing + (YARD_LENGTH if step["gate"] else 0)
    length = z
    extra = []
    # The finale beyond the last step comes with the finale's own content; without it the level
    # simply ends with its last step, as it does while the game's finale switch is off.
    if "finale" in layout and os.path.isdir(FINALE_CONTENT):
        node, end_z = finale(z - spacing, layout)
        extra.append(node)
        length = end_z + spacing / 2
    # The sources the element buttons hand out wait below and behind the first landing, beyond the
    # island's near edge, out of the camera's view and far from the boulders: the rock source stays
    # active in the level, and within its reach the character would take it instead of a boulder.
    sources = [{"template": f"Powers/{template}", "name": template,
                "position": [-2.25 + 1.5 * i, -3, LANDING[2] - SOURCE_BEHIND]}
               for i, (_, template) in enumerate(powers)]
    children = [
        {"name": "Decors", "layer": "Decors", "children": decors},
        {"name": "Steps", "components": [{"type": "StepSystem", "delayBetweenSteps": layout["delay"]}],
         "children": steps},
        # Whatever falls off the islands dies: the level cannot stall on a lost figure.
        {"name": "KillZone", "position": [0, -8, (length - spacing) / 2],
         "scale": [kill_width, 2, length + kill_width - 20],
         "components": [{"type": "BoxCollider", "isTrigger": True}, {"type": "KillZone"}]},
        # The steps' sources sit in a group of their own: the map hides the sources lying directly
        # in the container (what the element buttons hand out), not these.
        {"name": "PowerSources", "children": sources + boulders + (
            [{"name": "StepSources", "children": step_sources}] if step_sources else [])},
    ]
    if elements:
        children.append({"name": "Elements", "children": elements})
    children.extend(extra)
    components = [{"type": "Map", "tPowerSources": {"ref": "PowerSources"},
                   "PowerOnMap": [{"powerType": element, "source": {"ref": f"PowerSources/{template}"}}
                                  for element, template in powers]},
                  {"type": "SkyTint", "skyTop": PLACES[place]["sky"][0], "skyHorizon": PLACES[place]["sky"][1]}]
    # With every element at once the element buttons are hidden and the character takes only the
    # sources lying in the level. A level that offers rock alone lays no source of its own on its
    # steps (one by the landing would draw the hero away from the boulders it teaches), and a thrown
    # boulder is gone: that level does not offer the bonus.
    if not templates:
        components.append({"type": "ExcludeBonus", "bonuses": ["Elements"]})
    return {
        "name": f"Map{index}",
        "components": components,
        "children": children,
    }


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


def lit(colour):
    return {"shader": "Lit", "properties": {"_Color": colour, "_HalfLambert": 1}}


def main():
    for i, layout in enumerate(LEVELS):
        write(f"{OUT}/Map{i}.prefab.json", level(i, layout))
    for name, place in PLACES.items():
        for part in ("Ground", "Cliff", "Rim"):
            write(f"{MATERIALS}/{name.capitalize()}{part}.mat.json", lit(place[part.lower()]))
    # The finale's causeway and older content share these.
    write(f"{MATERIALS}/Rim.mat.json", lit("#3b3326"))
    write(f"{MATERIALS}/Cliff.mat.json", lit("#6e5238"))
    write(f"{MATERIALS}/Wall.mat.json", lit("#9a9aa6"))
    write(f"{MATERIALS}/Stone.mat.json", lit("#b8b0a0"))
    write(f"{MATERIALS}/Embers.mat.json",
          {"shader": "Unlit", "renderMode": "opaque", "properties": {"_Color": [1, 0.5, 0.1, 1],
                                                                    "_Emission": [1, 0.4, 0.05, 1]}})
    for element, colour in BODY_COLOURS.items():
        write(f"Src/Resources/Characters/Materials/Enemy{element}Body.mat.json",
              {"shader": "Lit", "renderMode": "opaque",
               "properties": {"_Color": colour, "_AlbedoColor": [1, 1, 1, 1], "_HalfLambert": 1}})
    for path, data in enemy_weapons().items():
        write(f"Src/Resources/{path}{'.mat.json' if path.startswith('Fx/') else '.prefab.json'}", data)


if __name__ == "__main__":
    main()
