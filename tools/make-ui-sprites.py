#!/usr/bin/python3
# Draws the interface sprites into Src/Resources/Sprites/ (run from anywhere; needs Debian's
# python3-pil). The skin icons follow the skin table of tools/characters/skins.py. The PNGs are committed with this script; the game only loads the PNGs.
#   /usr/bin/python3 tools/make-ui-sprites.py
import math
import os
import sys

from PIL import Image, ImageDraw

SIZE = 256          # every sprite is SIZE x SIZE pixels, drawn at 4x and scaled down for smooth edges
SS = 4
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "Src", "Resources", "Sprites")


def canvas():
    return Image.new("RGBA", (SIZE * SS, SIZE * SS), (0, 0, 0, 0))


def save(img, name):
    img.resize((SIZE, SIZE), Image.LANCZOS).save(os.path.join(OUT, name + ".png"), optimize=True)


def p(x, y):
    """0..1 coordinates (y down) to drawing pixels."""
    return (x * SIZE * SS, y * SIZE * SS)


def poly(d, pts, fill):
    d.polygon([p(x, y) for x, y in pts], fill=fill)


def circle(d, cx, cy, r, fill=None, outline=None, width=0):
    d.ellipse([p(cx - r, cy - r), p(cx + r, cy + r)], fill=fill, outline=outline, width=int(width * SIZE * SS))


def fire():
    img = canvas()
    d = ImageDraw.Draw(img)
    outer = [(0.50, 0.06), (0.64, 0.28), (0.80, 0.40), (0.84, 0.62), (0.74, 0.84), (0.50, 0.94), (0.26, 0.84),
             (0.16, 0.62), (0.22, 0.42), (0.34, 0.50), (0.36, 0.30)]
    poly(d, outer, (235, 70, 20, 255))
    inner = [(0.52, 0.36), (0.62, 0.56), (0.66, 0.72), (0.50, 0.86), (0.34, 0.72), (0.40, 0.56), (0.46, 0.62)]
    poly(d, inner, (255, 200, 60, 255))
    save(img, "Fire")


def water():
    img = canvas()
    d = ImageDraw.Draw(img)
    poly(d, [(0.50, 0.06), (0.78, 0.52), (0.22, 0.52)], (40, 130, 235, 255))
    circle(d, 0.50, 0.64, 0.29, fill=(40, 130, 235, 255))
    circle(d, 0.40, 0.66, 0.08, fill=(170, 215, 255, 255))
    save(img, "Water")


def rock():
    img = canvas()
    d = ImageDraw.Draw(img)
    poly(d, [(0.22, 0.30), (0.46, 0.12), (0.76, 0.22), (0.90, 0.52), (0.76, 0.86), (0.36, 0.90), (0.12, 0.64)],
         (130, 90, 55, 255))
    poly(d, [(0.46, 0.12), (0.76, 0.22), (0.62, 0.42), (0.36, 0.36)], (170, 125, 80, 255))
    poly(d, [(0.62, 0.42), (0.90, 0.52), (0.76, 0.86), (0.58, 0.66)], (100, 68, 40, 255))
    save(img, "Rock")


def thunder():
    img = canvas()
    d = ImageDraw.Draw(img)
    poly(d, [(0.58, 0.04), (0.22, 0.56), (0.46, 0.56), (0.36, 0.96), (0.80, 0.40), (0.54, 0.40), (0.66, 0.04)],
         (255, 225, 20, 255))
    save(img, "Thunder")


def lock():
    img = canvas()
    d = ImageDraw.Draw(img)
    s = SIZE * SS
    d.arc([p(0.30, 0.12), p(0.70, 0.56)], 180, 360, fill=(235, 235, 240, 255), width=int(0.08 * s))
    d.line([p(0.34, 0.34), p(0.34, 0.46)], fill=(235, 235, 240, 255), width=int(0.08 * s))
    d.line([p(0.66, 0.34), p(0.66, 0.46)], fill=(235, 235, 240, 255), width=int(0.08 * s))
    d.rounded_rectangle([p(0.20, 0.44), p(0.80, 0.90)], radius=int(0.08 * s), fill=(235, 235, 240, 255))
    circle(d, 0.50, 0.62, 0.06, fill=(60, 60, 70, 255))
    poly(d, [(0.47, 0.64), (0.53, 0.64), (0.55, 0.78), (0.45, 0.78)], (60, 60, 70, 255))
    save(img, "Lock")


def round_button():
    # White, so the Image colour tints it.
    img = canvas()
    d = ImageDraw.Draw(img)
    circle(d, 0.5, 0.5, 0.48, fill=(255, 255, 255, 255))
    circle(d, 0.5, 0.5, 0.48, outline=(200, 200, 200, 255), width=0.04)
    save(img, "RoundButton")


def panel():
    img = canvas()
    d = ImageDraw.Draw(img)
    s = SIZE * SS
    d.rounded_rectangle([p(0.02, 0.02), p(0.98, 0.98)], radius=int(0.16 * s), fill=(255, 255, 255, 255))
    save(img, "Panel")


def panel_tall():
    # The tall panels (the skin grid): drawn at their own 9:16 shape, so that their corners stay round
    # instead of stretching into a pill.
    w, h = SIZE, SIZE * 16 // 9
    img = Image.new("RGBA", (w * SS, h * SS), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    m = int(0.02 * w * SS)
    d.rounded_rectangle([m, m, w * SS - m, h * SS - m], radius=int(0.16 * w * SS), fill=(255, 255, 255, 255))
    img.resize((w, h), Image.LANCZOS).save(os.path.join(OUT, "PanelTall.png"), optimize=True)


def joystick_base():
    img = canvas()
    d = ImageDraw.Draw(img)
    circle(d, 0.5, 0.5, 0.47, fill=(255, 255, 255, 60))
    circle(d, 0.5, 0.5, 0.47, outline=(255, 255, 255, 200), width=0.035)
    save(img, "JoystickBase")


def joystick_knob():
    img = canvas()
    d = ImageDraw.Draw(img)
    circle(d, 0.5, 0.5, 0.46, fill=(255, 255, 255, 230))
    circle(d, 0.5, 0.5, 0.30, fill=(225, 225, 235, 255))
    save(img, "JoystickKnob")


def gear():
    img = canvas()
    d = ImageDraw.Draw(img)
    teeth = 8
    pts = []
    for i in range(teeth * 4):
        a = 2 * math.pi * i / (teeth * 4)
        r = 0.44 if (i % 4) in (0, 1) else 0.33
        pts.append((0.5 + r * math.cos(a), 0.5 + r * math.sin(a)))
    poly(d, pts, (255, 255, 255, 255))
    circle(d, 0.5, 0.5, 0.13, fill=(0, 0, 0, 0))
    save(img, "Settings")


def arrow_back():
    img = canvas()
    d = ImageDraw.Draw(img)
    poly(d, [(0.14, 0.50), (0.50, 0.16), (0.50, 0.36), (0.86, 0.36), (0.86, 0.64), (0.50, 0.64), (0.50, 0.84)],
         (255, 255, 255, 255))
    save(img, "Back")


def arrow_up():
    img = canvas()
    d = ImageDraw.Draw(img)
    poly(d, [(0.50, 0.10), (0.86, 0.48), (0.64, 0.48), (0.64, 0.90), (0.36, 0.90), (0.36, 0.48), (0.14, 0.48)],
         (255, 255, 255, 255))
    save(img, "Upgrade")


def heart():
    # White, so the Image colour tints it (full or spent).
    img = canvas()
    d = ImageDraw.Draw(img)
    circle(d, 0.32, 0.36, 0.22, fill=(255, 255, 255, 255))
    circle(d, 0.68, 0.36, 0.22, fill=(255, 255, 255, 255))
    poly(d, [(0.11, 0.44), (0.89, 0.44), (0.50, 0.90)], (255, 255, 255, 255))
    circle(d, 0.30, 0.30, 0.07, fill=(255, 255, 255, 0))
    save(img, "Heart")


def pause():
    img = canvas()
    d = ImageDraw.Draw(img)
    s = SIZE * SS
    d.rounded_rectangle([p(0.24, 0.16), p(0.42, 0.84)], radius=int(0.04 * s), fill=(255, 255, 255, 255))
    d.rounded_rectangle([p(0.58, 0.16), p(0.76, 0.84)], radius=int(0.04 * s), fill=(255, 255, 255, 255))
    save(img, "Pause")


def ring():
    # The ground markers' outline and the pet's ring: white, tinted by the renderer or image colour.
    img = canvas()
    d = ImageDraw.Draw(img)
    circle(d, 0.5, 0.5, 0.46, outline=(255, 255, 255, 255), width=0.07)
    save(img, "Ring")


def disc():
    # The filled ground marker: a solid disc with a brighter rim.
    img = canvas()
    d = ImageDraw.Draw(img)
    circle(d, 0.5, 0.5, 0.47, fill=(255, 255, 255, 255))
    circle(d, 0.5, 0.5, 0.40, fill=(215, 215, 215, 255))
    save(img, "Disc")


# ---- skin icons: the figure's head and shoulders in the skin's colours, with its headwear ----------

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "characters"))
import skins  # noqa: E402


def rgb(c, k=1.0, a=255):
    return tuple(int(max(0, min(1, v * k)) * 255) for v in c) + (a,)


def shaded_circle(d, cx, cy, r, c):
    """A lit ball: a darker rim, the colour, a soft highlight to the upper left."""
    circle(d, cx, cy, r, fill=rgb(c, 0.7))
    circle(d, cx - r * 0.06, cy - r * 0.06, r * 0.9, fill=rgb(c))
    circle(d, cx - r * 0.35, cy - r * 0.38, r * 0.28, fill=rgb([min(1, v * 0.5 + 0.5) for v in c]))


def headwear(d, skin):
    hw, hat, trim = skin["headwear"], rgb(skin.get("hat", [0, 0, 0])), rgb(skin.get("trim", [0, 0, 0]))
    s = SIZE * SS
    if hw is skins.CAP:
        d.pieslice([p(0.29, 0.13), p(0.71, 0.5)], 180, 360, fill=hat)
        d.rounded_rectangle([p(0.44, 0.29), p(0.86, 0.34)], radius=int(0.02 * s), fill=rgb(skin["hat"], 0.8))
        circle(d, 0.5, 0.14, 0.025, fill=trim)
    elif hw is skins.WIZARD:
        poly(d, [(0.5, 0.0), (0.68, 0.27), (0.32, 0.27)], hat)
        d.rounded_rectangle([p(0.33, 0.22), p(0.67, 0.27)], radius=int(0.01 * s), fill=trim)
        d.ellipse([p(0.18, 0.25), p(0.82, 0.32)], fill=rgb(skin["hat"], 0.8))
    elif hw is skins.CROWN:
        poly(d, [(0.33, 0.27), (0.33, 0.12), (0.41, 0.19), (0.5, 0.08), (0.59, 0.19), (0.67, 0.12), (0.67, 0.27)],
             hat)
        circle(d, 0.5, 0.22, 0.03, fill=trim)
    elif hw is skins.CREST:
        d.rounded_rectangle([p(0.46, 0.04), p(0.54, 0.28)], radius=int(0.03 * s), fill=hat)
    elif hw is skins.HEADBAND:
        d.rectangle([p(0.29, 0.3), p(0.71, 0.36)], fill=hat)
        poly(d, [(0.7, 0.31), (0.86, 0.26), (0.84, 0.31), (0.7, 0.35)], hat)
        poly(d, [(0.7, 0.33), (0.88, 0.38), (0.84, 0.41), (0.7, 0.36)], hat)
    elif hw is skins.SPIKES:
        for x, top in [(0.36, 0.1), (0.5, 0.02), (0.64, 0.1), (0.43, 0.06), (0.57, 0.06)]:
            poly(d, [(x - 0.045, 0.26), (x, top), (x + 0.045, 0.26)], hat)
    elif hw is skins.TOPHAT:
        d.rectangle([p(0.37, 0.03), p(0.63, 0.25)], fill=hat)
        d.rectangle([p(0.37, 0.19), p(0.63, 0.24)], fill=trim)
        d.rounded_rectangle([p(0.25, 0.24), p(0.75, 0.29)], radius=int(0.02 * s), fill=hat)


def skin_icon(skin):
    img = canvas()
    d = ImageDraw.Draw(img)
    s = SIZE * SS
    body = skin["body"]
    # Shoulders and chest.
    d.rounded_rectangle([p(0.2, 0.68), p(0.8, 1.04)], radius=int(0.12 * s), fill=rgb(body, 0.72))
    d.rounded_rectangle([p(0.22, 0.69), p(0.78, 1.04)], radius=int(0.11 * s), fill=rgb(body))
    # Head and visor.
    shaded_circle(d, 0.5, 0.46, 0.22, body)
    d.rounded_rectangle([p(0.33, 0.42), p(0.67, 0.53)], radius=int(0.05 * s), fill=rgb(skin["visor"]))
    d.rounded_rectangle([p(0.36, 0.455), p(0.64, 0.49)], radius=int(0.017 * s), fill=rgb(skin["glow"]))
    if skin.get("headwear"):
        headwear(d, skin)
    img.resize((SIZE, SIZE), Image.LANCZOS).save(os.path.join(OUT, "Skins", skin["key"] + ".png"), optimize=True)


def video():
    # The rewarded-video badge: a play sign on a small screen.
    img = canvas()
    d = ImageDraw.Draw(img)
    s = SIZE * SS
    d.rounded_rectangle([p(0.08, 0.20), p(0.92, 0.80)], radius=int(0.12 * s), fill=(255, 255, 255, 255))
    poly(d, [(0.40, 0.32), (0.68, 0.50), (0.40, 0.68)], (230, 60, 60, 255))
    save(img, "Video")


def check():
    # The active mark of an offered bonus.
    img = canvas()
    d = ImageDraw.Draw(img)
    circle(d, 0.5, 0.5, 0.46, fill=(40, 190, 70, 255))
    s = SIZE * SS
    d.line([p(0.26, 0.52), p(0.44, 0.70), p(0.76, 0.32)], fill=(255, 255, 255, 255), width=int(0.11 * s),
           joint="curve")
    save(img, "Check")


def figure(d, cx, cy, k, colour):
    """A small standing figure (head and body) centred on (cx, cy), k its height."""
    circle(d, cx, cy - 0.30 * k, 0.16 * k, fill=colour)
    d.rounded_rectangle([p(cx - 0.20 * k, cy - 0.12 * k), p(cx + 0.20 * k, cy + 0.46 * k)],
                        radius=int(0.10 * k * SIZE * SS), fill=colour)


def bonus_clones():
    img = canvas()
    d = ImageDraw.Draw(img)
    figure(d, 0.24, 0.56, 0.62, (150, 160, 190, 255))
    figure(d, 0.76, 0.56, 0.62, (150, 160, 190, 255))
    figure(d, 0.50, 0.50, 0.80, (255, 255, 255, 255))
    save(img, "BonusClones")


def bonus_pet():
    img = canvas()
    d = ImageDraw.Draw(img)
    body = (240, 150, 60, 255)
    d.ellipse([p(0.18, 0.42), p(0.78, 0.80)], fill=body)
    circle(d, 0.74, 0.38, 0.17, fill=body)
    poly(d, [(0.64, 0.26), (0.68, 0.10), (0.76, 0.24)], body)
    poly(d, [(0.78, 0.24), (0.88, 0.12), (0.88, 0.30)], body)
    for x in (0.26, 0.40, 0.56, 0.68):
        d.rectangle([p(x, 0.72), p(x + 0.07, 0.90)], fill=body)
    poly(d, [(0.20, 0.52), (0.06, 0.36), (0.12, 0.34), (0.24, 0.46)], body)
    circle(d, 0.78, 0.36, 0.03, fill=(40, 30, 20, 255))
    save(img, "BonusPet")


def bonus_tornado():
    img = canvas()
    d = ImageDraw.Draw(img)
    s = SIZE * SS
    for i, (y, half) in enumerate(((0.16, 0.38), (0.32, 0.30), (0.48, 0.22), (0.64, 0.15), (0.80, 0.08))):
        cx = 0.50 + (0.04 if i % 2 else -0.04)
        d.rounded_rectangle([p(cx - half, y), p(cx + half, y + 0.10)], radius=int(0.05 * s),
                            fill=(200, 225, 245, 255))
    save(img, "BonusTornado")


def bonus_elements():
    img = canvas()
    d = ImageDraw.Draw(img)
    for (a0, colour) in ((0, (235, 70, 20, 255)), (90, (40, 130, 235, 255)), (180, (130, 90, 55, 255)),
                         (270, (255, 225, 20, 255))):
        d.pieslice([p(0.06, 0.06), p(0.94, 0.94)], a0, a0 + 90, fill=colour)
    circle(d, 0.5, 0.5, 0.20, fill=(255, 255, 255, 255))
    save(img, "BonusElements")


def bonus_upgrade():
    img = canvas()
    d = ImageDraw.Draw(img)
    pts = []
    for i in range(10):
        a = -math.pi / 2 + math.pi * i / 5
        r = 0.44 if i % 2 == 0 else 0.19
        pts.append((0.5 + r * math.cos(a), 0.54 + r * math.sin(a)))
    poly(d, pts, (255, 200, 40, 255))
    poly(d, [(0.50, 0.30), (0.64, 0.50), (0.56, 0.50), (0.56, 0.70), (0.44, 0.70), (0.44, 0.50), (0.36, 0.50)],
         (255, 255, 255, 255))
    save(img, "BonusUpgrade")


def bonus_metal():
    img = canvas()
    d = ImageDraw.Draw(img)
    poly(d, [(0.50, 0.06), (0.88, 0.20), (0.82, 0.62), (0.50, 0.94), (0.18, 0.62), (0.12, 0.20)],
         (170, 180, 195, 255))
    poly(d, [(0.50, 0.16), (0.78, 0.27), (0.73, 0.58), (0.50, 0.82)], (215, 222, 232, 255))
    poly(d, [(0.50, 0.16), (0.22, 0.27), (0.27, 0.58), (0.50, 0.82)], (130, 140, 158, 255))
    save(img, "BonusMetal")


if __name__ == "__main__":
    os.makedirs(os.path.join(OUT, "Skins"), exist_ok=True)
    for make in (fire, water, rock, thunder, lock, round_button, panel, panel_tall, joystick_base, joystick_knob, gear,
                 arrow_back, arrow_up, heart, pause, ring, disc, video, check, bonus_clones, bonus_pet,
                 bonus_tornado, bonus_elements, bonus_upgrade, bonus_metal):
        make()
    for skin in skins.SKINS:
        skin_icon(skin)
