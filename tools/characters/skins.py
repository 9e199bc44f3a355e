"""The player's skins: one table read by make_characters.py (materials, headwear, the Skin
templates under Src/Resources/Skins/) and by tools/make-ui-sprites.py (their grid icons). Colours are
RGB 0..1. A skin's body colour is multiplied by the element colour in play, so bodies stay light
enough for the element to read."""

# Headwear parts: (name, primitive, material slot, position, scale[, rotation]) in the head bone's
# frame (the skull is a sphere of radius 0.23 centred 0.22 above the bone; the visor faces +z).
# Material slots: "hat" (the skin's hat colour) and "trim" (its second colour). The whole headwear is
# drawn HEADWEAR_SCALE times larger about the skull's centre, so it reads at phone size.
HEADWEAR_SCALE = 1.2
SKULL_CENTRE = 0.22
CAP = [("Crown", "Sphere", "hat", [0, 0.36, -0.01], [0.5, 0.3, 0.5]),
       ("Brim", "RoundedBox", "hat", [0, 0.37, 0.2], [0.36, 0.035, 0.24]),
       ("Button", "Sphere", "trim", [0, 0.51, -0.01], [0.07, 0.05, 0.07])]
WIZARD = [("Brim", "Cylinder", "hat", [0, 0.4, 0], [0.74, 0.025, 0.74]),
          ("Cone", "Cone", "hat", [0, 0.66, -0.03], [0.42, 0.5, 0.42], [-12, 0, 0]),
          ("Band", "Cylinder", "trim", [0, 0.45, 0], [0.43, 0.035, 0.43])]
CROWN = [("Ring", "Cylinder", "hat", [0, 0.46, 0], [0.38, 0.06, 0.38])] + [
    ("Point%d" % i, "Cone", "hat", [round(0.16 * x, 3), 0.57, round(0.16 * z, 3)], [0.09, 0.13, 0.09])
    for i, (x, z) in enumerate([(0, 1), (0.95, 0.31), (0.59, -0.81), (-0.59, -0.81), (-0.95, 0.31)])] + [
    ("Gem", "Sphere", "trim", [0, 0.46, 0.19], [0.07, 0.07, 0.04])]
CREST = [("Plume", "RoundedBox", "hat", [0, 0.5, -0.02], [0.07, 0.18, 0.42]),
         ("Base", "Cylinder", "trim", [0, 0.43, -0.02], [0.12, 0.02, 0.12])]
HEADBAND = [("Band", "Cylinder", "hat", [0, 0.3, 0], [0.49, 0.05, 0.49]),
            ("TailL", "RoundedBox", "hat", [-0.06, 0.26, -0.3], [0.06, 0.05, 0.24], [25, -15, 0]),
            ("TailR", "RoundedBox", "hat", [0.06, 0.24, -0.3], [0.06, 0.05, 0.24], [35, 15, 0])]
SPIKES = [("Spike%d" % i, "Cone", "hat", [round(0.13 * x, 3), 0.48 + 0.06 * abs(h), round(0.13 * z, 3)],
           [0.08, 0.22 + 0.1 * h, 0.08], [round(-25 * z, 1), 0, round(25 * x, 1)])
          for i, (x, z, h) in enumerate([(0, 0, 1), (1, 0, 0), (-1, 0, 0), (0, -1, 0), (0.7, 0.7, 0),
                                         (-0.7, 0.7, 0)])]
TOPHAT = [("Brim", "Cylinder", "hat", [0, 0.42, 0], [0.54, 0.02, 0.54]),
          ("Tube", "Cylinder", "hat", [0, 0.58, 0], [0.34, 0.15, 0.34]),
          ("Band", "Cylinder", "trim", [0, 0.47, 0], [0.35, 0.035, 0.35])]

# key, description, body colour, body emission, visor colour, visor glow, hat colour, trim colour,
# hat glow, headwear. The first skin is the figure's own look (its own materials, no headwear).
SKINS = [
    dict(key="Skin0", description="Classic", body=[0.95, 0.95, 0.95], visor=[0.08, 0.1, 0.16],
         glow=[0.1, 0.6, 0.9], headwear=None),
    dict(key="Skin1", description="Sprinter", body=[1.0, 0.55, 0.5], visor=[0.12, 0.08, 0.05],
         glow=[1.0, 0.75, 0.1], hat=[0.85, 0.12, 0.1], trim=[1.0, 1.0, 1.0], headwear=CAP),
    dict(key="Skin2", description="Wizard", body=[0.7, 0.62, 1.0], visor=[0.1, 0.05, 0.16],
         glow=[0.9, 0.3, 1.0], hat=[0.28, 0.16, 0.62], trim=[1.0, 0.82, 0.2], headwear=WIZARD),
    dict(key="Skin3", description="Royal", body=[1.0, 0.92, 0.6], visor=[0.16, 0.08, 0.04],
         glow=[1.0, 0.35, 0.2], hat=[1.0, 0.78, 0.15], trim=[0.9, 0.1, 0.25], hat_glow=[0.25, 0.18, 0.0],
         headwear=CROWN),
    dict(key="Skin4", description="Knight", body=[0.7, 0.74, 0.8], visor=[0.05, 0.05, 0.06],
         glow=[1.0, 0.15, 0.1], hat=[0.9, 0.12, 0.12], trim=[0.4, 0.42, 0.48], headwear=CREST),
    dict(key="Skin5", description="Ninja", body=[0.42, 0.42, 0.48], visor=[0.04, 0.04, 0.05],
         glow=[0.95, 0.05, 0.1], hat=[0.85, 0.08, 0.12], trim=[0.85, 0.08, 0.12], headwear=HEADBAND),
    dict(key="Skin6", description="Frost", body=[0.6, 0.84, 1.0], body_glow=[0.04, 0.1, 0.16],
         visor=[0.92, 0.97, 1.0], glow=[0.2, 0.5, 0.75], hat=[0.3, 0.8, 1.0], trim=[0.3, 0.8, 1.0],
         hat_glow=[0.1, 0.4, 0.6], headwear=SPIKES),
    dict(key="Skin7", description="Gentleman", body=[0.55, 0.95, 0.6], visor=[0.05, 0.06, 0.05],
         glow=[0.3, 1.0, 0.4], hat=[0.1, 0.1, 0.12], trim=[0.2, 0.75, 0.3], headwear=TOPHAT),
]
