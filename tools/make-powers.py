#!/usr/bin/env python3
"""Writes the water, thunder, fire-breath and rock power content under Src/Resources: the power source
templates (Powers/*Source), their projectiles for skill levels 0, 1 and 2+ (Powers/<Name>0..2),
the whirlwind, the rock boulder (Powers/Boulder), their effects (Fx/) and materials (Fx/Materials/).
Run from the repository root.

Jets are particle systems whose particles collide (trigger volumes included, so they reach fire
balls) and report what they hit; the source's projectile sets the period of the timed ammunition
charge (fireRate).
"""
import json
import os

RES = "Src/Resources"


def write(path, data):
    full = os.path.join(RES, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


def fade(colour_from, colour_to):
    return {"enabled": True, "keys": [{"time": 0, "color": colour_from}, {"time": 1, "color": colour_to}]}


def size_curve(a, b):
    return {"enabled": True, "keys": [{"time": 0, "value": a}, {"time": 1, "value": b}]}


def particles(**settings):
    ps = {"type": "ParticleSystem", "duration": 1, "looping": True, "simulationSpace": "World"}
    ps.update(settings)
    return ps


ADDITIVE = {"type": "ParticleSystemRenderer", "blendMode": "Additive"}
ALPHA = {"type": "ParticleSystemRenderer", "blendMode": "Alpha"}


# ---- materials -------------------------------------------------------------------------------------

MATERIALS = {
    "Fx/Materials/WaterBarrel": {"shader": "Lit", "renderMode": "opaque",
                                 "properties": {"_Color": [0.12, 0.3, 0.62, 1], "_AlbedoColor": [1, 1, 1, 1]}},
    "Fx/Materials/ThunderCoil": {"shader": "Lit", "renderMode": "opaque",
                                 "properties": {"_Color": [0.32, 0.3, 0.4, 1], "_AlbedoColor": [1, 1, 1, 1]}},
    "Fx/Materials/BreathNozzle": {"shader": "Lit", "renderMode": "opaque",
                                  "properties": {"_Color": [0.45, 0.15, 0.08, 1], "_AlbedoColor": [1, 1, 1, 1]}},
    # The lightning ball's shell: a faint glowing sphere the sparks run over.
    "Fx/Materials/LightingBall": {"shader": "Unlit", "renderMode": "additive",
                                  "properties": {"_Color": [0.32, 0.28, 0.05, 0.3]}},
    # Boulders and rolling stones: their own colour is a warm sandstone, well apart from the grey
    # of a boulder the player cannot use.
    "Fx/Materials/Rock": {"shader": "Lit", "renderMode": "opaque",
                          "properties": {"_Color": [0.66, 0.45, 0.26, 1], "_AlbedoColor": [1, 1, 1, 1]}},
    # The throw arrow on the ground, in the rock element's colour.
    "Fx/Materials/RockArrow": {"shader": "Unlit", "renderMode": "opaque",
                               "properties": {"_Color": [0.95, 0.6, 0.2, 1]}},
}


# ---- jets ------------------------------------------------------------------------------------------

def jet_collision(bounce=0.0, dampen=0.0, loss=1.0, radius=0.5):
    return {"enabled": True, "bounce": bounce, "dampen": dampen, "lifetimeLoss": loss, "radiusScale": radius,
            "sendCollisionMessages": True, "collidesWithTriggers": True}


def fire_breath(level):
    reach = [1.0, 1.2, 1.4][level]
    return {"name": f"FireBreath{level}", "components": [
        particles(startLifetime={"min": 0.35 * reach, "max": 0.5 * reach}, startSpeed={"min": 9, "max": 11},
                  startSize={"min": 0.45, "max": 0.8}, startColor="#ff7a1a", gravityModifier=-0.15,
                  maxParticles=300, emission={"enabled": True, "rateOverTime": 70 + 20 * level},
                  shape={"enabled": True, "shapeType": "Cone", "angle": 9 + 2 * level, "radius": 0.12},
                  colorOverLifetime=fade([1, 0.95, 0.55, 1], [0.8, 0.08, 0, 0]),
                  sizeOverLifetime=size_curve(0.5, 2.2), collision=jet_collision(radius=0.6)),
        ADDITIVE,
        {"type": "FireBreath", "powerType": "Fire", "fireRate": 0.25}]}


def water_jet(level):
    return {"name": f"WaterJet{level}", "components": [
        particles(startLifetime={"min": 0.55, "max": 0.75}, startSpeed={"min": 11, "max": 13},
                  startSize={"min": 0.4, "max": 0.65}, startColor="#2f8dff", gravityModifier=0.35,
                  maxParticles=400, emission={"enabled": True, "rateOverTime": 110 + 20 * level},
                  shape={"enabled": True, "shapeType": "Cone", "angle": 4 + level, "radius": 0.1},
                  colorOverLifetime=fade([0.9, 0.97, 1, 1], [0.45, 0.75, 1, 0.2]),
                  sizeOverLifetime=size_curve(0.8, 1.8),
                  # Drops that hit something splash off it and die soon after.
                  collision=jet_collision(bounce=0.45, dampen=0.5, loss=0.45, radius=0.6)),
        ALPHA,
        {"type": "WaterJet", "powerType": "Water", "fireRate": 0.25, "particleForce": [0.6, 0.8, 1.0][level]}]}


def lighting_ball(level):
    radius = [1.35, 1.6, 1.85][level]
    return {"name": f"LightingBall{level}", "components": [
        {"type": "SphereCollider", "isTrigger": True, "radius": radius},
        {"type": "LightingBall", "powerType": "Thunder", "fireRate": 0.3}],
        "tag": "ElectricBall",
        "children": [
            {"name": "Shell", "scale": [radius * 2] * 3, "components": [
                {"type": "MeshRenderer", "primitive": "Sphere", "sharedMaterial": "Fx/Materials/LightingBall",
                 "castShadows": False}]},
            # Sparks ride the turning ball (local space) and crackle outwards.
            {"name": "Sparks", "components": [
                particles(simulationSpace="Local", startLifetime={"min": 0.12, "max": 0.25},
                          startSpeed={"min": 2, "max": 5}, startSize={"min": 0.25, "max": 0.5},
                          startColor="#fff36a", maxParticles=300,
                          emission={"enabled": True, "rateOverTime": 220 + 40 * level},
                          shape={"enabled": True, "shapeType": "Sphere", "radius": radius, "radiusThickness": 0},
                          colorOverLifetime=fade([1, 1, 0.8, 1], [1, 0.8, 0.1, 0]),
                          sizeOverLifetime=size_curve(1, 0.2)),
                ADDITIVE]},
            {"name": "Ring", "rotation": [90, 0, 0], "components": [
                particles(simulationSpace="Local", startLifetime=0.3, startSpeed=0.1,
                          startSize={"min": 0.3, "max": 0.5}, startColor="#ffe81a", maxParticles=120,
                          emission={"enabled": True, "rateOverTime": 90},
                          shape={"enabled": True, "shapeType": "Cone", "angle": 0, "radius": radius,
                                 "radiusThickness": 0},
                          colorOverLifetime=fade([1, 1, 0.6, 1], [1, 0.9, 0.2, 0])),
                ADDITIVE]}]}


def lighting_strike(level):
    return {"name": f"LightingStrike{level}", "components": [
        {"type": "LightingStrike", "powerType": "Thunder", "fireRate": 0.9, "strikeRadius": [2.5, 3.5, 4.5][level]}],
        "children": [
            # The bolt: a column of sparks falling from the sky onto the struck point.
            {"name": "Bolt", "position": [0, 9, 0], "rotation": [90, 0, 0], "components": [
                particles(looping=False, duration=0.3, startLifetime={"min": 0.25, "max": 0.35},
                          startSpeed={"min": 26, "max": 32}, startSize={"min": 0.4, "max": 0.7},
                          startColor="#fff6a0", maxParticles=120,
                          emission={"enabled": True, "rateOverTime": 0, "bursts": [{"time": 0, "count": 70}]},
                          shape={"enabled": True, "shapeType": "Cone", "angle": 2, "radius": 0.2},
                          colorOverLifetime=fade([1, 1, 1, 1], [1, 0.85, 0.2, 0])),
                ADDITIVE]},
            {"name": "Flash", "position": [0, 0.2, 0], "components": [
                particles(looping=False, duration=0.3, startDelay=0.25, startLifetime={"min": 0.2, "max": 0.4},
                          startSpeed={"min": 3, "max": 6}, startSize={"min": 0.3, "max": 0.6},
                          startColor="#ffe81a", maxParticles=80,
                          emission={"enabled": True, "rateOverTime": 0, "bursts": [{"time": 0, "count": 50}]},
                          shape={"enabled": True, "shapeType": "Hemisphere", "radius": 0.4, "rotation": [-90, 0, 0]},
                          colorOverLifetime=fade([1, 1, 0.8, 1], [1, 0.7, 0.1, 0])),
                ADDITIVE]}]}


# The body sits on the root so that the funnel's trigger notices reach the Tornado. The whirlwinds
# are the hero's own and lift only the other side: they are on the hero's layer, so that the hero,
# whatever it carries (a lightning ball reaching into a funnel), stays on its feet.
TORNADO = {"name": "Tornado", "layer": "Player", "components": [
    {"type": "Rigidbody", "isKinematic": True, "useGravity": False},
    {"type": "Tornado", "powerType": "All", "fireRate": 1, "tPivot": {"ref": "Funnel"}, "tornadoForce": 60,
     "rotationSpeed": 0.5, "rotationRadius": 3}],
    "children": [
        {"name": "Funnel", "layer": "Player", "components": [
            {"type": "CapsuleCollider", "isTrigger": True, "center": [0, 1.5, 0], "radius": 1, "height": 3},
            # A funnel of dust widening upwards.
            particles(simulationSpace="Local", startLifetime={"min": 0.8, "max": 1.1},
                      startSpeed={"min": 2.5, "max": 3.5}, startSize={"min": 0.4, "max": 0.8},
                      startColor="#d8e2ea", maxParticles=240, emission={"enabled": True, "rateOverTime": 160},
                      shape={"enabled": True, "shapeType": "Cone", "angle": 28, "radius": 0.3, "rotation": [-90, 0, 0]},
                      velocityOverLifetime={"enabled": True, "velocity": [1.5, 0, 0], "space": "Local"},
                      colorOverLifetime=fade([1, 1, 1, 0.8], [0.8, 0.85, 0.9, 0]),
                      sizeOverLifetime=size_curve(0.6, 1.8)),
            ALPHA]}]}


# The metal wall: steel shards streaming forward from a line across the character. The bonus turns
# the wall 90 degrees about the world's right axis, so the shape's +y (the edge's direction of
# travel) points along world forward and its -z is world up. Each shard dies at its first touch.
METAL_WALL = {"name": "MetalWall", "components": [
    particles(startLifetime={"min": 1.3, "max": 1.7}, startSpeed={"min": 8.5, "max": 10},
              startSize={"min": 0.45, "max": 0.75}, startColor="#e4ebf3", maxParticles=400,
              emission={"enabled": True, "rateOverTime": 120},
              shape={"enabled": True, "shapeType": "Edge", "radius": 3, "position": [0, 0, -1.1],
                     "randomDirectionAmount": 0.04},
              colorOverLifetime={"enabled": True, "keys": [{"time": 0, "color": [1, 1, 1, 1]},
                                                           {"time": 0.7, "color": [0.8, 0.86, 0.95, 0.9]},
                                                           {"time": 1, "color": [0.6, 0.68, 0.8, 0]}]},
              sizeOverLifetime=size_curve(0.8, 1.1),
              collision={"enabled": True, "collidesWith": ["Default", "Enemy", "Decors"], "bounce": 0,
                         "dampen": 1, "lifetimeLoss": 1, "radiusScale": 0.8, "sendCollisionMessages": True,
                         "collidesWithTriggers": True}),
    ALPHA,
    {"type": "MetalWall"}]}


# ---- rock ------------------------------------------------------------------------------------------

def rolling_stone(level):
    radius = [0.45, 0.5, 0.55][level]
    return {"name": f"RollingStone{level}", "components": [
        # Light, so that coming out of its user's body it hardly shoves them.
        {"type": "Rigidbody", "mass": 0.5, "angularDrag": 0.2},
        {"type": "SphereCollider", "radius": radius},
        {"type": "RollingStone", "powerType": "Rock", "fireRate": 1.0, "forwardForce": [14, 17, 20][level],
         "maxSpeed": [9, 11, 13][level], "pfFxImpact": {"asset": "Fx/RockImpact"}}],
        "children": [
            {"name": "Model", "scale": [radius * 2] * 3, "components": [
                {"type": "MeshRenderer", "primitive": "Sphere", "sharedMaterial": "Fx/Materials/Rock"}]},
            {"template": "Fx/RockDust", "name": "Dust"}]}


def arrow():
    """The throw arrow, lying on the ground and pointing along its object's forward (+z)."""
    return {"name": "Arrow", "active": False, "children": [
        {"name": "Shaft", "position": [0, 0.03, 1.4], "scale": [0.22, 0.03, 1.0], "components": [
            {"type": "MeshRenderer", "primitive": "Box", "sharedMaterial": "Fx/Materials/RockArrow",
             "castShadows": False}]},
        {"name": "Head", "position": [0, 0.03, 2.1], "rotation": [90, 0, 0], "scale": [0.7, 0.5, 0.04],
         "components": [
             {"type": "MeshRenderer", "primitive": "Cone", "sharedMaterial": "Fx/Materials/RockArrow",
              "castShadows": False}]}]}


# A loose boulder: a heavy ball on the default layer (it rests on the scenery, hits enemies and
# presses floor buttons) with the detection trigger on "Power" below it. No ground marker: it would
# roll with the boulder; the arrow shows a selected boulder instead. Its cooldown between uses is
# the rolling stone's fire rate; it never runs out.
BOULDER = {"name": "Boulder", "components": [
    {"type": "Rigidbody", "mass": 200, "drag": 0.3, "angularDrag": 0.6},
    {"type": "SphereCollider", "radius": 0.7},
    {"type": "Outline", "outlineColor": [0.95, 0.6, 0.2, 1], "outlineWidth": 0.05},
    {"type": "RockBoulder", "powerType": "Rock", "givenAmmos": -1,
     "pfProjectile": {"asset": "Powers/RollingStone0"}, "onUseAnimation": "Shoot",
     "fxImpact": {"asset": "Fx/RockImpact"}, "tArrowPlaceHolder": {"ref": "Arrow"},
     "rockModel": {"ref": "Model"}}],
    "children": [
        # First among the renderers: the boulder's colour is set on it.
        {"name": "Model", "rotation": [12, 30, 0], "scale": [1.5, 1.3, 1.4], "components": [
            {"type": "MeshRenderer", "primitive": "Sphere", "sharedMaterial": "Fx/Materials/Rock"}]},
        {"name": "Detect", "layer": "Power", "components": [
            {"type": "SphereCollider", "isTrigger": True, "radius": 1.5}]},
        {"template": "Fx/RockDust", "name": "Dust"},
        arrow()]}


ROCK = [0.95, 0.6, 0.2, 1]

ROCK_FX = {
    # Grit crumbling off a boulder or a rolling stone (played while its source is enabled).
    "Fx/RockDust": {"name": "RockDust", "components": [
        particles(startLifetime={"min": 0.6, "max": 1.0}, startSpeed={"min": 0.2, "max": 0.6},
                  startSize={"min": 0.2, "max": 0.45}, startColor="#b59a7a", gravityModifier=-0.05,
                  maxParticles=60, emission={"enabled": True, "rateOverTime": 12},
                  shape={"enabled": True, "shapeType": "Sphere", "radius": 0.6},
                  colorOverLifetime=fade([0.85, 0.75, 0.6, 0.6], [0.7, 0.62, 0.5, 0]),
                  sizeOverLifetime=size_curve(0.6, 1.6)),
        ALPHA]},
    # Stone chips flying off and a dust cloud where a boulder or a stone hits.
    "Fx/RockImpact": {"name": "RockImpact", "components": [
        particles(looping=False, duration=0.5, startLifetime={"min": 0.4, "max": 0.7},
                  startSpeed={"min": 4, "max": 8}, startSize={"min": 0.15, "max": 0.35}, startColor="#8a6a4a",
                  gravityModifier=1.5, maxParticles=50,
                  emission={"enabled": True, "rateOverTime": 0, "bursts": [{"time": 0, "count": 28}]},
                  shape={"enabled": True, "shapeType": "Hemisphere", "radius": 0.4, "rotation": [-90, 0, 0]},
                  colorOverLifetime=fade([0.75, 0.58, 0.4, 1], [0.5, 0.4, 0.3, 0.6])),
        ALPHA],
        "children": [
            {"name": "Cloud", "components": [
                particles(looping=False, duration=0.5, startLifetime={"min": 0.8, "max": 1.2},
                          startSpeed={"min": 0.6, "max": 1.6}, startSize={"min": 0.8, "max": 1.4},
                          startColor="#c8b49a", gravityModifier=-0.05, maxParticles=30,
                          emission={"enabled": True, "rateOverTime": 0, "bursts": [{"time": 0, "count": 16}]},
                          shape={"enabled": True, "shapeType": "Sphere", "radius": 0.5},
                          colorOverLifetime=fade([0.9, 0.82, 0.7, 0.7], [0.8, 0.74, 0.65, 0]),
                          sizeOverLifetime=size_curve(0.7, 2.0)),
                ALPHA]}]},
}


# ---- sources ---------------------------------------------------------------------------------------

def marker(colour):
    return {"name": "Marker", "position": [0, 0.02, 0], "rotation": [90, 0, 0],
            "components": [{"type": "PlaceHolder", "placeHolder": {"ref": "Marker/Outline"},
                            "plainPlaceHolder": {"ref": "Marker/Filled"}}],
            "children": [
                # A ring while the source waits on the ground, a solid disc once the character holds it.
                {"name": "Outline", "components": [{"type": "SpriteRenderer", "sprite": "Sprites/Ring",
                                                    "color": colour[:3] + [0.8], "size": [2.6, 2.6]}]},
                {"name": "Filled", "active": False,
                 "components": [{"type": "SpriteRenderer", "sprite": "Sprites/Disc", "color": colour[:3] + [0.75],
                                 "size": [2.6, 2.6]}]}]}


RELOAD_CURVE = {"keys": [[0, 0, 0, 4], [0.5, 1, 0, 0], [1, 0, -4, 0]]}


def source(name, kind, element, ammos, projectile, material, mesh, colour, idle, extra=None):
    kind_fields = {"type": kind, "powerType": element, "givenAmmos": ammos,
                   "pfProjectile": {"asset": f"Powers/{projectile}0"}}
    kind_fields.update(extra or {})
    return {"name": name, "layer": "Power", "components": [
        {"type": "SphereCollider", "isTrigger": True, "radius": 1.5, "center": [0, 0.5, 0]},
        {"type": "MeshRenderer", "primitive": mesh, "sharedMaterial": material},
        {"type": "Outline", "outlineColor": colour, "outlineWidth": 0.05},
        kind_fields,
        {"type": "UpgradedProjectile", "projectiles": [{"asset": f"Powers/{projectile}{i}"} for i in range(3)]},
        {"type": "ReloadAnimation", "reloadAnimationHeight": 2.5, "reloadAnimationCurve": RELOAD_CURVE,
         "pfFxReload": {"asset": f"Fx/{element}Reload"}},
        {"type": "StoredPowerAnimation", "pfFxStored": {"asset": f"Fx/{element}Stored"}}],
        "children": [idle, marker(colour)]}


def idle(colour, gravity, speed):
    return {"name": "Idle", "position": [0, 0.6, 0], "components": [
        particles(startLifetime={"min": 0.5, "max": 0.9}, startSpeed=speed, startSize={"min": 0.25, "max": 0.5},
                  startColor=colour, gravityModifier=gravity, maxParticles=100,
                  emission={"enabled": True, "rateOverTime": 30},
                  shape={"enabled": True, "shapeType": "Cone", "angle": 15, "radius": 0.3, "rotation": [-90, 0, 0]},
                  colorOverLifetime=fade([1, 1, 1, 1], [1, 1, 1, 0])),
        ADDITIVE]}


WATER = [0.2, 0.55, 1, 1]
THUNDER = [1, 0.92, 0.1, 1]
FIRE = [1, 0.55, 0.1, 1]

SOURCES = {
    "Powers/WaterSource": source("WaterSource", "PowerSourceSwitch", "Water", 40, "WaterJet",
                                 "Fx/Materials/WaterBarrel", "Cylinder", WATER, idle("#4aa8ff", 0.3, 1.8),
                                 {"onUseAnimation": "Spray"}),
    "Powers/FireBreathSource": source("FireBreathSource", "PowerSourceSwitch", "Fire", 30, "FireBreath",
                                      "Fx/Materials/BreathNozzle", "Cylinder", FIRE, idle("#ff7a1a", -0.1, 1.2),
                                      {"onUseAnimation": "Spray"}),
    "Powers/ThunderSource": source("ThunderSource", "PowerLighSwitch", "Thunder", 40, "LightingBall",
                                   "Fx/Materials/ThunderCoil", "Cylinder", THUNDER, idle("#ffe81a", 0, 2.5)),
    "Powers/ThunderStrikeSource": source("ThunderStrikeSource", "PowerSourceClassic", "Thunder", 6,
                                         "LightingStrike", "Fx/Materials/ThunderCoil", "Cone", THUNDER,
                                         idle("#ffe81a", 0, 2.5), {"onUseAnimation": "Shoot"}),
    # The rolling stones an element button hands out: a stone cairn.
    "Powers/RockSource": source("RockSource", "PowerSourceClassic", "Rock", 8, "RollingStone",
                                "Fx/Materials/Rock", "RoundedBox", ROCK, idle("#b59a7a", -0.05, 0.8),
                                {"onUseAnimation": "Shoot"}),
}


# ---- reload and stored effects ---------------------------------------------------------------------

def reload_fx(element, colour, end):
    return {"name": f"{element}Reload", "components": [
        particles(startLifetime={"min": 0.3, "max": 0.5}, startSpeed=0.3, startSize={"min": 0.25, "max": 0.45},
                  startColor=colour, maxParticles=80, emission={"enabled": True, "rateOverTime": 60},
                  shape={"enabled": True, "shapeType": "Sphere", "radius": 0.15},
                  colorOverLifetime=fade([1, 1, 1, 1], end), sizeOverLifetime=size_curve(1, 0)),
        ADDITIVE]}


def stored_fx(element, colour, gravity):
    return {"name": f"{element}Stored", "scale": [0.8, 0.8, 0.8], "components": [
        particles(simulationSpace="Local", startLifetime={"min": 0.4, "max": 0.7},
                  startSpeed={"min": 0.4, "max": 1.0}, startSize={"min": 0.2, "max": 0.35}, startColor=colour,
                  gravityModifier=gravity, maxParticles=60, emission={"enabled": True, "rateOverTime": 35},
                  shape={"enabled": True, "shapeType": "Sphere", "radius": 0.45},
                  colorOverLifetime=fade([1, 1, 1, 1], [1, 1, 1, 0]), sizeOverLifetime=size_curve(1, 0.1)),
        ADDITIVE]}


FX = {
    "Fx/WaterReload": reload_fx("Water", "#3d9bff", [0.2, 0.5, 1, 0]),
    "Fx/ThunderReload": reload_fx("Thunder", "#ffe81a", [1, 0.9, 0.2, 0]),
    # The water over the figure shrinks as the water runs out (its scale is 0.8 when full).
    "Fx/WaterStored": stored_fx("Water", "#3d9bff", 0.2),
    "Fx/ThunderStored": stored_fx("Thunder", "#fff36a", 0),
    "Fx/RockReload": reload_fx("Rock", "#d0a070", [0.7, 0.5, 0.3, 0]),
    "Fx/RockStored": stored_fx("Rock", "#d0a070", 0.3),
}


def main():
    for path, data in MATERIALS.items():
        write(path + ".mat.json", data)
    for level in range(3):
        write(f"Powers/FireBreath{level}.prefab.json", fire_breath(level))
        write(f"Powers/WaterJet{level}.prefab.json", water_jet(level))
        write(f"Powers/LightingBall{level}.prefab.json", lighting_ball(level))
        write(f"Powers/LightingStrike{level}.prefab.json", lighting_strike(level))
        write(f"Powers/RollingStone{level}.prefab.json", rolling_stone(level))
    write("Powers/Tornado.prefab.json", TORNADO)
    write("Powers/MetalWall.prefab.json", METAL_WALL)
    write("Powers/Boulder.prefab.json", BOULDER)
    for path, data in list(SOURCES.items()) + list(FX.items()) + list(ROCK_FX.items()):
        write(path + ".prefab.json", data)


if __name__ == "__main__":
    main()
