#!/usr/bin/env python3
"""Writes the figure templates, their materials, clips and animator controller under
Src/Resources/Characters/. Figures are built from simple mesh parts on bone objects; each bone that
can fall is a kinematic limb body with a disabled collider and a joint to its parent limb, which
the Ragdoll switches on at death. Run from the repository root: python3 tools/characters/make_characters.py
"""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from skins import HEADWEAR_SCALE, SKINS, SKULL_CENTRE  # noqa: E402

RESOURCES = os.path.join("Src", "Resources")
ROOT = os.path.join(RESOURCES, "Characters")
ANIMS = "Characters/Anims/"


def write(path, data):
    full = os.path.join(ROOT, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


# ---- materials -------------------------------------------------------------------------------------

def material(color, emission=None, half_lambert=1):
    props = {"_Color": color, "_AlbedoColor": [1, 1, 1, 1], "_HalfLambert": half_lambert}
    if emission:
        props["_Emission"] = emission
    return {"shader": "Lit", "renderMode": "opaque", "properties": props}


MATERIALS = {
    # The player's body is tinted by element through _AlbedoColor; its base stays light.
    "Materials/PlayerBody": material([0.95, 0.95, 0.95, 1]),
    "Materials/PlayerVisor": material([0.08, 0.1, 0.16, 1], emission=[0.1, 0.6, 0.9, 1]),
    "Materials/EnemyBody": material([0.36, 0.12, 0.42, 1]),
    "Materials/EnemyArmour": material([0.16, 0.15, 0.18, 1]),
    "Materials/EnemyEyes": material([0.2, 0.0, 0.0, 1], emission=[1.0, 0.15, 0.05, 1]),
    # The pet: a small ember fox, orange with a cream belly and a glowing tail tip.
    "Materials/PetFur": material([0.95, 0.45, 0.12, 1]),
    "Materials/PetBelly": material([1.0, 0.9, 0.72, 1]),
    "Materials/PetDark": material([0.12, 0.08, 0.07, 1]),
    "Materials/PetEmber": material([1.0, 0.6, 0.15, 1], emission=[1.0, 0.45, 0.05, 1]),
}


# ---- figures ---------------------------------------------------------------------------------------

def part(name, primitive, mat, position, scale, rotation=None):
    node = {"name": name, "position": position, "scale": scale,
            "components": [{"type": "MeshRenderer", "primitive": primitive,
                            "sharedMaterial": "Characters/" + mat}]}
    if rotation:
        node["rotation"] = rotation
    return node


def limb(name, position, collider, parts, joint_to=None, children=(), swing=40, twist=(-20, 60)):
    """A bone: a kinematic limb body with a disabled collider (the ragdoll), its visible parts, and
    a joint to the limb above it."""
    components = [{"type": "Rigidbody", "mass": 0.5, "isKinematic": True, "useGravity": False}]
    collider = dict(collider)
    collider["enabled"] = False
    components.append(collider)
    if joint_to:
        components.append({"type": "CharacterJoint", "connectedBody": {"ref": joint_to},
                           "lowTwistLimit": twist[0], "highTwistLimit": twist[1],
                           "swing1Limit": swing, "swing2Limit": swing})
    return {"name": name, "layer": "Ragdoll", "position": position, "components": components,
            "children": list(parts) + list(children)}


def skeleton(look):
    """The shared bone layout (names are the clips' paths); `look` gives each bone's parts."""
    return {"name": "Model", "components": [{"type": "Animator", "controller": ANIMS + "Figure"}],
            "children": [
                limb("Hips", [0, 1.0, 0], {"type": "BoxCollider", "size": [0.5, 0.3, 0.32]}, look["Hips"],
                     children=[
                         limb("Torso", [0, 0.15, 0],
                              {"type": "BoxCollider", "center": [0, 0.3, 0], "size": [0.62, 0.6, 0.36]},
                              look["Torso"], joint_to="Model/Hips", swing=25, twist=(-15, 15),
                              children=[
                                  limb("Head", [0, 0.65, 0],
                                       {"type": "SphereCollider", "center": [0, 0.22, 0], "radius": 0.23},
                                       look["Head"], joint_to="Model/Hips/Torso", swing=30, twist=(-30, 30)),
                                  limb("ArmL", [-0.4, 0.55, 0],
                                       {"type": "CapsuleCollider", "center": [0, -0.3, 0], "radius": 0.1,
                                        "height": 0.62},
                                       look["ArmL"], joint_to="Model/Hips/Torso", swing=70),
                                  limb("ArmR", [0.4, 0.55, 0],
                                       {"type": "CapsuleCollider", "center": [0, -0.3, 0], "radius": 0.1,
                                        "height": 0.62},
                                       look["ArmR"], joint_to="Model/Hips/Torso", swing=70,
                                       children=[{"name": "Hand", "position": [0, -0.62, 0.05]}]),
                              ]),
                         limb("LegL", [-0.15, -0.15, 0],
                              {"type": "CapsuleCollider", "center": [0, -0.4, 0], "radius": 0.12, "height": 0.8},
                              look["LegL"], joint_to="Model/Hips", swing=50),
                         limb("LegR", [0.15, -0.15, 0],
                              {"type": "CapsuleCollider", "center": [0, -0.4, 0], "radius": 0.12, "height": 0.8},
                              look["LegR"], joint_to="Model/Hips", swing=50),
                     ]),
            ]}


PLAYER_LOOK = {
    "Hips": [part("Pelvis", "RoundedBox", "Materials/PlayerBody", [0, 0, 0], [0.5, 0.3, 0.32])],
    "Torso": [part("Chest", "RoundedBox", "Materials/PlayerBody", [0, 0.3, 0], [0.6, 0.6, 0.34])],
    "Head": [part("Skull", "Sphere", "Materials/PlayerBody", [0, 0.22, 0], [0.46, 0.46, 0.46]),
             # The visor shows where the figure faces.
             part("Visor", "RoundedBox", "Materials/PlayerVisor", [0, 0.25, 0.19], [0.32, 0.11, 0.1])],
    "ArmL": [part("Arm", "Capsule", "Materials/PlayerBody", [0, -0.3, 0], [0.18, 0.31, 0.18])],
    "ArmR": [part("Arm", "Capsule", "Materials/PlayerBody", [0, -0.3, 0], [0.18, 0.31, 0.18])],
    "LegL": [part("Leg", "Capsule", "Materials/PlayerBody", [0, -0.4, 0], [0.22, 0.4, 0.22])],
    "LegR": [part("Leg", "Capsule", "Materials/PlayerBody", [0, -0.4, 0], [0.22, 0.4, 0.22])],
}

# The enemy: a hunched, horned brute in dark purple and armour, with glowing eyes and shoulder spikes.
ENEMY_LOOK = {
    "Hips": [part("Pelvis", "Box", "Materials/EnemyArmour", [0, 0, 0], [0.56, 0.32, 0.36])],
    "Torso": [part("Chest", "RoundedBox", "Materials/EnemyBody", [0, 0.3, 0.04], [0.78, 0.62, 0.44]),
              part("Belt", "Box", "Materials/EnemyArmour", [0, 0.04, 0], [0.7, 0.1, 0.42])],
    "Head": [part("Skull", "Box", "Materials/EnemyBody", [0, 0.18, 0.05], [0.38, 0.36, 0.38]),
             part("EyeL", "Sphere", "Materials/EnemyEyes", [-0.09, 0.22, 0.24], [0.08, 0.06, 0.04]),
             part("EyeR", "Sphere", "Materials/EnemyEyes", [0.09, 0.22, 0.24], [0.08, 0.06, 0.04]),
             part("HornL", "Cone", "Materials/EnemyArmour", [-0.16, 0.42, 0], [0.1, 0.28, 0.1], [0, 0, 20]),
             part("HornR", "Cone", "Materials/EnemyArmour", [0.16, 0.42, 0], [0.1, 0.28, 0.1], [0, 0, -20])],
    "ArmL": [part("Arm", "Capsule", "Materials/EnemyBody", [0, -0.3, 0], [0.24, 0.32, 0.24]),
             part("Spike", "Cone", "Materials/EnemyArmour", [0, 0.08, 0], [0.16, 0.22, 0.16])],
    "ArmR": [part("Arm", "Capsule", "Materials/EnemyBody", [0, -0.3, 0], [0.24, 0.32, 0.24]),
             part("Spike", "Cone", "Materials/EnemyArmour", [0, 0.08, 0], [0.16, 0.22, 0.16])],
    "LegL": [part("Leg", "Capsule", "Materials/EnemyArmour", [0, -0.4, 0], [0.26, 0.4, 0.26])],
    "LegR": [part("Leg", "Capsule", "Materials/EnemyArmour", [0, -0.4, 0], [0.26, 0.4, 0.26])],
}


BONE_PATHS = {"Hips": "Hips", "Torso": "Hips/Torso", "Head": "Hips/Torso/Head", "ArmL": "Hips/Torso/ArmL",
              "ArmR": "Hips/Torso/ArmR", "LegL": "Hips/LegL", "LegR": "Hips/LegR"}


def skin_wearer(look, bones_at="Model/"):
    """The SkinWearer of a figure with `look` whose bones lie under `bones_at`: its body and visor
    parts (by their material) and the head bone that takes the headwear."""
    def parts(material):
        return [{"ref": bones_at + BONE_PATHS[bone] + "/" + p["name"]} for bone, ps in look.items() for p in ps
                if p["components"][0]["sharedMaterial"] == "Characters/" + material]
    return {"type": "SkinWearer", "body": parts("Materials/PlayerBody"), "visor": parts("Materials/PlayerVisor"),
            "tHead": {"ref": bones_at + BONE_PATHS["Head"]}}


# Rigidbody constraint bits: freeze position x 2, y 4, z 8; rotation x 16, y 32, z 64.
FREEZE_ROTATION = 112
FREEZE_ROTATION_AND_GROUND_POSITION = FREEZE_ROTATION | 2 | 8


def figure_root(name, tag, layer, extra_components, look, children=(), constraints=FREEZE_ROTATION):
    return {
        "name": name, "tag": tag, "layer": layer,
        "components": [
            # Root body: the figure moves as one upright capsule while alive.
            {"type": "Rigidbody", "mass": 1, "constraints": constraints},
            {"type": "CapsuleCollider", "center": [0, 1, 0], "radius": 0.4, "height": 2},
            {"type": "CharacterController", "movementSpeed": 8},
        ] + extra_components,
        "children": [skeleton(look)] + list(children),
    }


# The element auras: a short burst of the element's colour around the figure when it takes the
# element. Each plays once from the EffectSwitch; one already going plays on.
AURAS = [("Fire", "#ff5a14", -0.2), ("Water", "#2e8cff", 0.05), ("Rock", "#9a6332", 0.4),
         ("Thunder", "#ffe81a", -0.05)]


def aura(element, colour, gravity):
    return {"name": element, "position": [0, 0.1, 0], "components": [
        {"type": "ParticleSystem", "duration": 0.8, "looping": False, "playOnAwake": False,
         "startLifetime": {"min": 0.5, "max": 0.8}, "startSpeed": {"min": 1.5, "max": 2.5},
         "startSize": {"min": 0.25, "max": 0.45}, "startColor": colour, "gravityModifier": gravity,
         "simulationSpace": "World", "maxParticles": 60,
         "emission": {"enabled": True, "rateOverTime": 0, "bursts": [{"time": 0, "count": 40}]},
         "shape": {"enabled": True, "shapeType": "Cone", "angle": 70, "radius": 0.6, "rotation": [-90, 0, 0]},
         "colorOverLifetime": {"enabled": True, "keys": [{"time": 0, "color": [1, 1, 1, 1]},
                                                         {"time": 1, "color": [1, 1, 1, 0]}]},
         "sizeOverLifetime": {"enabled": True, "keys": [{"time": 0, "value": 1}, {"time": 1, "value": 0.2}]}},
        {"type": "ParticleSystemRenderer", "blendMode": "Additive"}]}


PLAYER = figure_root("PlayerCharacter", "Player", "Player", [
    {"type": "AggroSystem", "targetRange": 15},
    {"type": "PowerManager"},
    {"type": "Ragdoll"},
    {"type": "EffectSwitch", "_allFx": [{"type": e, "fx": {"ref": "Auras/" + e}} for e, _, _ in AURAS]},
    {"type": "AnimationSound"},
    {"type": "PlayerCharacter", "hps": 5, "powerDetectionRange": 3.5,
     "tHand": {"ref": "Model/Hips/Torso/ArmR/Hand"},
     "matDead": "Fx/Materials/Dead", "pfFxElectrified": {"asset": "Fx/Electrified"}},
    skin_wearer(PLAYER_LOOK),
], PLAYER_LOOK, children=[{"name": "Auras", "children": [aura(*a) for a in AURAS]}])

ENEMY = figure_root("Enemy", "EnemyKiller", "Enemy", [
    {"type": "AggroSystem", "isEnemy": True, "unlimitedRange": True},
    {"type": "PowerManager"},
    {"type": "Ragdoll"},
    {"type": "Enemy", "hps": 1, "attackSpeed": 2,
     "tHand": {"ref": "Model/Hips/Torso/ArmR/Hand"},
     "matDead": "Fx/Materials/Dead", "matBurn": "Fx/Materials/Burn",
     "pfFxElectrified": {"asset": "Fx/Electrified"},
     "enemyPower": {"ref": "Weapon"}},
], ENEMY_LOOK, children=[{"template": "Powers/EnemyFireBallWeapon", "name": "Weapon", "position": [0, 1.2, 0.5]}],
    # Enemies hold their ground: nothing shoves them off their step.
    constraints=FREEZE_ROTATION_AND_GROUND_POSITION)


# ---- clips -----------------------------------------------------------------------------------------

H, T, HEAD = "Hips", "Hips/Torso", "Hips/Torso/Head"
AL, AR, LL, LR = "Hips/Torso/ArmL", "Hips/Torso/ArmR", "Hips/LegL", "Hips/LegR"


def rot(path, keys):
    return {"path": path, "property": "rotation", "keys": keys}


def pos(path, keys):
    return {"path": path, "property": "position", "keys": keys}


def clip(length, loop, tracks, events=(), interpolation="smooth"):
    return {"length": length, "loop": loop, "interpolation": interpolation, "tracks": tracks,
            "events": [{"time": t, "name": n} for t, n in events]}


def swing(path, axis, amplitude, length, phase=0.0, offset=0.0):
    """A to-and-fro swing about one axis over one loop (5 keys)."""
    keys = []
    for i, f in enumerate([0, 0.25, 0.5, 0.75, 1.0]):
        s = [0, 1, 0, -1, 0][(i + int(phase * 4)) % 4] if i < 4 else [0, 1, 0, -1][int(phase * 4) % 4]
        v = [0.0, 0.0, 0.0]
        v[axis] = offset + amplitude * s
        keys.append([round(f * length, 4)] + v)
    return rot(path, keys)


def run(length, lean, legs_axis=0, sign=1):
    return [
        swing(LL, legs_axis, 32 * sign, length, 0.0),
        swing(LR, legs_axis, 32 * sign, length, 0.5),
        swing(AL, 0, 26 * sign, length, 0.5),
        swing(AR, 0, 26 * sign, length, 0.0),
        rot(T, [[0, lean, 0, 0], [length, lean, 0, 0]]),
        pos(H, [[0, 0, 1.0, 0], [length * 0.25, 0, 1.06, 0], [length * 0.5, 0, 1.0, 0],
                [length * 0.75, 0, 1.06, 0], [length, 0, 1.0, 0]]),
    ]


RUN = 0.6
FOOTSTEPS = [(RUN * 0.25, "Footstep"), (RUN * 0.75, "Footstep")]
CLIPS = {
    "Idle": clip(2.0, True, [
        rot(T, [[0, 0, 0, 0], [1.0, 3, 0, 0], [2.0, 0, 0, 0]]),
        pos(T, [[0, 0, 0.15, 0], [1.0, 0, 0.17, 0], [2.0, 0, 0.15, 0]]),
        rot(AL, [[0, 0, 0, 6], [1.0, 0, 0, 10], [2.0, 0, 0, 6]]),
        rot(AR, [[0, 0, 0, -6], [1.0, 0, 0, -10], [2.0, 0, 0, -6]]),
        rot(HEAD, [[0, 0, 0, 0], [1.0, -3, 4, 0], [2.0, 0, 0, 0]]),
    ]),
    "RunForward": clip(RUN, True, run(RUN, 10), FOOTSTEPS),
    "RunBack": clip(RUN, True, run(RUN, -6, sign=-1), FOOTSTEPS),
    "StrafeRight": clip(RUN, True, [
        swing(LL, 2, 18, RUN, 0.0, -6), swing(LR, 2, 18, RUN, 0.5, 6),
        rot(T, [[0, 4, 0, -6], [RUN, 4, 0, -6]]),
        pos(H, [[0, 0, 1.0, 0], [RUN * 0.25, 0, 1.05, 0], [RUN * 0.5, 0, 1.0, 0], [RUN * 0.75, 0, 1.05, 0],
                [RUN, 0, 1.0, 0]]),
    ], FOOTSTEPS),
    "StrafeLeft": clip(RUN, True, [
        swing(LL, 2, 18, RUN, 0.5, -6), swing(LR, 2, 18, RUN, 0.0, 6),
        rot(T, [[0, 4, 0, 6], [RUN, 4, 0, 6]]),
        pos(H, [[0, 0, 1.0, 0], [RUN * 0.25, 0, 1.05, 0], [RUN * 0.5, 0, 1.0, 0], [RUN * 0.75, 0, 1.05, 0],
                [RUN, 0, 1.0, 0]]),
    ], FOOTSTEPS),
    # The right arm thrusts forward; the shot leaves the hand at 0.2 s.
    "Shoot": clip(0.5, False, [
        rot(AR, [[0, 0, 0, 0], [0.15, -95, 0, 0], [0.3, -90, 0, 0], [0.5, 0, 0, 0]]),
        rot(T, [[0, 0, 0, 0], [0.15, 0, -18, 0], [0.3, 0, -15, 0], [0.5, 0, 0, 0]]),
        rot(AL, [[0, 0, 0, 0], [0.15, 20, 0, 10], [0.5, 0, 0, 0]]),
    ], [(0.2, "KeyShootProjectile")]),
    # A jump and a stomp: the element changes as the foot hits the floor.
    "Switch": clip(0.7, False, [
        pos(H, [[0, 0, 1.0, 0], [0.2, 0, 1.35, 0], [0.35, 0, 0.85, 0], [0.5, 0, 0.95, 0], [0.7, 0, 1.0, 0]]),
        rot(LR, [[0, 0, 0, 0], [0.2, -65, 0, 0], [0.35, 0, 0, 0], [0.7, 0, 0, 0]]),
        rot(LL, [[0, 0, 0, 0], [0.2, -20, 0, 0], [0.35, 10, 0, 0], [0.7, 0, 0, 0]]),
        rot(AL, [[0, 0, 0, 0], [0.2, 0, 0, 65], [0.35, 0, 0, 15], [0.7, 0, 0, 0]]),
        rot(AR, [[0, 0, 0, 0], [0.2, 0, 0, -65], [0.35, 0, 0, -15], [0.7, 0, 0, 0]]),
        rot(T, [[0, 0, 0, 0], [0.2, -8, 0, 0], [0.35, 18, 0, 0], [0.7, 0, 0, 0]]),
    ], [(0.35, "SwitchElement")]),
    # Both arms rise to draw the power in.
    "Cast": clip(0.8, False, [
        rot(AL, [[0, 0, 0, 0], [0.3, -150, 0, 15], [0.55, -150, 0, 15], [0.8, 0, 0, 0]]),
        rot(AR, [[0, 0, 0, 0], [0.3, -150, 0, -15], [0.55, -150, 0, -15], [0.8, 0, 0, 0]]),
        rot(HEAD, [[0, 0, 0, 0], [0.3, -18, 0, 0], [0.8, 0, 0, 0]]),
        rot(T, [[0, 0, 0, 0], [0.3, -6, 0, 0], [0.8, 0, 0, 0]]),
    ]),
    # The finale's throw: the right arm winds back overhead and hurls; the throw itself is timed by
    # the finale, not by a key frame.
    "Throw": clip(0.9, False, [
        rot(AR, [[0, 0, 0, 0], [0.35, -170, 0, -10], [0.55, -175, 0, -10], [0.75, -60, 0, 0], [0.9, 0, 0, 0]]),
        rot(AL, [[0, 0, 0, 0], [0.35, -40, 0, 20], [0.75, 10, 0, 10], [0.9, 0, 0, 0]]),
        rot(T, [[0, 0, 0, 0], [0.35, -10, 15, 0], [0.75, 14, -10, 0], [0.9, 0, 0, 0]]),
    ]),
    # Electrocuted: the whole body shakes.
    "Stunned": clip(0.2, True, [
        rot(T, [[0, 0, 0, -9], [0.1, 4, 0, 9], [0.2, 0, 0, -9]]),
        rot(HEAD, [[0, 12, 0, 0], [0.1, -12, 8, 0], [0.2, 12, 0, 0]]),
        rot(AL, [[0, -20, 0, 40], [0.1, 10, 0, 70], [0.2, -20, 0, 40]]),
        rot(AR, [[0, 10, 0, -70], [0.1, -20, 0, -40], [0.2, 10, 0, -70]]),
        pos(H, [[0, -0.03, 1.0, 0], [0.1, 0.03, 0.98, 0], [0.2, -0.03, 1.0, 0]]),
    ], interpolation="linear"),
    # Holding a jet: both arms thrust forward, the torso braced.
    "Spray": clip(0.6, True, [
        rot(AR, [[0, -88, 0, 0], [0.3, -92, 0, 0], [0.6, -88, 0, 0]]),
        rot(AL, [[0, -80, 0, 8], [0.3, -84, 0, 8], [0.6, -80, 0, 8]]),
        rot(T, [[0, 6, 0, 0], [0.3, 8, 0, 0], [0.6, 6, 0, 0]]),
    ]),
    # Carried by the flying power: legs tucked, arms spread, a slow bob.
    "Fly": clip(1.2, True, [
        rot(LL, [[0, -40, 0, 0], [0.6, -50, 0, 0], [1.2, -40, 0, 0]]),
        rot(LR, [[0, -25, 0, 0], [0.6, -35, 0, 0], [1.2, -25, 0, 0]]),
        rot(AL, [[0, 0, 0, 70], [0.6, 0, 0, 80], [1.2, 0, 0, 70]]),
        rot(AR, [[0, 0, 0, -70], [0.6, 0, 0, -80], [1.2, 0, 0, -70]]),
        pos(H, [[0, 0, 1.0, 0], [0.6, 0, 1.12, 0], [1.2, 0, 1.0, 0]]),
    ]),
    # Falling: arms flail overhead.
    "Falling": clip(0.5, True, [
        rot(AL, [[0, 0, 0, 120], [0.25, 0, 0, 145], [0.5, 0, 0, 120]]),
        rot(AR, [[0, 0, 0, -145], [0.25, 0, 0, -120], [0.5, 0, 0, -145]]),
        rot(LL, [[0, -20, 0, 0], [0.25, 15, 0, 0], [0.5, -20, 0, 0]]),
        rot(LR, [[0, 15, 0, 0], [0.25, -20, 0, 0], [0.5, 15, 0, 0]]),
    ]),
}


def cond(parameter, mode, threshold=None):
    c = {"parameter": parameter, "mode": mode}
    if threshold is not None:
        c["threshold"] = threshold
    return c


NOT_STUNNED = cond("Stun", "IfNot")
CONTROLLER = {
    "parameters": [
        {"name": "Falling", "type": "bool"}, {"name": "Stun", "type": "bool"}, {"name": "Fly", "type": "bool"},
        {"name": "Spray", "type": "bool"},
        {"name": "Switch", "type": "trigger"}, {"name": "Cast", "type": "trigger"},
        {"name": "Shoot", "type": "trigger"}, {"name": "Attack", "type": "trigger"},
        {"name": "SpeedX", "type": "float"}, {"name": "SpeedY", "type": "float"},
    ],
    "defaultState": "Locomotion",
    "states": [
        {"name": "Locomotion", "blendTree": {"type": "simpleDirectional2D", "parameterX": "SpeedX",
                                             "parameterY": "SpeedY", "children": [
                                                 {"clip": ANIMS + "Idle", "position": [0, 0]},
                                                 {"clip": ANIMS + "RunForward", "position": [0, 1]},
                                                 {"clip": ANIMS + "RunBack", "position": [0, -1]},
                                                 {"clip": ANIMS + "StrafeRight", "position": [1, 0]},
                                                 {"clip": ANIMS + "StrafeLeft", "position": [-1, 0]}]}},
        {"name": "Shoot", "clip": ANIMS + "Shoot"},
        {"name": "Switch", "clip": ANIMS + "Switch"},
        {"name": "Cast", "clip": ANIMS + "Cast"},
        {"name": "Stunned", "clip": ANIMS + "Stunned"},
        {"name": "Fly", "clip": ANIMS + "Fly"},
        {"name": "Spray", "clip": ANIMS + "Spray"},
        {"name": "Falling", "clip": ANIMS + "Falling"},
        {"name": "Throw", "clip": ANIMS + "Throw"},
    ],
    "transitions": [
        # The shock beats everything else.
        {"from": "Any State", "to": "Stunned", "conditions": [cond("Stun", "If")], "duration": 0.05,
         "canTransitionToSelf": False},
        {"from": "Stunned", "to": "Locomotion", "conditions": [NOT_STUNNED], "duration": 0.15},
        {"from": "Any State", "to": "Switch", "conditions": [cond("Switch", "If"), NOT_STUNNED], "duration": 0.05},
        {"from": "Any State", "to": "Throw", "conditions": [cond("Attack", "If")], "duration": 0.05},
        {"from": "Throw", "to": "Locomotion", "hasExitTime": True, "exitTime": 0.95, "duration": 0.15},
    ] + [
        # Shots and casts wait for the stomp to land, so the element switch is never cut short, and a
        # cast never cuts a shot short before its key frame.
        {"from": state, "to": "Shoot", "conditions": [cond("Shoot", "If")], "duration": 0.05}
        for state in ("Locomotion", "Fly", "Falling", "Shoot", "Cast")
    ] + [
        {"from": state, "to": "Cast", "conditions": [cond("Cast", "If")], "duration": 0.1}
        for state in ("Locomotion", "Fly", "Falling")
    ] + [
        {"from": "Shoot", "to": "Locomotion", "hasExitTime": True, "exitTime": 0.95, "duration": 0.1},
        {"from": "Switch", "to": "Locomotion", "hasExitTime": True, "exitTime": 0.95, "duration": 0.1},
        {"from": "Cast", "to": "Locomotion", "hasExitTime": True, "exitTime": 0.95, "duration": 0.15},
        {"from": "Locomotion", "to": "Fly", "conditions": [cond("Fly", "If")], "duration": 0.2},
        {"from": "Fly", "to": "Locomotion", "conditions": [cond("Fly", "IfNot")], "duration": 0.2},
        {"from": "Locomotion", "to": "Spray", "conditions": [cond("Spray", "If")], "duration": 0.1},
        {"from": "Spray", "to": "Locomotion", "conditions": [cond("Spray", "IfNot")], "duration": 0.15},
        {"from": "Locomotion", "to": "Falling", "conditions": [cond("Falling", "If"), cond("Fly", "IfNot")],
         "duration": 0.15},
        {"from": "Falling", "to": "Locomotion", "conditions": [cond("Falling", "IfNot")], "duration": 0.15},
    ],
}


# The clone: the player's look-alike without a body of its own. The animator sits on the clone's
# root (the CloneCharacter drives it), over the same bones as the player's skeleton, so the figure's
# clips play on it unchanged. Nothing on it collides: the shots leave from it, nothing hits it.
def visual_bones(look):
    def bone(name, position, children=()):
        return {"name": name, "position": position, "children": list(look[name]) + list(children)}
    return [bone("Hips", [0, 1.0, 0], [
        bone("Torso", [0, 0.15, 0], [
            bone("Head", [0, 0.65, 0]),
            bone("ArmL", [-0.4, 0.55, 0]),
            bone("ArmR", [0.4, 0.55, 0]),
        ]),
        bone("LegL", [-0.15, -0.15, 0]),
        bone("LegR", [0.15, -0.15, 0]),
    ])]


CLONE = {"name": "Clone", "components": [
    {"type": "Animator", "controller": ANIMS + "Figure", "enabled": False},
    {"type": "CloneCharacter"}, skin_wearer(PLAYER_LOOK, bones_at="")], "children": visual_bones(PLAYER_LOOK)}


# The pet: a four-legged ember fox about knee high. Bones: Body (with Head and Tail) and four legs;
# its clips are Pet* below, its controller PetController with the triggers Idle, Run and Roll.
PB, PH, PT = "Body", "Body/Head", "Body/Tail"
PFL, PFR, PBL, PBR = "Body/LegFL", "Body/LegFR", "Body/LegBL", "Body/LegBR"


def pet_leg(name, x, z):
    return {"name": name, "position": [x, -0.12, z],
            "children": [part("Leg", "Capsule", "Materials/PetFur", [0, -0.12, 0], [0.1, 0.14, 0.1]),
                         part("Paw", "Sphere", "Materials/PetDark", [0, -0.25, 0.02], [0.11, 0.07, 0.13])]}


PET = {
    "name": "Pet", "layer": "Player",
    "components": [
        {"type": "Rigidbody", "mass": 1, "constraints": FREEZE_ROTATION, "drag": 0},
        {"type": "SphereCollider", "center": [0, 0.3, 0], "radius": 0.3},
        {"type": "Pet", "_speed": 5, "_fireRate": 1, "_fireBall": {"asset": "Powers/FireBall"},
         "_circle": {"ref": "Ring/Circle"}},
    ],
    "children": [
        {"name": "Model", "components": [{"type": "Animator", "controller": ANIMS + "PetController"}],
         "children": [
             {"name": "Body", "position": [0, 0.42, 0], "children": [
                 part("Trunk", "Sphere", "Materials/PetFur", [0, 0, 0], [0.36, 0.3, 0.56]),
                 part("Belly", "Sphere", "Materials/PetBelly", [0, -0.06, 0.02], [0.28, 0.2, 0.44]),
                 {"name": "Head", "position": [0, 0.16, 0.28], "children": [
                     part("Skull", "Sphere", "Materials/PetFur", [0, 0.04, 0.04], [0.3, 0.27, 0.28]),
                     part("Snout", "Cone", "Materials/PetBelly", [0, -0.01, 0.2], [0.13, 0.16, 0.13], [90, 0, 0]),
                     part("Nose", "Sphere", "Materials/PetDark", [0, 0.0, 0.29], [0.05, 0.04, 0.04]),
                     part("EyeL", "Sphere", "Materials/PetDark", [-0.07, 0.08, 0.15], [0.05, 0.06, 0.03]),
                     part("EyeR", "Sphere", "Materials/PetDark", [0.07, 0.08, 0.15], [0.05, 0.06, 0.03]),
                     part("EarL", "Cone", "Materials/PetFur", [-0.09, 0.22, 0.0], [0.1, 0.16, 0.06], [0, 0, 12]),
                     part("EarR", "Cone", "Materials/PetFur", [0.09, 0.22, 0.0], [0.1, 0.16, 0.06], [0, 0, -12])]},
                 {"name": "Tail", "position": [0, 0.06, -0.26], "rotation": [-35, 0, 0], "children": [
                     part("Brush", "Capsule", "Materials/PetFur", [0, 0, -0.16], [0.13, 0.18, 0.13], [90, 0, 0]),
                     part("Tip", "Sphere", "Materials/PetEmber", [0, 0, -0.34], [0.12, 0.12, 0.12])]},
                 pet_leg("LegFL", -0.1, 0.16), pet_leg("LegFR", 0.1, 0.16),
                 pet_leg("LegBL", -0.1, -0.16), pet_leg("LegBR", 0.1, -0.16),
             ]},
         ]},
        # The ring on the ground around the pet: yellow while the player is close, white otherwise.
        {"name": "Ring", "position": [0, 0.03, 0], "rotation": [90, 0, 0], "scale": [0.01, 0.01, 0.01],
         "components": [{"type": "Canvas", "renderMode": "WorldSpace"},
                        {"type": "RectTransform", "sizeDelta": [140, 140]}],
         "children": [{"name": "Circle", "components": [
             {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
             {"type": "Image", "sprite": "Sprites/Ring", "color": [1, 1, 1, 1], "raycastTarget": False}]}]},
    ],
}


def pet_gait(length, amplitude):
    return [swing(PFL, 0, amplitude, length, 0.0), swing(PBR, 0, amplitude, length, 0.0),
            swing(PFR, 0, amplitude, length, 0.5), swing(PBL, 0, amplitude, length, 0.5)]


PET_RUN = 0.4
PET_CLIPS = {
    # Breathing, a slow tail wag and a look around.
    "PetIdle": clip(1.6, True, [
        pos(PB, [[0, 0, 0.42, 0], [0.8, 0, 0.44, 0], [1.6, 0, 0.42, 0]]),
        rot(PT, [[0, -35, -20, 0], [0.8, -35, 20, 0], [1.6, -35, -20, 0]]),
        rot(PH, [[0, 0, 0, 0], [0.8, -4, 10, 0], [1.6, 0, 0, 0]]),
    ]),
    # A quick trot: diagonal legs together, the body bobbing, the tail streaming behind.
    "PetRun": clip(PET_RUN, True, pet_gait(PET_RUN, 38) + [
        pos(PB, [[0, 0, 0.42, 0], [PET_RUN * 0.25, 0, 0.47, 0], [PET_RUN * 0.5, 0, 0.42, 0],
                 [PET_RUN * 0.75, 0, 0.47, 0], [PET_RUN, 0, 0.42, 0]]),
        rot(PB, [[0, 4, 0, 0], [PET_RUN, 4, 0, 0]]),
        rot(PT, [[0, -15, -8, 0], [PET_RUN * 0.5, -15, 8, 0], [PET_RUN, -15, -8, 0]]),
    ]),
    # The shot: it curls up and rolls over forwards, a somersault that spits the fire ball.
    "PetRoll": clip(0.8, False, [
        rot(PB, [[0, 0, 0, 0], [0.2, 120, 0, 0], [0.4, 240, 0, 0], [0.6, 360, 0, 0], [0.8, 360, 0, 0]]),
        pos(PB, [[0, 0, 0.42, 0], [0.3, 0, 0.75, 0], [0.6, 0, 0.42, 0], [0.8, 0, 0.42, 0]]),
        rot(PFL, [[0, 0, 0, 0], [0.2, -70, 0, 0], [0.6, -70, 0, 0], [0.8, 0, 0, 0]]),
        rot(PFR, [[0, 0, 0, 0], [0.2, -70, 0, 0], [0.6, -70, 0, 0], [0.8, 0, 0, 0]]),
        rot(PBL, [[0, 0, 0, 0], [0.2, 70, 0, 0], [0.6, 70, 0, 0], [0.8, 0, 0, 0]]),
        rot(PBR, [[0, 0, 0, 0], [0.2, 70, 0, 0], [0.6, 70, 0, 0], [0.8, 0, 0, 0]]),
    ], interpolation="linear"),
}

PET_CONTROLLER = {
    "parameters": [{"name": "Idle", "type": "trigger"}, {"name": "Run", "type": "trigger"},
                   {"name": "Roll", "type": "trigger"}],
    "defaultState": "Idle",
    "states": [{"name": "Idle", "clip": ANIMS + "PetIdle"}, {"name": "Run", "clip": ANIMS + "PetRun"},
               {"name": "Roll", "clip": ANIMS + "PetRoll"}],
    "transitions": [
        {"from": "Any State", "to": "Roll", "conditions": [cond("Roll", "If")], "duration": 0.05,
         "canTransitionToSelf": False},
        {"from": "Idle", "to": "Run", "conditions": [cond("Run", "If")], "duration": 0.1},
        {"from": "Run", "to": "Idle", "conditions": [cond("Idle", "If")], "duration": 0.15},
        # The roll always comes round before the pet stands again.
        {"from": "Roll", "to": "Idle", "conditions": [cond("Idle", "If")], "hasExitTime": True, "exitTime": 0.95,
         "duration": 0.1},
        {"from": "Roll", "to": "Run", "conditions": [cond("Run", "If")], "hasExitTime": True, "exitTime": 0.95,
         "duration": 0.1},
    ],
}


# ---- skins -----------------------------------------------------------------------------------------

def skin_material(color, emission=None):
    return material(list(color) + [1], emission=list(emission) + [1] if emission else None)


def skin_template(skin):
    """Skins/<key>: the Skin with its materials and headwear (a child of the template, copied onto
    the wearer's head). The first skin keeps the figure's own materials."""
    key = skin["key"]
    comp = {"type": "Skin", "key": key, "description": skin["description"], "sprite": "Sprites/Skins/" + key,
            "cost": 0}
    children = []
    if skin is not SKINS[0]:
        comp["matBody"] = "Skins/Materials/" + key + "Body"
        comp["matVisor"] = "Skins/Materials/" + key + "Visor"
    if skin.get("headwear"):
        comp["headwear"] = {"ref": "Headwear"}
        parts = []
        for entry in skin["headwear"]:
            name, primitive, slot, position, scale = entry[:5]
            node = {"name": name, "position": position, "scale": scale,
                    "components": [{"type": "MeshRenderer", "primitive": primitive,
                                    "sharedMaterial": "Skins/Materials/" + key + ("Hat" if slot == "hat" else "Trim")}]}
            if len(entry) > 5:
                node["rotation"] = entry[5]
            parts.append(node)
        k = HEADWEAR_SCALE
        children.append({"name": "Headwear", "position": [0, round(SKULL_CENTRE * (1 - k), 4), 0],
                         "scale": [k, k, k], "children": parts})
    return {"name": key, "components": [comp], "children": children}


def skin_materials(skin):
    key = skin["key"]
    out = {"Materials/" + key + "Body": skin_material(skin["body"], skin.get("body_glow")),
           "Materials/" + key + "Visor": skin_material(skin["visor"], skin["glow"])}
    if skin.get("headwear"):
        out["Materials/" + key + "Hat"] = skin_material(skin["hat"], skin.get("hat_glow"))
        out["Materials/" + key + "Trim"] = skin_material(skin["trim"], skin.get("hat_glow"))
    return out


def write_skins():
    def write_res(path, data):
        full = os.path.join(RESOURCES, "Skins", path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w") as f:
            json.dump(data, f, indent=1)
            f.write("\n")
    for skin in SKINS:
        if skin is not SKINS[0]:
            for path, data in skin_materials(skin).items():
                write_res(path + ".mat.json", data)
        write_res(skin["key"] + ".prefab.json", skin_template(skin))


def main():
    for path, data in MATERIALS.items():
        write(path + ".mat.json", data)
    for name, data in CLIPS.items():
        write("Anims/" + name + ".anim.json", data)
    write("Anims/Figure.controller.json", CONTROLLER)
    write("PlayerCharacter.prefab.json", PLAYER)
    write("Enemy.prefab.json", ENEMY)
    write("Clone.prefab.json", CLONE)
    for name, data in PET_CLIPS.items():
        write("Anims/" + name + ".anim.json", data)
    write("Anims/PetController.controller.json", PET_CONTROLLER)
    write("Pet.prefab.json", PET)
    write_skins()


if __name__ == "__main__":
    main()
