#!/usr/bin/env python3
"""Writes the level templates Src/Resources/NewMaps/Map0..Map9 and their ground materials.

Each level is a row of square islands, one per step, 14 units apart along +z (18 where enemies may
be pushed). A step's first
child is its landing point; the rest are its enemies and obstacles. Levels grow in difficulty:
more steps, more enemies, sturdier enemies and walls to shoot around. Each level offers the power
sources its element buttons hand out (hidden under the level's power-source container): fire alone
at first; levels 6 and 7 (Map5, Map6) bring in water, levels 8 and 9 (Map7, Map8) thunder, level 10
(Map9) offers fire, water and thunder together. Enemies on water levels stand near the far edge and
are not held in place, so the water cannon can push them off their island.

Levels 15 to 17 (Map14 to Map16) end with a finale beyond their last step: a starting platform, a
causeway with a row of spots, the throwing spot and a row of numbered end walls, with the finale's
three cameras and an idle energy wave. The game's finale switch decides whether it is played; with
it off the finale stays hidden and the level ends with its last step. Run from the repository root.
"""
import json
import os

OUT = "Src/Resources/NewMaps"
MATERIALS = "Src/Resources/Levels/Materials"
STEP_SPACING = 14
# Where water may push enemies, the islands stand further apart, so that a pushed enemy drops into
# the gap instead of sliding on to the next island, out of the step's reach.
PUSH_SPACING = 18
ISLAND = 10

# Per level: the steps, each a list of enemy (x, z, hit points) around the island's centre, and walls
# as (x, z, width).
LEVELS = [
    {"delay": 1.0, "steps": [
        {"enemies": [(0, 3, 1)], "walls": []},
        {"enemies": [(-2, 3, 1), (2, 3, 1)], "walls": []}]},
    {"delay": 1.0, "steps": [
        {"enemies": [(-1.5, 3, 1), (1.5, 3, 1)], "walls": []},
        {"enemies": [(0, 3.5, 1), (-3, 2, 1)], "walls": [(2, 0, 2)]},
        {"enemies": [(-2, 3, 1), (2, 3, 1), (0, 4, 1)], "walls": []}]},
    {"delay": 1.0, "steps": [
        {"enemies": [(-2, 3, 1), (2, 3, 1)], "walls": [(0, 1, 2)]},
        {"enemies": [(-3, 3, 1), (0, 4, 1), (3, 3, 1)], "walls": []},
        {"enemies": [(-2, 3, 2), (2, 3, 2)], "walls": [(-2, 1, 1.5), (2, 1, 1.5)]}]},
    {"delay": 0.8, "steps": [
        {"enemies": [(-2, 3, 1), (2, 3, 1)], "walls": []},
        {"enemies": [(-3, 3, 1), (0, 4, 2), (3, 3, 1)], "walls": [(0, 1.5, 2)]},
        {"enemies": [(-2, 3, 2), (2, 3, 2)], "walls": []},
        {"enemies": [(-3, 3, 1), (-1, 4, 2), (1, 4, 2), (3, 3, 1)], "walls": [(-2, 1, 1.5), (2, 1, 1.5)]}]},
    {"delay": 0.8, "steps": [
        {"enemies": [(-2, 3, 2), (2, 3, 2)], "walls": [(0, 1, 2)]},
        {"enemies": [(-3, 3, 2), (0, 4, 2), (3, 3, 2)], "walls": []},
        {"enemies": [(-2, 3, 2), (2, 3, 2), (0, 4.5, 2)], "walls": [(-3.5, 1, 1.5), (3.5, 1, 1.5)]},
        {"enemies": [(-3, 3, 2), (-1, 4, 2), (1, 4, 2), (3, 3, 2)], "walls": [(0, 1.5, 1.5)]}]},
]

# Map5..Map9: (x, z, hit points) as above; "powers" lists the element and source template of each
# element button the level offers, in button order.
LEVELS += [
    {"delay": 1.0, "pushable": True, "powers": [("Fire", "FireSource"), ("Water", "WaterSource")], "steps": [
        {"enemies": [(0, 3.5, 1)], "walls": []},
        {"enemies": [(-2, 3.5, 1), (2, 3.5, 1)], "walls": []},
        {"enemies": [(-3, 3.5, 1), (0, 4, 1), (3, 3.5, 1)], "walls": []}]},
    {"delay": 0.9, "pushable": True, "powers": [("Fire", "FireSource"), ("Water", "WaterSource")], "steps": [
        {"enemies": [(-2, 3.5, 2), (2, 3.5, 2)], "walls": []},
        {"enemies": [(-3, 3.5, 2), (0, 4, 2), (3, 3.5, 2)], "walls": []},
        {"enemies": [(-2.5, 4, 2), (2.5, 4, 2)], "walls": [(0, 1, 1.5)]}]},
    {"delay": 1.0, "powers": [("Fire", "FireSource"), ("Thunder", "ThunderSource")], "steps": [
        {"enemies": [(-1.5, 3, 1), (1.5, 3, 1)], "walls": []},
        {"enemies": [(-3, 3, 2), (0, 3.5, 2), (3, 3, 2)], "walls": []},
        {"enemies": [(-2, 2.5, 2), (2, 2.5, 2), (0, 4, 2)], "walls": []}]},
    {"delay": 0.9, "pushable": True, "powers": [("Water", "WaterSource"), ("Thunder", "ThunderStrikeSource")],
     "steps": [
        {"enemies": [(-2, 3.5, 2), (2, 3.5, 2)], "walls": []},
        {"enemies": [(-3, 3.5, 2), (-1, 4, 2), (1, 4, 2), (3, 3.5, 2)], "walls": []},
        {"enemies": [(-2.5, 3.5, 3), (0, 4.2, 3), (2.5, 3.5, 3)], "walls": [(0, 1, 1.5)]}]},
    {"delay": 0.8, "pushable": True,
     "powers": [("Fire", "FireBreathSource"), ("Water", "WaterSource"), ("Thunder", "ThunderSource")], "steps": [
        {"enemies": [(-2, 3.5, 2), (2, 3.5, 2)], "walls": []},
        {"enemies": [(-3, 3.5, 2), (0, 4, 2), (3, 3.5, 2)], "walls": []},
        {"enemies": [(-3, 3.5, 2), (-1, 4, 2), (1, 4, 2), (3, 3.5, 2)], "walls": []},
        {"enemies": [(-2.5, 3, 3), (0, 4, 3), (2.5, 3, 3)], "walls": []}]},
]

# Map14..Map16, by template index: as above, plus the finale's spots and end walls.
FINALE_LEVELS = {
    14: {"delay": 0.9, "pushable": True, "ground": "#a9c97f", "finale": {"spots": 4, "walls": 4},
         "powers": [("Fire", "FireSource"), ("Water", "WaterSource"), ("Thunder", "ThunderSource")], "steps": [
            {"enemies": [(-2, 3.5, 2), (2, 3.5, 2)], "walls": []},
            {"enemies": [(-3, 3.5, 2), (0, 4, 2), (3, 3.5, 2)], "walls": []},
            {"enemies": [(-2.5, 3.5, 3), (0, 4.2, 3), (2.5, 3.5, 3)], "walls": []}]},
    15: {"delay": 0.8, "pushable": True, "ground": "#9fb7c9", "finale": {"spots": 5, "walls": 5},
         "powers": [("Fire", "FireBreathSource"), ("Water", "WaterSource"), ("Thunder", "ThunderStrikeSource")],
         "steps": [
            {"enemies": [(-2, 3.5, 2), (2, 3.5, 2)], "walls": []},
            {"enemies": [(-3, 3.5, 2), (-1, 4, 2), (1, 4, 2), (3, 3.5, 2)], "walls": []},
            {"enemies": [(-2.5, 3, 3), (0, 4, 3), (2.5, 3, 3)], "walls": []}]},
    16: {"delay": 0.8, "pushable": True, "ground": "#d1b98a", "finale": {"spots": 6, "walls": 6},
         "powers": [("Fire", "FireSource"), ("Water", "WaterSource"), ("Thunder", "ThunderSource")], "steps": [
            {"enemies": [(-2, 3.5, 2), (2, 3.5, 2), (0, 4.2, 2)], "walls": []},
            {"enemies": [(-3, 3.5, 3), (0, 4, 3), (3, 3.5, 3)], "walls": []},
            {"enemies": [(-3, 3.5, 3), (-1, 4, 3), (1, 4, 3), (3, 3.5, 3)], "walls": []}]},
}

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

GROUND_COLOURS = ["#7fbf6a", "#8fb8d8", "#c9a56b", "#a58fd0", "#d08f8f",
                  # Water reads on sand, the lightning on slate.
                  "#d8c48a", "#cdb27c", "#7d8799", "#c7b98f", "#c98fb6"]
# Rigidbody constraints of an enemy that water may push: rotation frozen only.
PUSHABLE = 112


def box(name, position, size, material, layer="Decors"):
    return {"name": name, "layer": layer, "position": position, "scale": size,
            "components": [{"type": "BoxCollider"},
                           {"type": "MeshRenderer", "primitive": "Box", "sharedMaterial": material}]}


def edges(s, z):
    """The island's edges made readable: a dark band along the top's border and earth sides that stand
    out a little below it. Looks only: no colliders, so nothing stands on them or is caught by them."""
    half, band = ISLAND / 2, 0.35
    look = lambda name, position, size, material: {
        "name": name, "layer": "Decors", "position": position, "scale": size,
        "components": [{"type": "MeshRenderer", "primitive": "Box", "sharedMaterial": material,
                        "castShadows": False}]}
    rim = "Levels/Materials/Rim"
    return [
        look(f"Cliff{s}", [0, -0.75, z], [ISLAND + 0.2, 1.2, ISLAND + 0.2], "Levels/Materials/Cliff"),
        look(f"RimN{s}", [0, 0.01, z + half - band / 2], [ISLAND, 0.04, band], rim),
        look(f"RimS{s}", [0, 0.01, z - half + band / 2], [ISLAND, 0.04, band], rim),
        look(f"RimE{s}", [half - band / 2, 0.01, z], [band, 0.04, ISLAND - 2 * band], rim),
        look(f"RimW{s}", [-half + band / 2, 0.01, z], [band, 0.04, ISLAND - 2 * band], rim),
    ]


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
    look = lambda name, position, size, material: {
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
                look("PlatformBlock", [0, -0.5, z0], [6, 1, 6], "Finale/Materials/Platform"),
                look("Causeway", [0, -0.5, z0 + 3 + causeway_len / 2], [CAUSEWAY_WIDTH, 1, causeway_len],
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
# The elements whose sources stay in the level when it starts (the others wait hidden until a button
# hands them out); the game's element table says the same.
SOURCES_STAY_IN_LEVEL = {"Rock"}


def level(index, layout):
    spacing = PUSH_SPACING if layout.get("pushable") else STEP_SPACING
    # A figure pushed off an island may fly far before it comes down.
    kill_width = 400 if layout.get("pushable") else 80
    ground = f"Levels/Materials/Ground{index}"
    decors = []
    steps = []
    for s, step in enumerate(layout["steps"]):
        z = s * spacing
        decors.append(box(f"Island{s}", [0, -0.5, z], [ISLAND, 1, ISLAND], ground))
        decors.extend(edges(s, z))
        for w, (x, wz, width) in enumerate(step["walls"]):
            decors.append(box(f"Wall{s}_{w}", [x, 0.75, z + wz], [width, 1.5, 0.5], "Levels/Materials/Wall"))
        children = [{"name": "Landing", "position": [0, 0.05, -3]}]
        for e, (x, ez, hps) in enumerate(step["enemies"]):
            components = [{"type": "Enemy", "hps": hps}]
            if layout.get("pushable"):
                components.append({"type": "Rigidbody", "constraints": PUSHABLE})
            children.append({"template": "Characters/Enemy", "name": f"Enemy{e}",
                             "position": [x, 0.05, ez], "rotation": [0, 180, 0], "components": components})
        steps.append({"name": f"Step{s}", "position": [0, 0, z],
                      "components": [{"type": "Step"}], "children": children})
    extra = []
    length = len(layout["steps"]) * spacing
    if "finale" in layout:
        node, end_z = finale((len(layout["steps"]) - 1) * spacing, layout)
        extra.append(node)
        length = end_z + spacing / 2
    powers = layout.get("powers", [("Fire", "FireSource")])
    sources = [{"template": f"Powers/{template}", "name": template, "position": [-3.5 + 1.5 * i, 0, -3]}
               for i, (_, template) in enumerate(powers)]
    components = [{"type": "Map", "tPowerSources": {"ref": "PowerSources"},
                   "PowerOnMap": [{"powerType": element, "source": {"ref": f"PowerSources/{template}"}}
                                  for element, template in powers]}]
    # With every element at once the element buttons are hidden and the character takes only the
    # sources lying in the level (rock): a level without any does not offer that bonus.
    if not any(element in SOURCES_STAY_IN_LEVEL for element, _ in powers):
        components.append({"type": "ExcludeBonus", "bonuses": ["Elements"]})
    return {
        "name": f"Map{index}",
        "components": components,
        "children": [
            {"name": "Decors", "layer": "Decors", "children": decors},
            {"name": "Steps", "components": [{"type": "StepSystem", "delayBetweenSteps": layout["delay"]}],
             "children": steps},
            # Whatever falls off the islands dies: the level cannot stall on a lost figure.
            {"name": "KillZone", "position": [0, -8, (length - spacing) / 2],
             "scale": [kill_width, 2, length + kill_width - 20],
             "components": [{"type": "BoxCollider", "isTrigger": True}, {"type": "KillZone"}]},
            {"name": "PowerSources", "children": sources},
        ] + extra,
    }


def main():
    os.makedirs(OUT, exist_ok=True)
    os.makedirs(MATERIALS, exist_ok=True)
    for i, layout in list(enumerate(LEVELS)) + sorted(FINALE_LEVELS.items()):
        with open(f"{OUT}/Map{i}.prefab.json", "w") as f:
            json.dump(level(i, layout), f, indent=1)
            f.write("\n")
        with open(f"{MATERIALS}/Ground{i}.mat.json", "w") as f:
            colour = layout.get("ground") or GROUND_COLOURS[i]
            json.dump({"shader": "Lit", "properties": {"_Color": colour, "_HalfLambert": 1}}, f, indent=1)
            f.write("\n")
    with open(f"{MATERIALS}/Wall.mat.json", "w") as f:
        json.dump({"shader": "Lit", "properties": {"_Color": "#9a9aa6", "_HalfLambert": 1}}, f, indent=1)
        f.write("\n")
    for name, colour in (("Rim", "#3b3326"), ("Cliff", "#6e5238")):
        with open(f"{MATERIALS}/{name}.mat.json", "w") as f:
            json.dump({"shader": "Lit", "properties": {"_Color": colour, "_HalfLambert": 1}}, f, indent=1)
            f.write("\n")


if __name__ == "__main__":
    main()
