#!/usr/bin/env python3
"""Writes the level finale's templates under Src/Resources/Finale/ and their materials: the marker
shown over a spot (the element to press), a spot, the numbered end wall and its shattered copy, the
thrown projectile with its explosion, the effects of a successful hop, and the energy wave with one
wave object. The levels that carry a finale (tools/make-levels.py) place them. Run from the
repository root.
"""
import json
import os

OUT = "Src/Resources/Finale"
MATERIALS = OUT + "/Materials"


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


def burst(name, colour, count=40, speed=(3, 7), size=(0.2, 0.45), lifetime=(0.3, 0.6), radius=0.3):
    """A one-shot spray of additive sparks fading from `colour`."""
    r, g, b = (int(colour[i:i + 2], 16) / 255 for i in (1, 3, 5))
    return {"name": name, "components": [
        {"type": "ParticleSystem", "duration": 0.6, "looping": False,
         "startLifetime": {"min": lifetime[0], "max": lifetime[1]},
         "startSpeed": {"min": speed[0], "max": speed[1]}, "startSize": {"min": size[0], "max": size[1]},
         "startColor": colour, "gravityModifier": 0.6, "simulationSpace": "World", "maxParticles": count * 2,
         "emission": {"enabled": True, "rateOverTime": 0, "bursts": [{"time": 0, "count": count}]},
         "shape": {"enabled": True, "shapeType": "Sphere", "radius": radius},
         "colorOverLifetime": {"enabled": True, "keys": [{"time": 0, "color": [1, 1, 1, 1]},
                                                         {"time": 1, "color": [r, g, b, 0]}]},
         "sizeOverLifetime": {"enabled": True, "keys": [{"time": 0, "value": 1}, {"time": 1, "value": 0.2}]}},
        {"type": "ParticleSystemRenderer", "blendMode": "Additive"}]}


def lit(colour, emission=None):
    props = {"_Color": colour, "_HalfLambert": 1}
    if emission:
        props["_Emission"] = emission
    return {"shader": "Lit", "properties": props}


def main():
    write(f"{MATERIALS}/Spot.mat.json", lit("#f4efe2"))
    write(f"{MATERIALS}/SpotRing.mat.json", lit("#3b3326"))
    write(f"{MATERIALS}/Platform.mat.json", lit("#e0c26a"))
    write(f"{MATERIALS}/Causeway.mat.json", lit("#b9b2a4"))
    # The wall's own colour comes from its manager's gradient; white until then.
    write(f"{MATERIALS}/Wall.mat.json", lit("#ffffff"))
    write(f"{MATERIALS}/Projectile.mat.json",
          {"shader": "Unlit", "renderMode": "opaque",
           "properties": {"_Color": [1, 0.95, 0.7, 1], "_Emission": [1, 0.8, 0.3, 1]}})

    # Over a spot: the element's icon on a dark disc, turned to the camera by its PowerUiSpot. The
    # canvas faces the camera with its back (the look-at points +z at it), so the drawing is turned
    # round to read the right way.
    write(f"{OUT}/PowerSpot.prefab.json", {
        "name": "PowerSpot", "scale": [0.012, 0.012, 0.012],
        "components": [{"type": "Canvas", "renderMode": "WorldSpace"},
                       {"type": "RectTransform", "sizeDelta": [120, 120]},
                       {"type": "PowerUiSpot", "_imagePower": {"ref": "Face/Icon"}}],
        "children": [{"name": "Face", "rotation": [0, 180, 0], "children": [
            {"name": "Back", "components": [
                {"type": "RectTransform", "sizeDelta": [120, 120]},
                {"type": "Image", "sprite": "Sprites/RoundButton", "color": "#1d2640e0", "raycastTarget": False}]},
            {"name": "Icon", "components": [
                {"type": "RectTransform", "sizeDelta": [84, 84]},
                {"type": "Image", "raycastTarget": False, "preserveAspect": True}]}]}]})

    # A spot of the row: a pale disc with a dark ring, looks only (the causeway carries the hero).
    write(f"{OUT}/Spot.prefab.json", {
        "name": "Spot", "components": [{"type": "SpotEnd"}],
        "children": [
            {"name": "Ring", "position": [0, 0.02, 0], "scale": [1.9, 0.02, 1.9],
             "components": [{"type": "MeshRenderer", "primitive": "Cylinder",
                             "sharedMaterial": "Finale/Materials/SpotRing", "castShadows": False}]},
            {"name": "Disc", "position": [0, 0.05, 0], "scale": [1.6, 0.03, 1.6],
             "components": [{"type": "MeshRenderer", "primitive": "Cylinder",
                             "sharedMaterial": "Finale/Materials/Spot", "castShadows": False}]}]})

    # The shattered wall: a 3 x 3 grid of bricks, each its own body, centred on the wall.
    pieces = []
    for row in range(3):
        for col in range(3):
            pieces.append({
                "name": f"Piece{row}{col}", "position": [col - 1.0, row - 1.0, 0], "scale": [0.95, 0.95, 0.55],
                "components": [{"type": "Rigidbody", "mass": 3, "angularDrag": 0.5},
                               {"type": "BoxCollider"},
                               {"type": "MeshRenderer", "primitive": "Box",
                                "sharedMaterial": "Finale/Materials/Wall"}]})
    write(f"{OUT}/WallEndPieces.prefab.json", {"name": "WallEndPieces", "children": pieces})

    # A numbered end wall, 3 x 3 x 0.6, standing on the ground at its origin; its label faces the
    # thrower (towards -z).
    write(f"{OUT}/WallEnd.prefab.json", {
        "name": "WallEnd", "tag": "WallEnd",
        "components": [{"type": "BoxCollider", "center": [0, 1.5, 0], "size": [3, 3, 0.6]},
                       {"type": "Wall_End", "ID": 1, "_fracture": {"asset": "Finale/WallEndPieces"}}],
        "children": [
            {"name": "Mesh", "position": [0, 1.5, 0], "scale": [3, 3, 0.6],
             "components": [{"type": "MeshRenderer", "primitive": "Box", "sharedMaterial": "Finale/Materials/Wall"}]},
            {"name": "Label", "position": [0, 1.5, -0.32], "scale": [0.01, 0.01, 0.01],
             "components": [{"type": "Canvas", "renderMode": "WorldSpace"},
                            {"type": "RectTransform", "sizeDelta": [280, 200]}],
             "children": [{"name": "Text", "components": [
                 {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                 {"type": "Text", "text": "X", "fontSize": 150, "alignment": "MiddleCenter",
                  "effect": "Outline", "effectColor": [0, 0, 0, 0.7], "effectDistance": [5, -5]}]}]}]})

    write(f"{OUT}/Explosion.prefab.json", {
        **burst("Explosion", "#ffb43c", count=90, speed=(6, 14), size=(0.4, 0.9), lifetime=(0.4, 0.9), radius=0.6),
        "children": [burst("Flash", "#fff4d0", count=1, speed=(0, 0), size=(5, 5), lifetime=(0.2, 0.2), radius=0.01)]})
    write(f"{OUT}/WaveDeath.prefab.json", burst("WaveDeath", "#b8f0ff", count=70, speed=(4, 10), size=(0.3, 0.7)))
    for element, colour in (("Fire", "#ff5a1e"), ("Water", "#2e7dff"), ("Rock", "#a0602a")):
        write(f"{OUT}/Hop{element}.prefab.json", burst(f"Hop{element}", colour, count=36, speed=(2, 5)))

    # The thrown projectile: a glowing ball with a trail; its trigger meets the walls.
    write(f"{OUT}/EndProjectile.prefab.json", {
        "name": "EndProjectile",
        "components": [{"type": "Rigidbody", "mass": 1, "useGravity": False, "drag": 0, "angularDrag": 0},
                       {"type": "SphereCollider", "isTrigger": True, "radius": 0.6},
                       {"type": "EndProjectile", "ExploFX": {"asset": "Finale/Explosion"}}],
        "children": [
            {"name": "Core", "scale": [0.8, 0.8, 0.8],
             "components": [{"type": "MeshRenderer", "primitive": "Sphere",
                             "sharedMaterial": "Finale/Materials/Projectile", "castShadows": False}]},
            {"name": "Trail", "components": [
                {"type": "ParticleSystem", "duration": 1, "looping": True, "startLifetime": {"min": 0.2, "max": 0.4},
                 "startSpeed": 0.3, "startSize": {"min": 0.5, "max": 0.8}, "startColor": "#ffd070",
                 "simulationSpace": "World", "maxParticles": 120,
                 "emission": {"enabled": True, "rateOverTime": 90},
                 "shape": {"enabled": True, "shapeType": "Sphere", "radius": 0.25},
                 "colorOverLifetime": {"enabled": True, "keys": [{"time": 0, "color": [1, 1, 0.8, 1]},
                                                                 {"time": 1, "color": [1, 0.4, 0, 0]}]},
                 "sizeOverLifetime": {"enabled": True, "keys": [{"time": 0, "value": 1}, {"time": 1, "value": 0.1}]}},
                {"type": "ParticleSystemRenderer", "blendMode": "Additive"}]}]})

    # One wave object: a ring of glowing particles, coloured by its element when spawned.
    write(f"{OUT}/Wave.prefab.json", {
        "name": "Wave", "components": [
            {"type": "ParticleSystem", "duration": 1, "looping": True, "startLifetime": {"min": 0.3, "max": 0.5},
             "startSpeed": 1.5, "startSize": {"min": 0.5, "max": 0.9}, "startColor": "#ffffff",
             "simulationSpace": "Local", "maxParticles": 200,
             "emission": {"enabled": True, "rateOverTime": 120},
             "shape": {"enabled": True, "shapeType": "Sphere", "radius": 1.2},
             "colorOverLifetime": {"enabled": True, "keys": [{"time": 0, "color": [1, 1, 1, 1]},
                                                             {"time": 1, "color": [1, 1, 1, 0]}]},
             "sizeOverLifetime": {"enabled": True, "keys": [{"time": 0, "value": 1}, {"time": 1, "value": 0.3}]}},
            {"type": "ParticleSystemRenderer", "blendMode": "Additive"}]})

    # The energy wave: idle until given elements; a kinematic body with a trigger that the level's
    # layout carries into the walls. The wave objects line up behind the anchor.
    write(f"{OUT}/EnergyWave.prefab.json", {
        "name": "EnergyWave",
        "components": [{"type": "Rigidbody", "isKinematic": True, "useGravity": False},
                       {"type": "BoxCollider", "isTrigger": True, "center": [0, 1.5, 0], "size": [3, 3, 1]},
                       {"type": "EnergyWave", "_wave": {"asset": "Finale/Wave"}, "_posWave": {"ref": "Anchor"},
                        "_fxDeath": {"asset": "Finale/WaveDeath"}}],
        "children": [{"name": "Anchor", "position": [0, 1.5, 0]}]})


if __name__ == "__main__":
    main()
