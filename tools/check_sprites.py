#!/usr/bin/env python3
"""Checks assets/sprites/ and assets/rig/undead.json.

- every .svg parses as XML, has an <svg> root with a viewBox, and uses only what the
  game's rasteriser draws (no text, filters, masks, patterns, CSS, images, radial gradients);
- every sprite folder holds 0.svg .. (n-1).svg with no gaps and nothing else;
- the per-type look table (below) finds its body sheets, ears, eyes, heads and mouths;
- each fabricator type 1..20 has 12 armour pieces, a helmet and a weapon; the blank sprite
  and the six research icons exist;
- the rig names every slot once and each character sprite's viewBox matches its slot size.
Exit status 0 when all is well, 1 otherwise (each problem is printed).
"""
import json
import os
import re
import sys
import xml.etree.ElementTree as ET

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SPR = os.path.join(ROOT, "assets", "sprites")
RIG = os.path.join(ROOT, "assets", "rig", "undead.json")
BODY_PARTS = 12

# Look per fabricator type: folder/sprite of body sheet, ears, eyes, head, mouth; tint of body and head.
O, G, B, V = (255, 190, 120), (148, 178, 119), (170, 186, 230), (206, 230, 170)
_ROWS = [  # type, body, ears, eyes, head, mouth, tint
    (1, (4, 0), None, (3, 3), (4, 7), None, O),
    (2, (4, 4), None, (3, 3), (4, 5), None, None),
    (3, (4, 5), None, (3, 4), (4, 4), None, (202, 255, 192)),
    (4, (4, 6), None, (3, 2), (4, 3), None, None),
    (5, (4, 1), None, (3, 1), (4, 2), None, O),
    (6, (5, 0), None, (4, 5), (5, 0), (2, 0), G),
    (7, (5, 1), None, (4, 1), (5, 1), (2, 1), B),
    (8, (5, 0), None, (4, 2), (5, 0), (2, 2), G),
    (9, (5, 1), None, (4, 3), (5, 1), (2, 3), G),
    (10, (5, 0), None, (4, 4), (5, 0), (2, 4), V),
    (11, (2, 1), (1, 0), (4, 0), (2, 0), (2, 1), None),
    (12, (2, 2), (1, 1), (4, 1), (2, 1), (2, 0), None),
    (13, (2, 3), (1, 2), (4, 2), (2, 2), (2, 2), None),
    (14, (2, 1), (1, 3), (4, 5), (2, 3), (0, 0), None),
    (15, (2, 2), (1, 0), (4, 6), (2, 0), (0, 1), None),
    (16, (1, 0), (0, 0), (0, 3), (1, 0), (0, 1), None),
    (17, (1, 0), (0, 1), (0, 0), (1, 0), (0, 0), (82, 66, 48)),
    (18, (1, 0), (0, 0), (0, 1), (1, 0), (0, 1), None),
    (19, (1, 1), (0, 2), (0, 2), (1, 1), (0, 0), None),
    (20, (1, 1), (0, 3), (0, 3), (1, 1), (0, 1), None),
]
LOOK = {r[0]: dict(body=r[1], ears=r[2], eyes=r[3], head=r[4], mouth=r[5], tint=r[6]) for r in _ROWS}

ALLOWED = {"svg", "g", "path", "rect", "circle", "ellipse", "polygon", "polyline", "line", "defs",
           "linearGradient", "stop"}
FORBIDDEN_ATTRS = {"class", "style", "filter", "mask", "clip-path"}
SVGNS = "{http://www.w3.org/2000/svg}"

problems = []


def bad(msg):
    problems.append(msg)


def sprites_in(rel):
    """Sorted sprite numbers directly in a folder, or None if the folder is missing."""
    d = os.path.join(SPR, rel)
    if not os.path.isdir(d):
        return None
    nums = []
    for f in os.listdir(d):
        p = os.path.join(d, f)
        if os.path.isfile(p):
            m = re.fullmatch(r"(0|[1-9][0-9]*)\.svg", f)
            if m:
                nums.append(int(m.group(1)))
            else:
                bad("%s: unexpected file %s" % (rel, f))
    return sorted(nums)


def count(rel):
    nums = sprites_in(rel)
    return 0 if nums is None else len(nums)


def check_svg(path, rel):
    try:
        root = ET.parse(path).getroot()
    except ET.ParseError as e:
        bad("%s: not XML (%s)" % (rel, e))
        return None
    if root.tag != SVGNS + "svg":
        bad("%s: root is %s" % (rel, root.tag))
    vb = root.get("viewBox")
    if not vb or len(vb.replace(",", " ").split()) != 4:
        bad("%s: no viewBox" % rel)
        vb = None
    for el in root.iter():
        tag = el.tag.replace(SVGNS, "")
        if tag not in ALLOWED:
            bad("%s: element <%s> not allowed" % (rel, tag))
        for a in el.attrib:
            if a in FORBIDDEN_ATTRS:
                bad("%s: attribute %s not allowed" % (rel, a))
    if os.path.getsize(path) > 8192:
        bad("%s: larger than 8 KB" % rel)
    return [float(v) for v in vb.replace(",", " ").split()] if vb else None


def main():
    viewboxes = {}
    for d, dirs, files in os.walk(SPR):
        rel = os.path.relpath(d, SPR).replace(os.sep, "/")
        for f in files:
            r = rel + "/" + f
            if f.endswith(".svg"):
                viewboxes[r] = check_svg(os.path.join(d, f), r)
        nums = sprites_in(rel) if files else None
        if nums and nums != list(range(len(nums))):
            bad("%s: sprite numbers not contiguous from 0: %s" % (rel, nums))

    base = "Undead Parts/BodyParts/"
    if count(base + "Other") < 1:
        bad("no blank sprite under %sOther" % base)
    else:
        vb = viewboxes.get(base + "Other/0.svg")
        tree = ET.parse(os.path.join(SPR, base, "Other", "0.svg")).getroot()
        if len(list(tree)) != 0:
            bad("the blank sprite is not empty")

    for t, look in sorted(LOOK.items()):
        k, s = look["body"]
        n = count(base + "Body/%d/%d" % (k, s))
        if n != BODY_PARTS:
            bad("type %d: body sheet Body/%d/%d has %d parts, wants %d" % (t, k, s, n, BODY_PARTS))
        for slot in ("ears", "eyes", "head", "mouth"):
            ref = look[slot]
            if ref is None:
                continue
            folder = base + "%s/%d" % (slot.capitalize(), ref[0])
            if count(folder) <= ref[1]:
                bad("type %d: %s wants sprite %d of %s, which holds %d" % (t, slot, ref[1], folder, count(folder)))
        if count("Equipment/Armour/%d" % t) != 12:
            bad("type %d: %d armour pieces, wants 12" % (t, count("Equipment/Armour/%d" % t)))
        for kind in ("Helmet", "Weapons"):
            if count("Equipment/%s/%d" % (kind, t)) < 1:
                bad("type %d: no %s sprite" % (t, kind))
    if count("UI") < 6:
        bad("UI holds %d research icons, wants 6 (0 and upgrades 1..5)" % count("UI"))

    # rig
    rig = json.load(open(RIG))
    seen = set()
    for s in rig["slots"]:
        key = (s["slot"], s.get("index"))
        if key in seen:
            bad("rig: slot %s twice" % (key,))
        seen.add(key)
        for f in ("x", "y", "w", "h", "z"):
            if f not in s:
                bad("rig: slot %s lacks %s" % (s["name"], f))
    names = {s["name"] for s in rig["slots"]}
    for s in rig["slots"]:
        for f in ("parent", "follows"):
            if s.get(f) and s[f] not in names:
                bad("rig: %s %s %s is not a slot" % (s["name"], f, s[f]))
    wanted = {("body", i) for i in range(BODY_PARTS)} | {("armour", i) for i in range(12)} | {
        (n, None) for n in ("ears", "head", "eyes", "eyebrows", "mouth", "hair", "beard", "helmet", "weapon", "load")}
    for key in sorted(wanted - seen, key=str):
        bad("rig: slot %s missing" % (key,))
    zs = [s["z"] for s in rig["slots"]]
    if len(set(zs)) != len(zs):
        bad("rig: draw orders are not distinct")
    size = {(s["slot"], s.get("index")): (s["w"], s["h"]) for s in rig["slots"]}

    def expect(rel, key):
        vb = viewboxes.get(rel)
        if vb is None:
            return
        w, h = size[key]
        if abs(vb[2] - w * 100) > 0.6 or abs(vb[3] - h * 100) > 0.6:
            bad("%s: viewBox %gx%g does not match slot %s (%gx%g world units)" % (rel, vb[2], vb[3], key, w, h))

    for rel in viewboxes:
        parts = rel.split("/")
        if rel.startswith(base + "Body/") or rel.startswith("Deliveryman/Body/"):
            expect(rel, ("body", int(parts[-1][:-4])))
        elif rel.startswith(base) and parts[2] in ("Ears", "Eyes", "Head", "Mouth", "Hair", "Beard", "Eyebrows"):
            expect(rel, (parts[2].lower(), None))
        elif rel.startswith("Equipment/Armour/"):
            expect(rel, ("armour", int(parts[-1][:-4])))
        elif rel.startswith("Equipment/Helmet/"):
            expect(rel, ("helmet", None))
        elif rel.startswith("Equipment/Weapons/"):
            expect(rel, ("weapon", None))
        elif rel.startswith("Deliveryman/") and parts[1] != "Body":
            expect(rel, (parts[1].lower(), None))

    for p in problems:
        print("PROBLEM:", p)
    print("%d sprites checked, %d problems" % (len(viewboxes), len(problems)))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
