#!/usr/bin/env python3
"""Renders preview sheets of the sprites into build/preview/ (not shipped).

Every sprite is rasterised by build/render_svg (SDL2_image, the game's own rasteriser), then
characters are put together from assets/rig/undead.json with the look table's tints, and the
scene art and icons are laid out by ImageMagick's montage.
    python3 tools/preview_sprites.py [--pose]   (--pose: draw the walk pose at a quarter cycle)
"""
import json
import math
import os
import struct
import subprocess
import sys
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from check_sprites import LOOK  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SPR = os.path.join(ROOT, "assets", "sprites")
OUT = os.path.join(ROOT, "build", "preview")
TMP = os.path.join(OUT, "parts")
PX = 72  # pixels per world unit


def png_read(path):
    data = open(path, "rb").read()
    pos, idat, w = 8, b"", 0
    while pos < len(data):
        ln, typ = struct.unpack(">I4s", data[pos:pos + 8])
        chunk = data[pos + 8:pos + 8 + ln]
        if typ == b"IHDR":
            w, h, depth, ctype = struct.unpack(">IIBB", chunk[:10])
            assert depth == 8 and ctype == 6, "expects RGBA8"
        elif typ == b"IDAT":
            idat += chunk
        pos += 12 + ln
    raw = zlib.decompress(idat)
    stride = w * 4
    rows, prev = [], bytearray(stride)
    for y in range(h):
        f = raw[y * (stride + 1)]
        cur = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = cur[i - 4] if i >= 4 else 0
            b = prev[i]
            c = prev[i - 4] if i >= 4 else 0
            if f == 1:
                cur[i] = (cur[i] + a) & 255
            elif f == 2:
                cur[i] = (cur[i] + b) & 255
            elif f == 3:
                cur[i] = (cur[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                cur[i] = (cur[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(cur)
        prev = cur
    return w, h, rows


def png_write(path, w, h, pix):
    raw = b"".join(b"\0" + bytes(pix[y * w * 4:(y + 1) * w * 4]) for y in range(h))
    def chunk(t, d):
        return struct.pack(">I", len(d)) + t + d + struct.pack(">I", zlib.crc32(t + d) & 0xffffffff)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def render(jobs):
    tool = os.path.join(ROOT, "build", "render_svg")
    if not os.path.exists(tool):
        subprocess.check_call("cc tools/render_svg.c -o build/render_svg $(pkg-config --cflags --libs sdl2 SDL2_image)", shell=True, cwd=ROOT)
    inp = "".join("%s\t%s\t%d\t%d\n" % j for j in jobs)
    r = subprocess.run([tool], input=inp.encode(), capture_output=True)
    if r.stdout:
        print(r.stdout.decode())


class Canvas:
    def __init__(self, w, h, bg=(58, 44, 74)):
        self.w, self.h = w, h
        self.pix = bytearray(bytes((bg[0], bg[1], bg[2], 255)) * (w * h))

    def blit(self, img, x0, y0, tint=(255, 255, 255), turns=()):
        """turns: (degrees counter-clockwise, pivot in pixels), applied in order."""
        w, h, rows = img
        rots = [(math.cos(math.radians(-a)), math.sin(math.radians(-a)), p) for a, p in turns]
        for y in range(h):
            row = rows[y]
            for x in range(w):
                a = row[x * 4 + 3]
                if a == 0:
                    continue
                tx, ty = x0 + x, y0 + y
                for ca, sa, (px, py) in rots:
                    dx, dy = tx - px, ty - py
                    tx, ty = px + dx * ca - dy * sa, py + dx * sa + dy * ca
                tx, ty = int(round(tx)), int(round(ty))
                if not (0 <= tx < self.w and 0 <= ty < self.h):
                    continue
                i = (ty * self.w + tx) * 4
                for c in range(3):
                    s = row[x * 4 + c] * tint[c] // 255
                    self.pix[i + c] = (s * a + self.pix[i + c] * (255 - a)) // 255


def sprite(rel, w, h, cache={}):
    key = (rel, w, h)
    if key not in cache:
        out = os.path.join(TMP, rel.replace("/", "_").replace(" ", "_")[:-4] + "_%dx%d.png" % (w, h))
        render([(os.path.join(SPR, rel), out, w, h)])
        cache[key] = png_read(out)
    return cache[key]


def character(canvas, ox, oy, sprites, tints, rig, pose):
    """sprites: slot key -> sprite path; ox, oy: pixel position of the feet centre."""
    slots = {(s["slot"], s.get("index")): s for s in rig["slots"]}
    by_name = {s["name"]: s for s in rig["slots"]}
    t = 0.25 if pose else None

    def angle_of(name):
        if t is None:
            return 0.0
        sw = rig["walk"]["swing"].get(name)
        return sw["amplitude"] * math.sin(2 * math.pi * (t + sw["phase"])) if sw else 0.0

    def chain(name):  # list of (angle, pivot) from the root down to this part
        s = by_name[name]
        out = chain(s["parent"]) if s.get("parent") else []
        return out + [(angle_of(name), (s["pivot"]["x"], s["pivot"]["y"]))]

    for s in sorted(rig["slots"], key=lambda s: s["z"]):
        key = (s["slot"], s.get("index"))
        if key not in sprites:
            continue
        w, h = max(1, round(s["w"] * PX)), max(1, round(s["h"] * PX))
        img = sprite(sprites[key], w, h)
        x0 = ox + (s["x"] - s["w"] / 2) * PX
        y0 = oy - (s["y"] + s["h"] / 2) * PX
        follow = s["name"] if s["slot"] == "body" else s.get("follows")
        turns = []
        if follow and t is not None:  # deepest joint first, then up to the root
            turns = [(a, (ox + p[0] * PX, oy - p[1] * PX)) for a, p in reversed(chain(follow))]
        canvas.blit(img, x0, y0, tints.get(s["slot"], (255, 255, 255)), turns)


def main():
    pose = "--pose" in sys.argv
    os.makedirs(TMP, exist_ok=True)
    rig = json.load(open(os.path.join(ROOT, "assets", "rig", "undead.json")))
    cols, cw, ch = 7, 220, 250
    cells = []
    for t in range(1, 21):
        for research in (0, 5):
            cells.append((t, research))
    cells.append(("deliveryman", 0))
    rows = (len(cells) + cols - 1) // cols
    cv = Canvas(cols * cw, rows * ch)
    base = "Undead Parts/BodyParts/"
    for idx, (t, research) in enumerate(cells):
        ox, oy = (idx % cols) * cw + cw // 2, (idx // cols) * ch + ch - 20
        sprites, tints = {}, {}
        if t == "deliveryman":
            for i in range(12):
                sprites[("body", i)] = "Deliveryman/Body/%d.svg" % i
            for slot in ("Head", "Eyes", "Mouth", "Beard", "Ears", "Helmet", "Load"):
                sprites[(slot.lower(), None)] = "Deliveryman/%s/0.svg" % slot
        else:
            look = LOOK[t]
            bk, bs = look["body"]
            for i in range(12):
                sprites[("body", i)] = base + "Body/%d/%d/%d.svg" % (bk, bs, i)
            for slot in ("ears", "eyes", "head", "mouth"):
                if look.get(slot):
                    k, s = look[slot]
                    sprites[(slot, None)] = base + "%s/%d/%d.svg" % (slot.capitalize(), k, s)
            if look.get("tint"):
                tints["body"] = tints["head"] = look["tint"]
            if research:
                for i in range(12):
                    sprites[("armour", i)] = "Equipment/Armour/%d/%d.svg" % (t, i)
                sprites[("helmet", None)] = "Equipment/Helmet/%d/0.svg" % t
                sprites[("weapon", None)] = "Equipment/Weapons/%d/0.svg" % t
        character(cv, ox, oy, sprites, tints, rig, pose)
    out = os.path.join(OUT, "characters%s.png" % ("_pose" if pose else ""))
    png_write(out, cv.w, cv.h, cv.pix)
    print(out)

    # scene art and icons, as the engine would rasterise them
    jobs, files = [], []
    for d, _, fs in sorted(os.walk(SPR)):
        rel = os.path.relpath(d, SPR)
        if not (rel.startswith("Scene") or rel.startswith("UI")):
            continue
        for f in sorted(fs, key=lambda f: int(f[:-4])):
            o = os.path.join(TMP, "scene_" + (rel + "_" + f).replace("/", "_")[:-4] + ".png")
            size = (180, 320) if ("Background" in rel or "Vignette" in rel) else (140, 140)
            jobs.append((os.path.join(d, f), o, size[0], size[1]))
            files.append((o, rel + "/" + f))
    render(jobs)
    args = ["montage", "-background", "#3a2c4a", "-fill", "white", "-pointsize", "11"]
    for o, label in files:
        args += ["-label", label, o]
    args += ["-tile", "8x", "-geometry", "+6+6", os.path.join(OUT, "scene.png")]
    subprocess.check_call(args)
    print(os.path.join(OUT, "scene.png"))


if __name__ == "__main__":
    main()
