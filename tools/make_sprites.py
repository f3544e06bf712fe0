#!/usr/bin/env python3
"""Writes every sprite of Undead Foundry into assets/sprites/ and the rig into assets/rig/.

Deterministic: no randomness, no clock. Run from anywhere:
    python3 tools/make_sprites.py
It deletes and rewrites assets/sprites/ and assets/rig/undead.json.

Character sprites are authored in one shared "character space": 1 unit = 1/100 world unit,
origin at the feet centre, y up, the walker faces +x. Each sprite is the part of that space
inside its slot box (see RIG below); its viewBox is the box size in those units, so a sprite
drawn at its slot's size in world units lines up with its neighbours.
"""
import json
import math
import os
import sys
import shutil

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SPRITES = os.path.join(ROOT, "assets", "sprites")
RIG_FILE = os.path.join(ROOT, "assets", "rig", "undead.json")

OL = "#2a1d30"          # outline, everywhere
SKIN = "#f3f0ea"        # tintable skin (near white)
SKIN_SH = "#d6d1c8"     # tintable skin shade
BONE = "#eee6d0"
BONE_SH = "#cbbf9f"
GHOUL = "#c9bed6"       # ghoul family skin (not tinted by the look table)
GHOUL_SH = "#a596b6"
GLOW = "#8dff5a"

written = []


def n(v):
    """Compact number formatting."""
    v = round(v, 1)
    if v == int(v):
        return str(int(v))
    return ("%.1f" % v).rstrip("0")


def write(rel, svg):
    path = os.path.join(SPRITES, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(svg)
    written.append(rel)


def doc(w, h, body):
    return ('<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 %s %s" width="%s" height="%s">%s</svg>\n'
            % (n(w), n(h), n(w), n(h), body))


def st(fill, stroke=OL, sw=4, extra=""):
    s = 'fill="%s"' % fill
    if stroke:
        s += ' stroke="%s" stroke-width="%s" stroke-linejoin="round" stroke-linecap="round"' % (stroke, n(sw))
    return s + extra


# ---------------------------------------------------------------- primitives (any frame)
def path(d, fill, stroke=OL, sw=4):
    return '<path d="%s" %s/>' % (d, st(fill, stroke, sw))


def circle(x, y, r, fill, stroke=OL, sw=4):
    return '<circle cx="%s" cy="%s" r="%s" %s/>' % (n(x), n(y), n(r), st(fill, stroke, sw))


def ellipse(x, y, rx, ry, fill, stroke=OL, sw=4):
    return '<ellipse cx="%s" cy="%s" rx="%s" ry="%s" %s/>' % (n(x), n(y), n(rx), n(ry), st(fill, stroke, sw))


def rect(x, y, w, h, rx, fill, stroke=OL, sw=4):
    return '<rect x="%s" y="%s" width="%s" height="%s" rx="%s" %s/>' % (
        n(x), n(y), n(w), n(h), n(rx), st(fill, stroke, sw))


def poly(pts, fill, stroke=OL, sw=4):
    return '<polygon points="%s" %s/>' % (" ".join("%s,%s" % (n(x), n(y)) for x, y in pts), st(fill, stroke, sw))


def line(pts, color=OL, sw=4):
    return '<polyline points="%s" fill="none" stroke="%s" stroke-width="%s" stroke-linecap="round" stroke-linejoin="round"/>' % (
        " ".join("%s,%s" % (n(x), n(y)) for x, y in pts), color, n(sw))


def capsule(x1, y1, x2, y2, r, fill, stroke=OL, sw=4):
    """Rounded bar between two points."""
    dx, dy = x2 - x1, y2 - y1
    ln = math.hypot(dx, dy) or 1.0
    px, py = -dy / ln * r, dx / ln * r
    d = "M%s %sL%s %sA%s %s 0 0 1 %s %sL%s %sA%s %s 0 0 1 %s %sZ" % (
        n(x1 + px), n(y1 + py), n(x2 + px), n(y2 + py), n(r), n(r), n(x2 - px), n(y2 - py),
        n(x1 - px), n(y1 - py), n(r), n(r), n(x1 + px), n(y1 + py))
    return path(d, fill, stroke, sw)


def bone(x1, y1, x2, y2, r, fill=BONE):
    return (capsule(x1, y1, x2, y2, r, fill) + circle(x1, y1, r * 1.45, fill) + circle(x2, y2, r * 1.45, fill)
            + capsule(x1, y1, x2, y2, r - 2, fill, None))


def lingrad(gid, c1, c2, vertical=True, o1=1, o2=1):
    # percentages: the game's rasteriser reads bare 0/1 as user units here
    x2, y2 = ("0%", "100%") if vertical else ("100%", "0%")
    return ('<linearGradient id="%s" x1="0%%" y1="0%%" x2="%s" y2="%s"><stop offset="0" stop-color="%s" stop-opacity="%s"/>'
            '<stop offset="1" stop-color="%s" stop-opacity="%s"/></linearGradient>' % (gid, x2, y2, c1, n(o1), c2, n(o2)))


# ---------------------------------------------------------------- rig
# Slot boxes in character space (centre x, centre y, width, height), y up, 1/100 world unit.
BODY_PARTS = [
    ("torso", (0, 128, 64, 72)),
    ("pelvis", (0, 88, 54, 30)),
    ("upper_arm_back", (-29, 136, 30, 46)),
    ("forearm_back", (-30, 107, 28, 36)),
    ("hand_back", (-29, 82, 28, 26)),
    ("upper_arm_front", (29, 136, 30, 46)),
    ("forearm_front", (30, 107, 28, 36)),
    ("hand_front", (31, 82, 28, 26)),
    ("thigh_back", (-11, 59, 28, 46)),
    ("shin_back", (-3, 22, 44, 44)),
    ("thigh_front", (11, 59, 28, 46)),
    ("shin_front", (19, 22, 44, 44)),
]
BODY_PIVOT = {  # pivot (joint) of each part, its parent part
    "torso": ((0, 96), None), "pelvis": ((0, 88), None),
    "upper_arm_back": ((-28, 152), "torso"), "forearm_back": ((-30, 120), "upper_arm_back"),
    "hand_back": ((-30, 93), "forearm_back"),
    "upper_arm_front": ((28, 152), "torso"), "forearm_front": ((30, 120), "upper_arm_front"),
    "hand_front": ((30, 93), "forearm_front"),
    "thigh_back": ((-11, 78), "pelvis"), "shin_back": ((-11, 40), "thigh_back"),
    "thigh_front": ((11, 78), "pelvis"), "shin_front": ((11, 40), "thigh_front"),
}
HEAD_BOX = (4, 207, 104, 106)  # holds the tallest tuft and the widest hood whole
FACE_SLOTS = {
    "ears": (4, 212, 136, 84),
    "head": HEAD_BOX,
    "eyes": (12, 204, 64, 32),
    "eyebrows": (12, 224, 64, 16),
    "mouth": (12, 176, 48, 24),
    "hair": (4, 234, 100, 44),
    "beard": (12, 168, 64, 40),
}
ARMOUR = [  # name, box, part it follows
    ("chest", (0, 130, 70, 72), "torso"),
    ("belt", (0, 98, 62, 18), "pelvis"),
    ("pauldron_back", (-29, 150, 44, 40), "upper_arm_back"),
    ("pauldron_front", (29, 150, 44, 40), "upper_arm_front"),
    ("bracer_back", (-30, 106, 28, 28), "forearm_back"),
    ("bracer_front", (30, 106, 28, 28), "forearm_front"),
    ("gorget", (2, 163, 58, 20), "torso"),
    ("cuisse_back", (-11, 62, 32, 34), "thigh_back"),
    ("cuisse_front", (11, 62, 32, 34), "thigh_front"),
    ("tasset", (0, 80, 62, 30), "pelvis"),
    ("greave_back", (-3, 20, 48, 40), "shin_back"),
    ("greave_front", (19, 20, 48, 40), "shin_front"),
]
HELMET_BOX = (4, 226, 108, 76)
WEAPON_BOX = (52, 112, 120, 150)
GRIP = (31, 82)
LOAD_BOX = (-36, 182, 64, 68)

# Back-to-front draw order.
DRAW_ORDER = [
    "upper_arm_back", "armour:pauldron_back", "forearm_back", "armour:bracer_back", "hand_back",
    "thigh_back", "armour:cuisse_back", "shin_back", "armour:greave_back",
    "thigh_front", "armour:cuisse_front", "shin_front", "armour:greave_front",
    "pelvis", "torso", "armour:chest", "armour:tasset", "armour:belt", "armour:gorget",
    "load", "ears", "head", "eyes", "eyebrows", "mouth", "beard", "hair", "helmet",
    "upper_arm_front", "armour:pauldron_front", "forearm_front", "armour:bracer_front", "weapon", "hand_front",
]


def part_svg(box, body):
    """Wrap character-space drawing into a sprite for the given slot box."""
    cx, cy, w, h = box
    return doc(w, h, '<g transform="matrix(1 0 0 -1 %s %s)">%s</g>' % (n(w / 2 - cx), n(cy + h / 2), body))


# ---------------------------------------------------------------- body sheets
JOINT = {
    "back": {"sh": (-28, 152), "el": (-30, 120), "wr": (-30, 93), "hip": (-11, 78), "kn": (-11, 40), "an": (-11, 10)},
    "front": {"sh": (28, 152), "el": (30, 120), "wr": (30, 93), "hip": (11, 78), "kn": (11, 40), "an": (11, 10)},
}


def torso_d(wt, wb, yt=160, yb=98):
    return ("M%s %sQ0 %s %s %sQ%s %s %s %sL%s %sQ%s %s %s %sL%s %sQ%s %s %s %sZ" % (
        n(-wt), n(yt - 8), n(yt + 5), n(wt), n(yt - 8), n(wt + 2), n(yt - 30), n(wb), n(yb + 8),
        n(wb - 6), n(yb), n(0), n(yb - 3), n(-wb + 6), n(yb), n(-wb), n(yb + 8), n(-wt - 2), n(yt - 30),
        n(-wt), n(yt - 8)))


def torn_hem(x0, x1, y, depth=6, teeth=5):
    pts = []
    for i in range(teeth * 2 + 1):
        x = x0 + (x1 - x0) * i / (teeth * 2)
        pts.append((x, y - (depth if i % 2 else 0) - (i % 3)))
    return pts


def body_sheet(style):
    """Returns the 12 part drawings of one body sheet, in BODY_PARTS order."""
    skin, shade = style["skin"], style["shade"]
    shirt, pants = style.get("shirt"), style.get("pants")
    skel = style.get("skeleton", False)
    wt, wb = style.get("wt", 25), style.get("wb", 21)
    parts = []
    # 0 torso
    if skel:
        t = (capsule(0, 98, 0, 150, 4.5, BONE if skin == BONE else skin)
             + path(torso_d(22, 17, 160, 122), skin) + "".join(line([(-14, y), (14, y)], OL, 3.5) for y in (150, 141, 132)))
        if style.get("cloak"):
            t = poly([(-wt, 162), (wt - 4, 162), (wt - 10, 140), (-wt + 2, 112), (-wt - 2, 150)], style["cloak"]) + t
        parts.append(t)
    else:
        t = path(torso_d(wt, wb), skin)
        if shirt:
            hem = torn_hem(wb + 2, -wb - 2, 110)
            t += path("M%s 152Q0 165 %s 152L%s %s" % (n(-wt), n(wt), n(wt - 1), n(118)) +
                      "".join("L%s %s" % (n(x), n(y)) for x, y in hem) + "L%s 118Z" % n(-wt + 1), shirt)
            t += poly([(6, 134), (12, 128), (8, 122), (14, 116)], shade, OL, 2.5)  # rip
        else:
            t += line([(-10, 140), (-2, 136)], shade, 3) + line([(4, 128), (12, 124)], shade, 3)
            t += line([(-6, 116), (6, 116)], shade, 3)
        if style.get("ribs"):
            t += ellipse(-6, 132, 11, 14, "#5a3d4f", OL, 3) + "".join(line([(-14, y), (2, y)], BONE, 3) for y in (138, 131, 124))
        if style.get("robe"):
            t += line([(0, 158), (0, 100)], style["trim"], 5)
        parts.append(t)
    # 1 pelvis
    if skel:
        parts.append(path("M-18 98Q0 108 18 98L20 84Q8 78 0 86Q-8 78 -20 84Z", skin))
    else:
        c = pants or skin
        p = path("M-23 100L23 100L24 80Q12 74 0 80Q-12 74 -24 80Z", c)
        if style.get("robe"):
            p = path("M-24 100L24 100L26 76L-26 76Z", style["robe"]) + line([(0, 100), (0, 76)], style["trim"], 5)
        parts.append(p)
    # arms
    for side in ("back", "front"):
        j = JOINT[side]
        sk = shade if side == "back" else skin
        if skel:
            parts.append(bone(*j["sh"], *j["el"], 4, sk))
            parts.append(bone(*j["el"], *j["wr"], 3.6, sk))
            hx, hy = j["wr"][0] + 1, j["wr"][1] - 8
            parts.append(line([(hx - 5, hy + 4), (hx - 6, hy - 5)], OL, 7) + line([(hx - 5, hy + 4), (hx - 6, hy - 5)], sk, 3)
                         + line([(hx, hy + 4), (hx + 1, hy - 6)], OL, 7) + line([(hx, hy + 4), (hx + 1, hy - 6)], sk, 3)
                         + line([(hx + 5, hy + 4), (hx + 7, hy - 4)], OL, 7) + line([(hx + 5, hy + 4), (hx + 7, hy - 4)], sk, 3)
                         + circle(j["wr"][0], j["wr"][1] - 2, 5.5, sk))
        else:
            arm = capsule(*j["sh"], *j["el"], 9, sk)
            sleeve = style.get("sleeve")
            if sleeve and shirt:
                arm += capsule(j["sh"][0], j["sh"][1], j["el"][0], j["el"][1] + 12, 10, sleeve if side == "front" else style.get("sleeve_b", sleeve))
            elif style.get("robe"):
                arm += capsule(*j["sh"], *j["el"], 10.5, style["robe"] if side == "front" else style["robe_b"])
            parts.append(arm)
            fore = capsule(*j["el"], *j["wr"], 8, sk)
            if style.get("robe"):
                fore = path("M%s %sL%s %sL%s %sL%s %sZ" % (n(j["el"][0] - 10), n(j["el"][1] + 4), n(j["el"][0] + 10), n(j["el"][1] + 4),
                                                         n(j["wr"][0] + 12), n(j["wr"][1] + 2), n(j["wr"][0] - 11), n(j["wr"][1] + 2)),
                            style["robe"] if side == "front" else style["robe_b"])
            parts.append(fore)
            hx, hy = j["wr"][0] + 1, j["wr"][1] - 9
            parts.append(ellipse(hx + 4, hy - 1, 4, 4.5, sk) + ellipse(hx, hy, 9.5, 8.5, sk) + line([(hx - 3, hy - 5), (hx - 3, hy - 1)], OL, 2.5))
    # legs
    for side in ("back", "front"):
        j = JOINT[side]
        sk = shade if side == "back" else skin
        hip, kn, an = j["hip"], j["kn"], j["an"]
        if skel:
            parts.append(bone(*hip, *kn, 4.5, sk))
            parts.append(bone(*kn, an[0], an[1] + 2, 4, sk) + path("M%s %sL%s %sQ%s %s %s %sL%s %sZ" % (
                n(an[0] - 7), n(an[1] + 2), n(an[0] + 6), n(an[1] + 4), n(an[0] + 22), n(an[1] - 1), n(an[0] + 20), n(an[1] - 6),
                n(an[0] - 8), n(an[1] - 6)), sk))
        else:
            c = pants or sk
            if pants and side == "back":
                c = style.get("pants_b", pants)
            if style.get("robe"):
                c = style["robe"] if side == "front" else style["robe_b"]
            parts.append(capsule(*hip, *kn, 10.5, c))
            shin = capsule(kn[0], kn[1], an[0], an[1] + 2, 8.5, sk)
            if pants and style.get("long_pants", True):
                shin += path("M%s %sL%s %sL%s %sL%s %sL%s %sZ" % (n(kn[0] - 10), n(kn[1] + 4), n(kn[0] + 10), n(kn[1] + 4),
                                                               n(kn[0] + 9), n(kn[1] - 14), n(kn[0]), n(kn[1] - 10), n(kn[0] - 9), n(kn[1] - 15)), c)
            foot = style.get("boot") or sk
            shin += path("M%s %sL%s %sQ%s %s %s %sL%s %sZ" % (n(an[0] - 9), n(an[1] + 4), n(an[0] + 7), n(an[1] + 5), n(an[0] + 22),
                                                         n(an[1] + 2), n(an[0] + 21), n(an[1] - 7), n(an[0] - 9), n(an[1] - 7)), foot)
            parts.append(shin)
    return parts


LIGHT_CLOTH = "#b8b5bf"
LIGHT_CLOTH_B = "#9d99a6"
BODY_STYLES = {
    # folder 4: the named fabricator types 1 to 5 (veteran, archer, shield, mage, captain) and two spares
    (4, 0): dict(skin=SKIN, shade=SKIN_SH, shirt=LIGHT_CLOTH, sleeve=LIGHT_CLOTH, sleeve_b=LIGHT_CLOTH_B, pants="#8f8a99", pants_b="#77728a", boot="#6b6470"),
    (4, 1): dict(skin=BONE, shade=BONE_SH, skeleton=True),
    (4, 2): dict(skin=SKIN, shade=SKIN_SH, shirt="#cfcad4", pants="#a39fae", ribs=True),
    (4, 3): dict(skin=SKIN, shade=SKIN_SH, pants="#a8a3b3", pants_b="#8d889c", long_pants=False),
    (4, 4): dict(skin="#dfe5d8", shade="#bcc4b2", shirt="#4f8a3c", sleeve="#3f7030", sleeve_b="#335c27", pants="#6b4a33", pants_b="#573b28", boot="#4a3424"),
    (4, 5): dict(skin=SKIN, shade=SKIN_SH, shirt="#d9d6cf", sleeve="#c4c0b8", sleeve_b="#aaa69d", pants="#9f9a90", pants_b="#85807a", boot="#6e6a66", wt=27, wb=24),
    (4, 6): dict(skin="#e6dcef", shade="#c2b4cf", robe="#6c3fa0", robe_b="#54307e", trim="#e0b44c", pants="#6c3fa0"),
    # folder 5: classic walkers, tinted green/blue by the look table
    (5, 0): dict(skin=SKIN, shade=SKIN_SH, shirt=LIGHT_CLOTH, pants="#9894a2", pants_b="#7f7a8c", wb=24),
    (5, 1): dict(skin=SKIN, shade=SKIN_SH, shirt="#c9c6cc", sleeve="#c9c6cc", sleeve_b="#a9a5ad", pants="#8c8896", pants_b="#747082", ribs=True, long_pants=False),
    # folder 2: ghouls (own skin colour, not tinted)
    (2, 0): dict(skin=GHOUL, shade=GHOUL_SH, pants="#8b4a2b", pants_b="#6f3a22", long_pants=False, wt=23, wb=19),
    (2, 1): dict(skin=GHOUL, shade=GHOUL_SH, pants="#8b4a2b", pants_b="#6f3a22", long_pants=False, wt=24, wb=20),
    (2, 2): dict(skin=GHOUL, shade=GHOUL_SH, shirt="#5d7a3a", pants="#4b3a5c", pants_b="#3b2d49", ribs=True, long_pants=False),
    (2, 3): dict(skin=GHOUL, shade=GHOUL_SH, shirt="#8c3a2e", sleeve="#8c3a2e", sleeve_b="#6d2c23", pants="#3f4a2c", pants_b="#323b22", wt=27, wb=24),
    # folder 1: skeletons
    (1, 0): dict(skin=BONE, shade=BONE_SH, skeleton=True),
    (1, 1): dict(skin=BONE, shade=BONE_SH, skeleton=True, cloak="#4a2a63"),
}


# ---------------------------------------------------------------- heads
def head_outline(shape):
    if shape == "round":
        return "M-34 196Q-36 238 4 240Q46 238 44 196Q44 162 8 160Q-34 160 -34 196Z"
    if shape == "square":
        return "M-32 236L40 238Q46 238 46 230L46 170Q46 160 36 160L-22 160Q-34 160 -34 172L-36 228Q-36 236 -32 236Z"
    if shape == "tall":
        return "M-30 200Q-32 244 6 244Q42 244 40 200Q40 160 6 158Q-30 160 -30 200Z"
    if shape == "lumpy":
        return "M-34 194Q-40 222 -22 234Q-14 246 2 238Q18 248 32 234Q48 224 44 196Q46 166 14 160Q-30 156 -34 194Z"
    if shape == "skull":
        return "M-32 204Q-32 242 6 242Q44 242 42 204Q42 186 32 180L30 164Q12 156 -6 164L-10 178Q-32 184 -32 204Z"
    if shape == "wide":
        return "M-40 198Q-40 232 4 234Q50 232 48 198Q46 162 6 162Q-38 162 -40 198Z"
    raise ValueError(shape)


def head(style):
    skin, shade = style["skin"], style["shade"]
    shape = style["shape"]
    g = ""
    if style.get("hood"):  # hood behind the head
        g += path("M-44 180Q-48 250 6 252Q54 250 50 180L40 156L-32 156Z", style["hood"])
    g += path(head_outline(shape), skin)
    # cheek shade
    g += path("M-26 190Q-24 168 -4 164Q-18 172 -18 192Z", shade, None)
    if shape == "skull":
        g += path("M-2 186L4 196L10 186Z", OL, OL, 2)  # nose hole
        g += line([(-2, 166), (-2, 176)], shade, 2.5) + line([(10, 164), (10, 175)], shade, 2.5) + line([(22, 166), (22, 176)], shade, 2.5)
    else:
        g += path("M8 196Q14 186 18 192", "none", OL, 3)  # nose
    for d in style.get("details", ()):
        if d == "stitch":
            g += line([(-20, 226), (-2, 232), (16, 230)], OL, 3) + "".join(line([(x, y - 4), (x + 1, y + 4)], OL, 2.5) for x, y in ((-16, 227), (-8, 230), (0, 232), (8, 231)))
        elif d == "scar":
            g += line([(28, 224), (36, 204)], "#b94a4a", 3) + line([(28, 216), (35, 218)], OL, 2) + line([(30, 210), (37, 211)], OL, 2)
        elif d == "brain":
            g += path("M-26 220Q-30 244 -6 240Q-2 232 -10 224Q-18 214 -26 220Z", "#e58aa8") + line([(-22, 226), (-16, 232)], "#a64b6c", 2.5)
        elif d == "tuft":
            g += path("M-6 236L-2 254L6 238L14 252L16 236Z", style.get("tuft", "#9a9a9a"))
        elif d == "bandage":
            g += path("M-34 212L44 222L44 212L-34 202Z", "#e9e4d6", OL, 3) + path("M-30 178L42 188L42 180L-32 172Z", "#e9e4d6", OL, 3)
        elif d == "bandana":
            g += path("M-32 218Q4 236 44 222L42 238Q4 252 -30 236Z", style.get("bandana", "#c9c5c0")) + poly([(-32, 226), (-46, 234), (-44, 216)], style.get("bandana", "#c9c5c0"))
        elif d == "crack":
            g += line([(-4, 240), (2, 228), (-4, 220), (2, 212)], OL, 2.5)
        elif d == "bolt":
            g += rect(-40, 176, 8, 10, 2, "#8d949c", OL, 3)
        elif d == "hoodfront":
            g += path("M-36 190Q-30 246 6 246Q44 246 46 190Q40 240 6 238Q-28 238 -36 190Z", style["hood"])
        elif d == "mohawk":
            g += path("M-16 236L-12 254L-4 240L2 258L10 240L18 254L20 236Z", style.get("tuft", "#7a3a8c"))
    if style.get("mouth"):
        g += mouth_draw(style["mouth"])
    return g


HEAD_STYLES = {
    (4, 0): dict(shape="round", skin=SKIN, shade=SKIN_SH, details=("stitch",), mouth="line"),
    (4, 1): dict(shape="tall", skin=SKIN, shade=SKIN_SH, details=("brain",), mouth="grin"),
    (4, 2): dict(shape="skull", skin=BONE, shade=BONE_SH, details=("bandana", "crack"), bandana="#d9d4cf", mouth="teeth"),
    (4, 3): dict(shape="tall", skin="#e6dcef", shade="#c2b4cf", hood="#6c3fa0", details=("hoodfront",), mouth="frown"),
    (4, 4): dict(shape="square", skin=SKIN, shade=SKIN_SH, details=("stitch", "bolt"), mouth="grit"),
    (4, 5): dict(shape="round", skin="#dfe5d8", shade="#bcc4b2", hood="#4f8a3c", details=("hoodfront",), mouth="grin"),
    (4, 6): dict(shape="lumpy", skin=SKIN, shade=SKIN_SH, details=("crack",), mouth="line"),
    (4, 7): dict(shape="wide", skin=SKIN, shade=SKIN_SH, details=("scar", "tuft"), tuft="#a9a9a9", mouth="moustache"),
    (5, 0): dict(shape="lumpy", skin=SKIN, shade=SKIN_SH, details=("brain",)),
    (5, 1): dict(shape="round", skin=SKIN, shade=SKIN_SH, details=("stitch", "tuft"), tuft="#8a8a8a"),
    (2, 0): dict(shape="tall", skin=GHOUL, shade=GHOUL_SH, details=("crack",)),
    (2, 1): dict(shape="lumpy", skin=GHOUL, shade=GHOUL_SH, details=("mohawk",), tuft="#5aa83c"),
    (2, 2): dict(shape="wide", skin=GHOUL, shade=GHOUL_SH, details=("bandage",)),
    (2, 3): dict(shape="square", skin=GHOUL, shade=GHOUL_SH, details=("brain", "bolt")),
    (1, 0): dict(shape="skull", skin=BONE, shade=BONE_SH, details=()),
    (1, 1): dict(shape="skull", skin=BONE, shade=BONE_SH, details=("crack",)),
}


# ---------------------------------------------------------------- faces
EL, ER = (-2, 204), (26, 204)   # eye centres in character space


def eyes(style):
    kind = style
    g = ""
    if kind in ("round", "sleepy", "angry", "mismatch", "cross"):
        rl, rr = (9, 10) if kind != "mismatch" else (7, 12)
        g += circle(EL[0], EL[1], rl, "#ffffff") + circle(ER[0], ER[1], rr, "#fffbe0")
        if kind == "cross":
            g += line([(EL[0] - 5, EL[1] - 5), (EL[0] + 5, EL[1] + 5)], OL, 3.5) + line([(EL[0] - 5, EL[1] + 5), (EL[0] + 5, EL[1] - 5)], OL, 3.5)
        else:
            g += circle(EL[0] + 2, EL[1] - 1, 3.5, OL, None)
        g += circle(ER[0] + 2, ER[1] - 1, 4 if kind != "mismatch" else 2.5, OL, None)
        if kind == "sleepy":
            for (x, y), r in ((EL, 9), (ER, 10)):
                g += path("M%s %sA%s %s 0 0 0 %s %sZ" % (n(x - r), n(y), n(r), n(r), n(x + r), n(y)), "#bdb6c4", OL, 3)
        if kind == "angry":
            g += poly([(EL[0] - 11, EL[1] + 12), (EL[0] + 11, EL[1] + 4), (EL[0] + 11, EL[1] + 12)], OL, OL, 2)
            g += poly([(ER[0] - 11, ER[1] + 4), (ER[0] + 12, ER[1] + 13), (ER[0] - 11, ER[1] + 13)], OL, OL, 2)
    elif kind.startswith("glow") or kind.startswith("socket"):
        col = {"glow": GLOW, "glow_red": "#ff4d3d", "glow_purple": "#c77dff", "glow_blue": "#9fe8ff", "glow_yellow": "#ffd84a",
               "socket": GLOW, "socket_red": "#ff4d3d", "socket_purple": "#c77dff", "socket_blue": "#bff4ff"}[kind]
        big = kind.startswith("socket")
        for (x, y) in (EL, ER):
            if big:
                g += path("M%s %sQ%s %s %s %sQ%s %s %s %sZ" % (n(x - 12), n(y + 4), n(x), n(y + 16), n(x + 12), n(y + 2), n(x + 4), n(y - 14), n(x - 12), n(y + 4)), "#1a1020", OL, 3)
                g += circle(x + 1, y, 4.5, col, None) + circle(x, y + 1, 1.8, "#ffffff", None)
            else:
                g += ellipse(x, y, 8, 9, "#1a1020", OL, 3) + circle(x + 1, y, 5, col, None) + circle(x, y + 2, 1.8, "#ffffff", None)
    elif kind == "patch":
        g += circle(ER[0], ER[1], 10, "#ffffff") + circle(ER[0] + 2, ER[1] - 1, 4, OL, None)
        g += line([(-20, 216), (40, 222)], OL, 3) + ellipse(EL[0], EL[1], 10, 9, "#3a2d40")
    elif kind == "spiral":
        for (x, y) in (EL, ER):
            g += circle(x, y, 10, "#f4f1c9") + path("M%s %sA3 3 0 1 1 %s %sA5 5 0 1 1 %s %s" % (n(x), n(y), n(x + 1), n(y + 4), n(x - 5), n(y - 2)), "none", OL, 2.5)
    return g


EYE_STYLES = {
    (3, 0): "round", (3, 1): "socket_red", (3, 2): "glow_purple", (3, 3): "patch", (3, 4): "angry",
    (4, 0): "glow", (4, 1): "sleepy", (4, 2): "mismatch", (4, 3): "glow_yellow", (4, 4): "spiral", (4, 5): "cross", (4, 6): "glow_red",
    (0, 0): "socket", (0, 1): "socket_red", (0, 2): "socket_purple", (0, 3): "socket_blue",
}


def mouth_draw(kind):
    cx, cy = 12, 176
    g = ""
    if kind == "grin":
        g += path("M-6 182Q12 168 30 182Q12 178 -6 182Z", "#3a1d2c", OL, 3) + poly([(4, 178), (8, 178), (6, 174)], "#ffffff", None)
    elif kind == "moan":
        g += ellipse(cx, cy, 9, 9, "#3a1d2c", OL, 3.5) + rect(cx - 5, cy + 3, 5, 5, 1, "#ffffff", OL, 1.5)
    elif kind == "line":
        g += line([(-4, 178), (4, 175), (12, 177), (20, 174), (28, 177)], OL, 3.5) + "".join(line([(x, 170), (x, 182)], OL, 2) for x in (2, 10, 18))
    elif kind == "frown":
        g += path("M-2 172Q12 186 28 172", "none", OL, 4) + poly([(6, 178), (11, 179), (8, 173)], "#ffffff", OL, 1.5)
    elif kind == "tongue":
        g += path("M-4 180Q12 172 28 180Q12 186 -4 180Z", "#3a1d2c", OL, 3) + path("M8 178Q10 164 18 166Q22 172 18 178Z", "#e2708f", OL, 2.5)
    elif kind == "grit":
        g += rect(-4, 170, 32, 12, 4, "#f6f1dc", OL, 3) + line([(-4, 176), (28, 176)], OL, 2) + "".join(line([(x, 170), (x, 182)], OL, 2) for x in (4, 12, 20))
    elif kind == "teeth":
        g += rect(-6, 168, 36, 14, 3, "#f3ecd6", OL, 3) + "".join(line([(x, 168), (x, 182)], OL, 2) for x in (0, 6, 12, 18, 24))
    elif kind == "jaw":
        g += path("M-8 182L32 182L30 168Q12 162 -6 168Z", "#1a1020", OL, 3) + "".join(rect(x, 176, 5, 6, 1, "#f3ecd6", OL, 1.5) for x in (-3, 5, 13, 21)) + \
            "".join(rect(x, 167, 5, 5, 1, "#f3ecd6", OL, 1.5) for x in (1, 9, 17))
    elif kind == "moustache":
        g += line([(2, 172), (22, 172)], OL, 3.5) + path("M-6 180Q4 190 12 182Q20 190 30 180Q24 178 12 180Q0 178 -6 180Z", "#a9a9a9", OL, 2.5)
    return g


MOUTH_STYLES = {(2, 0): "grin", (2, 1): "moan", (2, 2): "line", (2, 3): "frown", (2, 4): "tongue",
                (0, 0): "teeth", (0, 1): "jaw"}


def ears(kind):
    g = ""
    if kind in ("pointy", "torn", "bat", "droop"):
        for side in (-1, 1):
            bx = 4 + side * 38
            if kind == "pointy":
                pts = [(bx, 212), (bx + side * 26, 236), (bx, 196)]
            elif kind == "torn":
                pts = [(bx, 214), (bx + side * 14, 220), (bx + side * 18, 208), (bx + side * 12, 198), (bx, 194)]
            elif kind == "bat":
                pts = [(bx, 218), (bx + side * 20, 250), (bx + side * 18, 222), (bx + side * 24, 210), (bx, 196)]
            else:
                pts = [(bx, 212), (bx + side * 24, 198), (bx + side * 22, 188), (bx, 196)]
            g += poly(pts, GHOUL) + poly([(bx, 208), ((pts[1][0] + bx) / 2, (pts[1][1] + 206) / 2), (bx, 200)], GHOUL_SH, None)
            if kind == "droop":
                g += circle(bx + side * 20, 186, 4, "none", "#c0612b", 2.5)
    else:  # horns, for skulls
        col = {"horns": "#e9dfc3", "ram": "#b9a27e", "long": "#3e2f4a", "crown": "#e9dfc3"}[kind]
        for side in (-1, 1):
            bx = 4 + side * 26
            if kind == "horns":
                g += path("M%s 226Q%s 244 %s 252Q%s 238 %s 230Z" % (n(bx - side * 6), n(bx + side * 4), n(bx + side * 14), n(bx + side * 14), n(bx + side * 8)), col)
            elif kind == "ram":
                g += path("M%s 222Q%s 250 %s 224Q%s 206 %s 214Q%s 222 %s 228Z" % (
                    n(bx - side * 4), n(bx + side * 34), n(bx + side * 30), n(bx + side * 26), n(bx + side * 18), n(bx + side * 24), n(bx + side * 10)), col)
            elif kind == "long":
                g += path("M%s 224Q%s 236 %s 254Q%s 232 %s 218Z" % (n(bx - side * 4), n(bx + side * 22), n(bx + side * 32), n(bx + side * 26), n(bx + side * 12)), col)
        if kind == "crown":
            g += poly([(-22, 232), (-18, 252), (-8, 238), (4, 254), (16, 238), (26, 252), (30, 232)], col)
    return g


EAR_STYLES = {(1, 0): "pointy", (1, 1): "torn", (1, 2): "bat", (1, 3): "droop",
              (0, 0): "horns", (0, 1): "ram", (0, 2): "long", (0, 3): "crown"}


# ---------------------------------------------------------------- armour, helmets, weapons
TIER_METAL = [  # (plate, dark, trim) per tier of four types
    ("#9a6a44", "#6a4429", "#c9a36b"),   # leather and rusty iron
    ("#9aa1a8", "#656b73", "#c7ccd1"),   # iron
    ("#c28c43", "#7d5522", "#f0c56a"),   # bronze
    ("#86a8c8", "#44607f", "#f1d06a"),   # steel with gold
    ("#5d4180", "#33214a", GLOW),        # obsidian with green glow
]


def metal(t):
    tier, sub = (t - 1) // 4, (t - 1) % 4
    plate, dark, trim = TIER_METAL[tier]
    # small per-type shift so neighbouring types differ
    def shift(c, k):
        r, g, b = int(c[1:3], 16), int(c[3:5], 16), int(c[5:7], 16)
        f = 1.0 + (k - 1.5) * 0.07
        return "#%02x%02x%02x" % tuple(max(0, min(255, int(v * f))) for v in (r, g, b))
    return shift(plate, sub), shift(dark, sub), trim, tier


def rivets(pts, trim):
    return "".join(circle(x, y, 2.2, trim, OL, 1.5) for x, y in pts)


def armour_piece(i, t):
    plate, dark, trim, tier = metal(t)
    name = ARMOUR[i][0]
    g = ""
    if name == "chest":
        g += path(torso_d(28, 24, 164, 98), plate)
        g += path("M-20 120Q0 112 20 120L22 106Q0 98 -22 106Z", dark, OL, 3)
        if tier >= 1:
            g += line([(4, 160), (4, 124)], dark, 3)
        if tier >= 2:
            g += rivets([(-18, 152), (24, 152), (-18, 126), (24, 126)], trim)
        if tier >= 3:
            g += path("M4 150L14 140L4 128L-6 140Z", trim, OL, 2.5)
        if tier >= 4:
            g += line([(-14, 138), (-8, 146), (-2, 136)], GLOW, 3)
    elif name == "belt":
        g += rect(-28, 92, 56, 12, 4, dark) + rect(0, 91, 14, 14, 3, trim, OL, 3)
    elif name in ("pauldron_back", "pauldron_front"):
        cx, cy = ARMOUR[i][1][0], 150
        r = 13 + tier
        col = plate if name == "pauldron_front" else dark
        spikes = [0, 0, 1, 2, 3][tier]
        for s in range(spikes):
            a = math.radians(70 + s * 25 - (spikes - 1) * 12)
            bx, by = cx + math.cos(a) * (r - 3), cy + math.sin(a) * (r - 3)
            tx, ty = cx + math.cos(a) * (r + 9), cy + math.sin(a) * (r + 9)
            px, py = -math.sin(a) * 4, math.cos(a) * 4
            g += poly([(bx + px, by + py), (tx, ty), (bx - px, by - py)], trim, OL, 2.5)
        g += path("M%s %sA%s %s 0 0 1 %s %sQ%s %s %s %sZ" % (n(cx - r), n(cy - 4), n(r), n(r), n(cx + r), n(cy - 4), n(cx), n(cy - 12), n(cx - r), n(cy - 4)), col)
        g += line([(cx - r + 4, cy - 1), (cx + r - 4, cy - 1)], trim if tier >= 1 else dark, 2.5)
    elif name in ("bracer_back", "bracer_front"):
        cx, cy = ARMOUR[i][1][0], ARMOUR[i][1][1]
        col = plate if name == "bracer_front" else dark
        g += rect(cx - 10, cy - 11, 20, 22, 4, col) + line([(cx - 8, cy + 5), (cx + 8, cy + 5)], trim, 2.5)
        if tier >= 3:
            g += poly([(cx + 10, cy + 2), (cx + 13, cy - 2), (cx + 10, cy - 6)], trim, OL, 2)
    elif name == "gorget":
        g += path("M-24 160Q2 174 28 160L26 154Q2 164 -22 154Z", plate) + rivets([(2, 162)] if tier >= 2 else [], trim)
    elif name in ("cuisse_back", "cuisse_front"):
        cx = ARMOUR[i][1][0]
        col = plate if name == "cuisse_front" else dark
        g += rect(cx - 12, 48, 24, 28, 6, col) + line([(cx - 10, 58), (cx + 10, 58)], trim if tier >= 1 else OL, 2.5)
    elif name == "tasset":
        for x in (-24, -8, 8):
            g += rect(x, 70, 16, 20, 3, plate, OL, 3) + (rivets([(x + 8, 84)], trim) if tier >= 2 else "")
    elif name in ("greave_back", "greave_front"):
        kx = -11 if name == "greave_back" else 11
        col = plate if name == "greave_front" else dark
        g += path("M%s 38L%s 38L%s 10L%s 10Z" % (n(kx - 10), n(kx + 10), n(kx + 9), n(kx - 9)), col)
        g += path("M%s 14L%s 14Q%s 12 %s 4L%s 2L%s 2Z" % (n(kx - 11), n(kx + 8), n(kx + 24), n(kx + 24), n(kx + 22), n(kx - 11)), col)
        g += circle(kx, 37, 6, trim if tier >= 1 else dark, OL, 3)
    return g


HELMET_KINDS = ["cap", "cap", "kettle", "kettle", "nasal", "nasal", "horned", "horned", "horned", "winged",
                "great", "great", "great", "plume", "plume", "plume", "crown", "crown", "spiked", "spiked"]


def helmet(t):
    plate, dark, trim, tier = metal(t)
    kind = HELMET_KINDS[t - 1]
    g = ""
    if kind in ("horned", "winged"):
        for side in (-1, 1):
            bx = 4 + side * 36
            if kind == "horned":
                g += path("M%s 226Q%s 236 %s 260Q%s 238 %s 220Z" % (n(bx), n(bx + side * 14), n(bx + side * 12), n(bx + side * 4), n(bx - side * 4)), "#efe6cf")
            else:
                g += path("M%s 230L%s 258L%s 246L%s 240Z" % (n(bx), n(bx + side * 16), n(bx + side * 10), n(bx + side * 14)), trim)
    if kind == "crown":
        g += poly([(-32, 236), (-30, 258), (-16, 246), (4, 262), (24, 246), (38, 258), (40, 236)], trim)
    if kind == "spiked":
        for x in (-26, -8, 12, 32):
            g += poly([(x - 6, 240), (x, 262), (x + 6, 240)], trim, OL, 3)
    if kind == "plume":
        g += path("M-6 244Q-30 262 -46 246Q-30 254 -14 238Z", "#b8322b") + path("M-4 246Q-20 264 -40 258Q-20 256 -10 240Z", "#d9443a")
    # dome
    g += path("M-38 214Q-40 254 4 254Q48 254 46 214Z", plate)
    if kind == "kettle":
        g += path("M-48 212L56 212L50 220L-42 220Z", dark)
    else:
        g += rect(-40, 210, 88, 9, 3, dark)
    if kind in ("nasal", "great", "plume", "crown", "spiked", "horned", "winged"):
        g += rect(10, 186, 7, 28, 2, dark)
    if kind in ("great", "plume", "spiked"):
        g += path("M-38 214L-40 188Q-36 176 -26 178L-22 210Z", plate) + path("M46 214L48 190Q44 178 36 180L32 210Z", plate)
    if tier >= 1:
        g += line([(4, 252), (4, 222)], dark, 3)
    if tier >= 2:
        g += rivets([(-30, 214), (-14, 214), (22, 214), (38, 214)], trim)
    if tier >= 4:
        g += line([(-26, 232), (-18, 240), (-10, 232)], GLOW, 3)
    return g


shaft_len = {"club": 40, "axe": 56, "mace": 54, "spear": 84, "cleaver": 34, "hammer": 60, "pick": 58,
             "morningstar": 70, "trident": 82, "scythe": 84, "halberd": 86, "glaive": 84, "greataxe": 70,
             "staff": 84, "soulstaff": 84, "sword": 62, "sabre": 62, "greatsword": 78, "bow": 60}
WEAPON_KINDS = ["sword", "bow", "shield", "staff", "sabre",
                "club", "axe", "mace", "spear", "cleaver",
                "hammer", "pick", "morningstar", "trident", "scythe",
                "halberd", "greatsword", "glaive", "greataxe", "soulstaff"]


def weapon(t):
    plate, dark, trim, tier = metal(t)
    kind = WEAPON_KINDS[t - 1]
    wood = "#7a4b2c"
    angle = {"bow": 90, "shield": 0, "staff": 78, "soulstaff": 78, "spear": 62, "trident": 62, "halberd": 66, "glaive": 64, "scythe": 70}.get(kind, 52)
    g = ""
    if kind == "shield":
        g += path("M-16 26Q-18 -24 12 -30Q40 -24 38 26Q12 34 -16 26Z", plate) + path("M12 -26Q34 -22 34 22Q12 28 12 28Z", dark, None)
        g += circle(11, 0, 7, trim, OL, 3)
        return '<g transform="translate(%s %s) scale(1.2)">%s</g>' % (n(GRIP[0]), n(GRIP[1] + 20), g)
    if kind == "bow":
        g += path("M-22 4Q20 -24 60 4", "none", OL, 9) + path("M-22 4Q20 -24 60 4", "none", wood, 4) + line([(-22, 4), (60, 4)], "#e9e1cc", 1.5)
        g += rect(-6, -8, 14, 10, 3, dark, OL, 2.5)
    elif kind in ("sword", "sabre", "greatsword"):
        ln = {"sword": 58, "sabre": 56, "greatsword": 74}[kind]
        g += capsule(-14, 0, 4, 0, 3.5, wood) + circle(-15, 0, 4.5, trim, OL, 3)
        if kind == "sabre":
            g += path("M6 -4L%s -4Q%s 4 %s 10L6 5Z" % (n(ln - 10), n(ln + 8), n(ln)), "#dfe4ea")
        else:
            g += path("M6 -5L%s -5L%s 0L%s 5L6 5Z" % (n(ln - 8), n(ln + 4), n(ln - 8)), "#dfe4ea")
            g += line([(10, 0), (ln - 10, 0)], "#aab3bd", 2)
        g += rect(2, -12, 6, 24, 2, trim, OL, 3)
    else:
        shaft = shaft_len[kind]
        back = 18 if shaft > 60 else 10
        if kind == "club":
            g += path("M-10 -4L10 -5L46 -11Q58 0 46 11L10 5L-10 4Z", wood) + circle(32, 7, 2.5, dark, None) + circle(40, -6, 2.5, dark, None)
        else:
            g += capsule(-back, 0, shaft, 0, 3.6, wood if kind not in ("soulstaff",) else "#3b2a4d")
        e = shaft if kind != "morningstar" else 50
        if kind in ("axe", "greataxe"):
            s = 1.0 if kind == "axe" else 1.35
            g += path("M%s 3Q%s %s %s %sQ%s %s %s %sL%s -3Z" % (n(e - 16 * s), n(e - 22 * s), n(-22 * s), n(e - 4 * s), n(-26 * s),
                                                              n(e + 8 * s), n(-10 * s), n(e - 2), n(3), n(e - 2)), plate)
            if kind == "greataxe":
                g += path("M%s -3Q%s 22 %s 24Q%s 14 %s 3Z" % (n(e - 18), n(e - 26), n(e - 6), n(e + 6), n(e - 2)), plate)
        elif kind == "mace":
            g += circle(e, 0, 11, plate) + "".join(poly([(e + math.cos(a) * 9, math.sin(a) * 9 + 3), (e + math.cos(a + 0.3) * 17, math.sin(a + 0.3) * 17),
                                                         (e + math.cos(a + 0.6) * 9, math.sin(a + 0.6) * 9 - 3)], trim, OL, 2) for a in (0.2, 1.8, 3.4, 5.0)) + circle(e, 0, 11, plate)
        elif kind == "morningstar":
            g += line([(e, 0), (e + 8, -8), (e + 14, -16)], dark, 3)
            for a in range(6):
                ang = a * math.pi / 3
                g += poly([(e + 14 + math.cos(ang) * 8, -22 + math.sin(ang) * 8), (e + 14 + math.cos(ang + 0.26) * 16, -22 + math.sin(ang + 0.26) * 16),
                           (e + 14 + math.cos(ang + 0.52) * 8, -22 + math.sin(ang + 0.52) * 8)], trim, OL, 2)
            g += circle(e + 14, -22, 10, plate)
        elif kind in ("spear", "glaive", "halberd"):
            if kind == "spear":
                g += poly([(e - 4, -6), (e + 18, 0), (e - 4, 6)], plate)
            elif kind == "glaive":
                g += path("M%s -5L%s -6Q%s 4 %s 14L%s 6Z" % (n(e - 6), n(e + 10), n(e + 28), n(e + 10), n(e - 6)), plate)
            else:
                g += poly([(e - 2, -5), (e + 16, 0), (e - 2, 5)], plate) + path("M%s 3Q%s 20 %s 22Q%s 12 %s 3Z" % (n(e - 22), n(e - 24), n(e - 12), n(e - 2), n(e - 4)), plate)
        elif kind == "cleaver":
            g += path("M%s -4L%s -4L%s 18L%s 20Z" % (n(e - 4), n(e + 22), n(e + 24), n(e - 2)), "#cfd5db") + circle(e + 16, 12, 2.5, OL, None)
        elif kind == "hammer":
            g += rect(e - 8, -14, 18, 28, 3, plate) + rect(e - 10, -6, 22, 12, 2, dark)
        elif kind == "pick":
            g += path("M%s 0Q%s 14 %s 26L%s 4Q%s -10 %s -22Z" % (n(e - 2), n(e - 6), n(e - 14), n(e + 4), n(e + 8), n(e - 2)), plate)
        elif kind == "trident":
            g += path("M%s -12L%s 12" % (n(e), n(e)), "none", OL, 8) + line([(e, -12), (e, 12)], plate, 4)
            for v in (-12, 0, 12):
                g += poly([(e, v - 3), (e + 20, v), (e, v + 3)], plate, OL, 2.5)
        elif kind == "scythe":
            g += path("M%s 0Q%s 8 %s 34Q%s 14 %s -3Z" % (n(e - 2), n(e - 12), n(e - 32), n(e - 4), n(e + 3)), "#cfd5db")
        elif kind in ("staff", "soulstaff"):
            orb = "#c77dff" if kind == "staff" else GLOW
            g += path("M%s 0Q%s -14 %s -2Q%s 14 %s 0" % (n(e - 8), n(e), n(e + 10), n(e), n(e - 8)), "none", OL, 6)
            g += circle(e + 8, 0, 10, orb) + circle(e + 5, 3, 3, "#ffffff", None)
    if tier >= 4 and kind not in ("staff", "soulstaff", "bow"):
        g += line([(12, 0), (24, 0)], GLOW, 2.5)
    # as large as the slot allows along the weapon's direction, at most 1.35 times
    reach = shaft_len.get(kind, 60) + 24
    a = math.radians(angle)
    room = []
    if math.sin(a) > 0.05:
        room.append((WEAPON_BOX[1] + WEAPON_BOX[3] / 2 - GRIP[1] - 6) / math.sin(a))
    if math.cos(a) > 0.05:
        room.append((WEAPON_BOX[0] + WEAPON_BOX[2] / 2 - GRIP[0] - 6) / math.cos(a))
    scale = min([{"greataxe": 1.0, "morningstar": 1.1, "halberd": 1.1}.get(kind, 1.35)] + [r / reach for r in room])
    return '<g transform="translate(%s %s) rotate(%s) scale(%s)">%s</g>' % (n(GRIP[0]), n(GRIP[1]), n(angle), "%.2f" % scale, g)


# ---------------------------------------------------------------- deliveryman
DELIVERY_BODY = dict(skin="#e9dccb", shade="#c8b8a4", shirt="#3f6b3a", sleeve="#3f6b3a", sleeve_b="#30552c",
                     pants="#b35a2a", pants_b="#8e4521", boot="#3a2a24", wt=26, wb=23)


def deliveryman():
    parts = body_sheet(DELIVERY_BODY)
    # overall bib over the torso, with straps and a pocket
    parts[0] += path("M-20 136L22 136L24 100L-22 100Z", "#b35a2a") + line([(-16, 136), (-20, 160)], "#b35a2a", 6) + line([(16, 136), (20, 160)], "#b35a2a", 6)
    parts[0] += rect(-8, 116, 18, 12, 2, "#8e4521", OL, 2.5) + circle(-16, 132, 2.5, "#e0b44c", OL, 1.5) + circle(18, 132, 2.5, "#e0b44c", OL, 1.5)
    for k, g in enumerate(parts):
        write("Deliveryman/Body/%d.svg" % k, part_svg(BODY_PARTS[k][1], g))
    write("Deliveryman/Head/0.svg", part_svg(HEAD_BOX, head(dict(shape="round", skin="#e9dccb", shade="#c8b8a4", details=()))))
    write("Deliveryman/Eyes/0.svg", part_svg(FACE_SLOTS["eyes"], eyes("round")))
    write("Deliveryman/Mouth/0.svg", part_svg(FACE_SLOTS["mouth"], path("M0 178Q12 170 24 178", "none", OL, 3.5)))
    write("Deliveryman/Beard/0.svg", part_svg(FACE_SLOTS["beard"],
          path("M-8 184Q2 194 12 186Q22 194 32 184Q24 180 12 183Q0 180 -8 184Z", "#6b4a33", OL, 2.5)))
    write("Deliveryman/Ears/0.svg", part_svg(FACE_SLOTS["ears"], ellipse(-34, 204, 8, 11, "#e9dccb") + ellipse(42, 204, 8, 11, "#e9dccb")))
    cap = (path("M-36 214Q-38 252 4 252Q46 252 44 214Z", "#3f6b3a") + path("M24 214L56 212Q56 220 44 222L22 222Z", "#2f5230")
           + rect(-6, 226, 18, 12, 3, "#e0b44c", OL, 2.5) + circle(4, 252, 4, "#2f5230", OL, 2.5))
    write("Deliveryman/Helmet/0.svg", part_svg(HELMET_BOX, cap))
    crate = (rect(-64, 152, 56, 46, 4, "#b0793f") + line([(-64, 175), (-8, 175)], "#7b4f26", 3) + line([(-60, 156), (-12, 194)], "#7b4f26", 4)
             + bone(-54, 204, -30, 214, 3) + circle(-22, 204, 7, "#9aa1a8") + circle(-22, 204, 2.5, OL, None))
    write("Deliveryman/Load/0.svg", part_svg(LOAD_BOX, crate))


# ---------------------------------------------------------------- research icons
def icon(kind):
    W = "#f4f0e6"
    g = ""
    if kind == 0:  # research flask
        g += path("M52 20L76 20L76 50L100 100Q104 112 92 112L36 112Q24 112 28 100L52 50Z", W, OL, 6)
        g += path("M40 84L88 84L96 102L32 102Z", "#cfc8bb", None) + circle(58, 96, 5, W, OL, 3) + circle(74, 90, 3, W, OL, 3)
    elif kind in (1, 2, 3):  # chest plate, more pieces each level
        g += path("M34 30Q64 20 94 30L98 80Q92 106 64 112Q36 106 30 80Z", W, OL, 6) + line([(64, 34), (64, 104)], "#bdb6a8", 5)
        if kind >= 2:
            g += path("M10 50Q14 24 34 30L34 60Q20 54 10 50Z", W, OL, 6) + path("M118 50Q114 24 94 30L94 60Q108 54 118 50Z", W, OL, 6)
        if kind >= 3:
            g += rect(36, 112, 18, 12, 3, W, OL, 5) + rect(74, 112, 18, 12, 3, W, OL, 5)
    elif kind == 4:  # helmet
        g += path("M20 80Q18 18 64 18Q110 18 108 80L90 82L90 66L38 66L38 82Z", W, OL, 6) + rect(58, 60, 12, 44, 3, W, OL, 5)
        g += rect(16, 78, 96, 12, 4, "#cfc8bb", OL, 5)
    elif kind == 5:  # sword
        g += path("M88 14L112 16L110 40L50 92L36 78Z", W, OL, 6) + line([(102, 24), (54, 72)], "#bdb6a8", 4)
        g += path("M24 70L58 104L50 112L16 78Z", "#cfc8bb", OL, 6) + capsule(36, 94, 18, 112, 6, W, OL, 5)
    return doc(128, 128, g)


# ---------------------------------------------------------------- scene art
def scene():
    P = {"dark": "#1b1424", "dark2": "#2a1e38", "purple": "#4a2f66", "purple2": "#6b4596", "green": "#5fd142",
         "green2": "#2f7a2a", "bone": "#eee6d0", "rust": "#a24e25", "rust2": "#6e3119", "iron": "#5a5566", "iron2": "#3a3545"}
    # background, portrait 720x1280: night sky and chimneys, a brick hall with pipes, a stone floor
    bg = lingrad("sky", "#120b1a", "#3b2752") + lingrad("wall", "#2b1f3a", "#1a1224") + lingrad("floor", "#231a2e", "#0f0b14")
    bg += rect(0, 0, 720, 340, 0, "url(#sky)", None)
    bg += circle(560, 140, 64, "#d8e8c0", None) + circle(586, 124, 58, "#1b1226", None)   # crescent moon
    for x, y in ((90, 60), (300, 110), (660, 260), (40, 200), (420, 40)):
        bg += circle(x, y, 3, "#b9a9d6", None)
    for x, w, top in ((60, 50, 120), (190, 40, 170), (400, 56, 90)):  # chimneys with smoke
        bg += path("M%d %dQ%d %d %d %dQ%d %d %d %d" % (x + w // 2, top, x - 20, top - 40, x + 20, top - 70, x + 60, top - 100, x + 10, top - 140),
                   "none", "#4a3a5e", 22)
        bg += rect(x, top, w, 340 - top, 0, "#1e1529", None) + rect(x - 6, top, w + 12, 16, 3, P["rust2"], None)
    bg += poly([(0, 360), (0, 250), (120, 250), (170, 200), (220, 250), (330, 250), (380, 190), (430, 250), (720, 250), (720, 360)], "#1e1529", None)
    bg += rect(0, 330, 720, 760, 0, "url(#wall)", None)
    d = ""
    for k, y in enumerate(range(350, 1090, 46)):  # faint brick courses, one path
        d += "M0 %dH720" % y + "".join("M%d %dV%d" % (x, y, y + 46) for x in range((0 if k % 2 else 80) + 20, 720, 160))
    bg += path(d, "none", "#251a31", 3)
    for x in (0, 240, 480):  # iron pillars
        bg += rect(x + 100, 330, 40, 760, 4, "#1d1527", None) + rect(x + 94, 330, 52, 24, 4, "#2f2340", None)
    for x in (30, 270, 510):  # glowing windows
        bg += rect(x + 20, 400, 40, 90, 18, "#3e7a34", None) + rect(x + 26, 408, 28, 76, 14, "#7bd34a", None) + line([(x + 40, 408), (x + 40, 484)], "#1d1527", 5)
    for y, c in ((560, "#3b2b4b"), (600, "#33253f")):  # pipes along the wall, rust joints
        bg += rect(0, y, 720, 18, 9, c, None) + "".join(rect(x, y - 5, 18, 28, 4, P["rust2"], None) for x in range(60, 720, 200))
    bg += path("M620 560L620 450Q620 420 650 420L720 420", "none", "#3b2b4b", 18) + path("M40 600L40 700", "none", "#33253f", 18)
    for x in (200, 440):  # hanging chains
        bg += line([(x, 330), (x, 470)], "#3a2d4a", 5) + circle(x, 478, 9, "none", "#3a2d4a", 5)
    bg += rect(0, 1080, 720, 200, 0, "url(#floor)", None) + rect(0, 1074, 720, 10, 0, "#3a2d4a", None)
    for x in range(-40, 720, 120):  # floor slabs
        bg += line([(x + 60, 1084), (x + 20, 1280)], "#1b1423", 4)
    write("Scene/Background/0.svg", doc(720, 1280, bg))

    # fabricator, 200x220: 0 locked, 1 working
    for k in (0, 1):
        on = k == 1
        body = P["purple2"] if on else "#56505e"
        liquid = P["green"] if on else "#6f6a76"
        g = lingrad("f%d" % k, liquid, P["green2"] if on else "#48434f")
        g += rect(20, 150, 160, 60, 10, P["iron"] if on else "#45404c") + rect(36, 196, 128, 20, 6, P["iron2"])
        g += rect(40, 40, 120, 130, 24, body) + rect(56, 60, 88, 90, 18, "url(#f%d)" % k)
        if on:
            g += circle(80, 120, 8, "#b8ff8e", None) + circle(112, 96, 6, "#b8ff8e", None) + circle(96, 138, 5, "#b8ff8e", None)
        g += rect(70, 16, 60, 30, 8, P["rust"] if on else "#5f5866") + capsule(130, 30, 176, 30, 7, P["iron"]) + capsule(176, 30, 176, 150, 7, P["iron"])
        g += circle(40, 180, 16, P["bone"] if on else "#8d8794") + circle(40, 180, 6, P["iron2"])
        if not on:
            g += line([(40, 50), (160, 160)], "#8d8794", 10) + line([(160, 50), (40, 160)], "#8d8794", 10)
            g += path("M84 104L84 88Q84 70 100 70Q116 70 116 88L116 104", "none", OL, 14) + path("M84 104L84 88Q84 70 100 70Q116 70 116 88L116 104", "none", "#c9c2b0", 6)
            g += rect(74, 100, 52, 42, 8, "#e0b44c") + circle(100, 116, 6, OL, None) + rect(97, 116, 6, 14, 2, OL, None)
        write("Scene/Fabricator/%d.svg" % k, doc(200, 220, g))

    # conveyor belt segment, tiles horizontally, 128x48
    g = rect(-4, 8, 136, 32, 6, P["iron2"]) + rect(-4, 14, 136, 10, 0, "#4d465a", None)
    g += "".join(line([(x, 12), (x + 10, 36)], "#241c2e", 4) for x in (8, 40, 72, 104))
    g += "".join(circle(x, 38, 7, P["rust"], OL, 3) for x in (16, 64, 112))
    write("Scene/Conveyor/0.svg", doc(128, 48, g))

    # water tile, 128x128, tiles both ways
    g = rect(0, 0, 128, 128, 0, "#1f4a3a", None)
    for y in (20, 60, 100):
        g += path("M0 %dQ16 %d 32 %dT64 %dT96 %dT128 %d" % (y, y - 8, y, y, y, y), "none", "#3f8a5f", 4)
    g += circle(30, 40, 4, "#6fcf7f", None) + circle(96, 84, 3, "#6fcf7f", None)
    write("Scene/Water/0.svg", doc(128, 128, g))

    # bat, two wing frames, 160x100
    for k in (0, 1):
        if k == 0:
            wl = [(70, 50), (10, 12), (22, 40), (8, 56), (40, 56), (56, 68)]
        else:
            wl = [(70, 52), (12, 86), (26, 64), (8, 56), (36, 50), (56, 46)]
        wr = [(160 - x, y) for x, y in wl]
        ears = ([(68, 42), (70, 26), (78, 40)], [(92, 42), (90, 26), (82, 40)])
        # A pale rim around the whole silhouette: the bat reads on the night sky and on
        # the purple of its own offer window.
        rim = "#e4d6ff"
        g = (poly(wl, rim, rim, 12) + poly(wr, rim, rim, 12) + ellipse(80, 56, 16, 20, rim, rim, 12)
             + poly(ears[0], rim, rim, 12) + poly(ears[1], rim, rim, 12))
        g += poly(wl, P["purple2"]) + poly(wr, P["purple2"]) + ellipse(80, 56, 16, 20, P["dark2"])
        g += line([wl[0], wl[2]], P["purple"], 3) + line([(160 - wl[0][0], wl[0][1]), (160 - wl[2][0], wl[2][1])], P["purple"], 3)
        g += poly(ears[0], P["dark2"]) + poly(ears[1], P["dark2"])
        g += circle(74, 52, 3.5, "#ff4d3d", None) + circle(86, 52, 3.5, "#ff4d3d", None) + poly([(76, 64), (78, 70), (80, 64)], "#ffffff", None)
        write("Scene/Bat/%d.svg" % k, doc(160, 100, g))

    # deliveryman gate, 220x200
    g = rect(10, 30, 34, 170, 4, "#3f3848") + rect(176, 30, 34, 170, 4, "#3f3848")
    g += path("M44 200L44 70Q110 20 176 70L176 200Z", "#140e1a")
    g += "".join(line([(x, 200), (x, 64 if 70 < x < 150 else 80)], P["rust"], 6) for x in (60, 84, 110, 136, 160))
    g += line([(44, 120), (176, 120)], P["rust"], 6) + path("M44 70Q110 20 176 70", "none", P["rust"], 8)
    g += rect(0, 18, 54, 16, 4, P["rust2"]) + rect(166, 18, 54, 16, 4, P["rust2"]) + circle(110, 40, 14, P["bone"]) + circle(105, 40, 3, OL, None) + circle(115, 40, 3, OL, None)
    write("Scene/Gate/0.svg", doc(220, 200, g))

    # brains particle, 48x40
    g = path("M6 24Q2 8 18 8Q24 2 32 8Q46 8 42 24Q44 36 30 34Q24 38 18 34Q4 36 6 24Z", "#ef8fb0")
    g += path("M14 20Q18 14 24 18Q28 12 34 18", "none", "#b04f74", 2.5) + path("M12 28Q20 24 24 28Q30 24 36 28", "none", "#b04f74", 2.5)
    write("Scene/Brains/0.svg", doc(48, 40, g))

    # skull icon (premium currency), 64x64
    g = path("M10 30Q10 6 32 6Q54 6 54 30Q54 42 46 44L46 56L18 56L18 44Q10 42 10 30Z", P["bone"])
    g += ellipse(22, 30, 7, 8, OL, None) + ellipse(42, 30, 7, 8, OL, None) + poly([(32, 38), (28, 46), (36, 46)], OL, None)
    g += line([(26, 50), (26, 56)], OL, 3) + line([(32, 50), (32, 56)], OL, 3) + line([(38, 50), (38, 56)], OL, 3) + circle(22, 30, 2.5, GLOW, None) + circle(42, 30, 2.5, GLOW, None)
    write("Scene/Skull/0.svg", doc(64, 64, g))

    # income coin with a brain, 64x64
    g = circle(32, 32, 27, "#e0b44c") + circle(32, 32, 19, "#c28c2c", OL, 3)
    g += path("M20 34Q18 22 28 22Q32 18 38 22Q46 24 44 34Q44 42 36 40Q32 44 28 40Q20 42 20 34Z", "#ef8fb0", OL, 3)
    write("Scene/Income/0.svg", doc(64, 64, g))

    # buttons and panels
    write("Scene/Button/Round/0.svg", doc(96, 96, circle(48, 52, 40, P["green2"], OL, 6) + circle(48, 46, 40, P["green"], OL, 6) + path("M22 36Q48 14 74 36", "none", "#b8ff8e", 6)))
    write("Scene/Panel/0.svg", doc(96, 96, rect(4, 4, 88, 88, 20, P["dark2"], "#8a63b8", 6) + rect(14, 14, 68, 68, 12, P["purple"], None)))
    write("Scene/Button/Close/0.svg", doc(64, 64, circle(32, 32, 28, "#b8322b", OL, 5) + line([(20, 20), (44, 44)], "#ffffff", 8) + line([(44, 20), (20, 44)], "#ffffff", 8)))
    write("Scene/Button/Plus/0.svg", doc(64, 64, circle(32, 32, 28, P["green"], OL, 5) + line([(32, 16), (32, 48)], "#ffffff", 9) + line([(16, 32), (48, 32)], "#ffffff", 9)))
    shop = (path("M14 26L50 26L46 52L18 52Z", P["rust"], OL, 4) + path("M22 26Q22 10 32 10Q42 10 42 26", "none", OL, 4)
            + circle(32, 38, 5, P["bone"], OL, 2.5))
    write("Scene/Button/Shop/0.svg", doc(64, 64, shop))
    gear = ""
    pts = []
    for k in range(16):
        a = k * math.pi / 8
        r = 28 if k % 2 == 0 else 20
        a2 = a + (math.pi / 16 if k % 2 == 0 else -math.pi / 16)
        pts.append((32 + math.cos(a - math.pi / 20) * r, 32 + math.sin(a - math.pi / 20) * r))
        pts.append((32 + math.cos(a + math.pi / 20) * r, 32 + math.sin(a + math.pi / 20) * r))
    gear = poly(pts, "#b9b2c4", OL, 4) + circle(32, 32, 9, P["dark2"], OL, 4)
    write("Scene/Button/Settings/0.svg", doc(64, 64, gear))
    write("Scene/Button/Video/0.svg", doc(64, 64, rect(6, 14, 52, 36, 8, P["purple2"], OL, 4) + poly([(26, 22), (26, 42), (42, 32)], "#ffffff", OL, 3)))

    # tutorial pointer hand, 80x96, fingertip at the top
    hand = (path("M30 10Q30 2 38 2Q46 2 46 10L46 44Q54 40 58 46Q66 42 70 50Q76 48 78 56L76 78Q72 94 52 94L38 94Q24 92 16 72L8 56Q6 48 14 48Q20 48 30 62Z", "#f4f0e6", OL, 5)
            + line([(46, 46), (46, 60)], OL, 3) + line([(58, 48), (58, 62)], OL, 3) + line([(70, 54), (70, 64)], OL, 3) + rect(28, 80, 40, 14, 4, "#8a63b8", OL, 4))
    write("Scene/Pointer/0.svg", doc(80, 96, hand))
    # the pointer's second blink frame: the same hand pressed down a little
    write("Scene/Pointer/1.svg", doc(80, 96, '<g transform="translate(4 8) scale(0.9)">' + hand + "</g>"))

    # fabricator markers, 64x64: out of parts, ready to release, locked
    write("Scene/Marker/Needs/0.svg", doc(64, 64, circle(32, 32, 28, "#d8452e", OL, 5)
          + rect(28, 14, 8, 24, 4, "#ffffff", None) + circle(32, 47, 5, "#ffffff", None)))
    write("Scene/Marker/Release/0.svg", doc(64, 64, circle(32, 32, 28, P["green"], OL, 5)
          + poly([(32, 12), (50, 32), (39, 32), (39, 52), (25, 52), (25, 32), (14, 32)], "#ffffff", OL, 3)))
    write("Scene/Marker/Lock/0.svg", doc(64, 64, path("M20 30L20 22Q20 8 32 8Q44 8 44 22L44 30", "none", OL, 7)
          + path("M20 30L20 22Q20 8 32 8Q44 8 44 22L44 30", "none", P["iron"], 4)
          + rect(12, 28, 40, 30, 6, "#c8a040", OL, 5) + circle(32, 40, 5, OL, None) + rect(30, 42, 4, 9, 1, OL, None)))
    # a level the player can afford: a gold coin with an arrow up
    write("Scene/Marker/Upgrade/0.svg", doc(64, 64, circle(32, 32, 28, "#e0b44c", OL, 5)
          + poly([(32, 10), (50, 30), (39, 30), (39, 52), (25, 52), (25, 30), (14, 30)], "#fff6d0", OL, 3)))

    # parts icon (the head-up bar's parts stock), 64x64: a crate with a bone on it
    write("Scene/Parts/0.svg", doc(64, 64, rect(8, 20, 48, 38, 5, "#b0793f") + line([(8, 39), (56, 39)], "#7b4f26", 3)
          + line([(12, 24), (52, 54)], "#7b4f26", 4) + bone(14, 12, 50, 18, 4)))

    # vignette, 720x1280: four soft edge bands
    g = lingrad("vt", "#000000", "#000000", True, 0.75, 0) + lingrad("vb", "#000000", "#000000", True, 0, 0.75)
    g += lingrad("vl", "#000000", "#000000", False, 0.7, 0) + lingrad("vr", "#000000", "#000000", False, 0, 0.7)
    g += rect(0, 0, 720, 240, 0, "url(#vt)", None) + rect(0, 1040, 720, 240, 0, "url(#vb)", None)
    g += rect(0, 0, 160, 1280, 0, "url(#vl)", None) + rect(560, 0, 160, 1280, 0, "url(#vr)", None)
    write("Scene/Vignette/0.svg", doc(720, 1280, g))

    # start-screen logo art, 512x320: a grinning walker head between a gear and a brain, no lettering
    g = ""
    teeth = []
    for k in range(24):
        a = k * math.pi / 12
        r = 150 if k % 2 == 0 else 128
        teeth.append((256 + math.cos(a) * r, 170 + math.sin(a) * r))
    g += poly(teeth, P["rust"], OL, 8) + circle(256, 170, 112, P["purple"], OL, 8)
    g += path("M176 176Q172 84 256 80Q342 84 336 176Q336 250 256 254Q176 250 176 176Z", "#9fd67a", OL, 8)
    g += path("M188 120Q200 70 256 70Q300 70 316 110Q286 96 272 112Q250 88 226 112Q210 100 188 120Z", "#ef8fb0", OL, 6)
    g += circle(222, 166, 22, "#ffffff", OL, 6) + circle(294, 160, 28, "#fffbe0", OL, 6) + circle(226, 166, 8, OL, None) + circle(298, 162, 10, OL, None)
    g += path("M206 208Q256 240 310 206Q256 222 206 208Z", "#3a1d2c", OL, 6) + poly([(236, 216), (246, 218), (240, 230)], "#ffffff", OL, 3)
    g += line([(190, 150), (200, 146)], OL, 4)
    g += bone(40, 280, 150, 250, 10) + bone(362, 250, 472, 280, 10)
    write("Scene/Logo/0.svg", doc(512, 320, g))


# ---------------------------------------------------------------- buttons by state
def tab_art(w, h, lit):
    """A page tab, rounded on top. The lit one reaches the bottom of its box, open there, and
    runs into the rail beneath in the same colour; the dim one stops short of it."""
    r = 28
    if lit:
        d = "M4 %dL4 %dQ4 4 %d 4L%d 4Q%d 4 %d %dL%d %d" % (h, r + 4, r + 4, w - r - 4, w - 4, w - 4, r + 4, w - 4, h)
        return doc(w, h, path(d, "#8a63b8", OL, 6) + line([(r + 4, 16), (w - r - 4, 16)], "#c9b0ee", 6))
    d = "M8 %dL8 %dQ8 14 %d 14L%d 14Q%d 14 %d %dL%d %dZ" % (h - 12, r + 14, r + 8, w - r - 8, w - 8, w - 8, r + 14, w - 8, h - 12)
    return doc(w, h, path(d, "#2a1e38", "#5a4478", 5))


def chosen_frame(w, h):
    """A panel-style button while it is the one in force: a gold rim, a lighter inside."""
    return doc(w, h, rect(4, 4, w - 8, h - 8, 24, "#2a1e38", "#ffd65a", 8)
               + rect(16, 16, w - 32, h - 32, 14, "#6b4596", None))


def chosen_pill(world_art, w, h):
    """A round button while it is the one in force: its own shape, lighter, with a gold rim."""
    return world_art.pill(sys.modules[__name__], w, h, face="#8be86a", shine="#e4ffc9",
                          rim="#ffd65a", rim_width=8)


def off_pill(world_art, w, h):
    """A switch that is off: the round button's shape in grey."""
    return world_art.pill(sys.modules[__name__], w, h, base="#48434f", face="#6f6a76",
                          shine="#a39dab")


def state_art(world_art):
    """Art at the size of the buttons that use it: tabs, the chosen multiplier, switches
    that are off; and the store's purchase question, a panel with two round buttons."""
    import make_main_scene as layout
    seen = set()
    for o in layout.walk(layout.scene()["objects"]):
        for c in o.get("components", []):
            for key in ("sprite", "selectedSprite"):
                parts = str(c.get(key, "")).split("/")
                if len(parts) != 4 or parts[1] not in ("Tab", "Pick", "PickPill", "Off") or \
                        c[key] in seen:
                    continue
                seen.add(c[key])
                w, h = (int(v) for v in parts[2].split("x"))
                if parts[1] == "Tab":
                    art = tab_art(w, h, parts[3] == "1")
                else:
                    pill = chosen_pill if parts[1] == "PickPill" else off_pill
                    art = chosen_frame(w, h) if parts[1] == "Pick" else pill(world_art, w, h)
                write("/".join(parts) + ".svg", art)
    me = sys.modules[__name__]
    write("Scene/Dialog/Panel/0.svg", world_art.frame(me, 940, 520))   # sizes of Overlays.cpp
    write("Scene/Dialog/Button/0.svg", world_art.pill(me, 360, 140))


# ---------------------------------------------------------------- everything
def main():
    if os.path.isdir(SPRITES):
        shutil.rmtree(SPRITES)
    base = "Undead Parts/BodyParts/"
    write(base + "Other/0.svg", doc(8, 8, ""))
    for (k, s), style in sorted(BODY_STYLES.items()):
        for i, g in enumerate(body_sheet(style)):
            write(base + "Body/%d/%d/%d.svg" % (k, s, i), part_svg(BODY_PARTS[i][1], g))
    for (k, s), style in sorted(HEAD_STYLES.items()):
        write(base + "Head/%d/%d.svg" % (k, s), part_svg(HEAD_BOX, head(style)))
    for (k, s), style in sorted(EYE_STYLES.items()):
        write(base + "Eyes/%d/%d.svg" % (k, s), part_svg(FACE_SLOTS["eyes"], eyes(style)))
    for (k, s), style in sorted(MOUTH_STYLES.items()):
        write(base + "Mouth/%d/%d.svg" % (k, s), part_svg(FACE_SLOTS["mouth"], mouth_draw(style)))
    for (k, s), style in sorted(EAR_STYLES.items()):
        write(base + "Ears/%d/%d.svg" % (k, s), part_svg(FACE_SLOTS["ears"], ears(style)))
    for t in range(1, 21):
        for i, (name, box, _) in enumerate(ARMOUR):
            write("Equipment/Armour/%d/%d.svg" % (t, i), part_svg(box, armour_piece(i, t)))
        write("Equipment/Helmet/%d/0.svg" % t, part_svg(HELMET_BOX, helmet(t)))
        write("Equipment/Weapons/%d/0.svg" % t, part_svg(WEAPON_BOX, weapon(t)))
    for k in range(6):
        write("UI/%d.svg" % k, icon(k))
    deliveryman()
    scene()
    sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
    import make_world_art
    make_world_art.write_all(sys.modules[__name__])
    state_art(make_world_art)
    write_rig()
    # The intro clip has its own script; the folder was just cleared, so write it again.
    import make_intro
    make_intro.main()
    print("wrote %d sprites under %s" % (len(written), os.path.relpath(SPRITES, ROOT)))


def box_json(box):
    cx, cy, w, h = box
    return {"x": round(cx / 100, 3), "y": round(cy / 100, 3), "w": round(w / 100, 3), "h": round(h / 100, 3)}


def write_rig():
    slots = []
    order = {name: z for z, name in enumerate(DRAW_ORDER)}
    for i, (name, box) in enumerate(BODY_PARTS):
        pivot, parent = BODY_PIVOT[name]
        slots.append(dict(slot="body", index=i, name=name, **box_json(box), z=order[name],
                          pivot={"x": pivot[0] / 100, "y": pivot[1] / 100}, parent=parent))
    for name, box in FACE_SLOTS.items():
        slots.append(dict(slot=name, name=name, **box_json(box), z=order[name], follows="torso"))
    for i, (name, box, follows) in enumerate(ARMOUR):
        slots.append(dict(slot="armour", index=i, name=name, **box_json(box), z=order["armour:" + name], follows=follows))
    slots.append(dict(slot="helmet", name="helmet", **box_json(HELMET_BOX), z=order["helmet"], follows="torso"))
    slots.append(dict(slot="weapon", name="weapon", **box_json(WEAPON_BOX), z=order["weapon"], follows="hand_front"))
    slots.append(dict(slot="load", name="load", **box_json(LOAD_BOX), z=order["load"], follows="torso"))
    rig = {
        "units": "world units; x right (the walker faces +x), y up; origin at the feet centre",
        "height": 2.5,
        "slots": slots,
        "walk": {
            "period": 0.7,
            "bob": {"amplitude": 0.03, "cycles": 2},
            "swing": {
                "thigh_back": {"amplitude": 16, "phase": 0.0},
                "thigh_front": {"amplitude": 16, "phase": 0.5},
                "shin_back": {"amplitude": 12, "phase": 0.75},
                "shin_front": {"amplitude": 12, "phase": 0.25},
                "upper_arm_back": {"amplitude": 12, "phase": 0.5},
                "upper_arm_front": {"amplitude": 12, "phase": 0.0},
                "forearm_back": {"amplitude": 8, "phase": 0.6},
                "forearm_front": {"amplitude": 8, "phase": 0.1},
            },
        },
    }
    os.makedirs(os.path.dirname(RIG_FILE), exist_ok=True)
    with open(RIG_FILE, "w", encoding="utf-8") as f:
        json.dump(rig, f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
