#!/usr/bin/env python3
"""Draws the browser game's home-screen icons from the game's own art: the skull of
Scene/Skull on the night colour of the factory, with a brain coin from Scene/Income.
Writes apps/web/page/icon.svg, icon-192.png and icon-512.png, and the maskable
icon-maskable-192.png and icon-maskable-512.png (rasterised with build/render_svg, the game's
own SVG rasteriser; see tools/preview_sprites.py)."""
import os
import re
import subprocess
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
PAGE = os.path.join(ROOT, "apps", "web", "page")


def inner(sprite):
    with open(os.path.join(ROOT, "assets", "sprites", sprite, "0.svg")) as f:
        svg = f.read()
    box = re.search(r'viewBox="([^"]+)"', svg).group(1)
    body = re.sub(r"^<svg[^>]*>", "", svg).replace("</svg>", "")
    return box, body


# Nested <svg> elements are not drawn by every rasteriser; a scaled group is.
def placed(x, y, size, box, body):
    bx, by, bw, bh = (float(v) for v in box.split())
    k = size / max(bw, bh)
    return f'<g transform="translate({x} {y}) scale({k:.4f}) translate({-bx} {-by})">{body}</g>'


NIGHT = "#2a1d30"
# The art reaches 260 of 512 from the centre (the coin's rim); a maskable icon keeps it within
# 200, inside the circle of 40% of the size that every launcher's mask leaves whole.
MASKABLE_SCALE = 200 / 260


def art():
    skull_box, skull = inner("Scene/Skull")
    coin_box, coin = inner("Scene/Income")
    return (
        '<circle cx="256" cy="236" r="200" fill="#3f3848"/>'
        + placed(76, 48, 360, skull_box, skull)
        + placed(300, 300, 170, coin_box, coin)
    )


def svg(background, body):
    return (
        '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 512 512" width="512" height="512">'
        + background + body + "</svg>\n"
    )


def icon():
    return svg(f'<rect width="512" height="512" rx="96" fill="{NIGHT}"/>', art())


# The launcher cuts its own shape out of it: the night colour to every edge.
def maskable():
    k = MASKABLE_SCALE
    return svg(f'<rect width="512" height="512" fill="{NIGHT}"/>',
               f'<g transform="translate(256 256) scale({k:.4f}) translate(-256 -256)">{art()}</g>')


def main():
    path = os.path.join(PAGE, "icon.svg")
    with open(path, "w") as f:
        f.write(icon())
    tool = os.path.join(ROOT, "build", "render_svg")
    if not os.path.exists(tool):
        os.makedirs(os.path.dirname(tool), exist_ok=True)
        subprocess.check_call(
            "cc tools/render_svg.c -o build/render_svg $(pkg-config --cflags --libs sdl2 SDL2_image)",
            shell=True, cwd=ROOT)
    with tempfile.TemporaryDirectory() as tmp:
        mask = os.path.join(tmp, "icon-maskable.svg")
        with open(mask, "w") as f:
            f.write(maskable())
        jobs = "".join(f"{source}\t{os.path.join(PAGE, f'{name}-{n}.png')}\t{n}\t{n}\n"
                       for source, name in ((path, "icon"), (mask, "icon-maskable")) for n in (192, 512))
        subprocess.run([tool], input=jobs.encode(), check=True)


if __name__ == "__main__":
    main()
