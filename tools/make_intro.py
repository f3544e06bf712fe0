#!/usr/bin/env python3
"""Writes the intro clip's pictures, assets/sprites/Intro/0.svg ... 11.svg.

The start scene's video player shows picture frame x 12 / frameCount, so twelve pictures
make a clip of four and a half seconds: night falls on the foundry, its windows light up,
hands rise from the ground and the foundry's emblem appears.
"""
import math
import os

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "assets", "sprites", "Intro")
W, H = 540, 960
INK = "#2a1d30"
PICTURES = 12


def sky(t):
    top = (18 + int(20 * (1 - t)), 11, 26 + int(30 * (1 - t)))
    bottom = (59 + int(60 * (1 - t)), 39, 82)
    hexa = lambda c: "#%02x%02x%02x" % c
    return (f'<linearGradient id="sky" x1="0%" y1="0%" x2="0%" y2="100%">'
            f'<stop offset="0" stop-color="{hexa(top)}"/><stop offset="1" stop-color="{hexa(bottom)}"/>'
            f'</linearGradient><rect x="0" y="0" width="{W}" height="{H}" fill="url(#sky)"/>')


def moon(t):
    y = 420 - 260 * t
    return (f'<circle cx="400" cy="{y:.0f}" r="70" fill="#f4f0c8" stroke="{INK}" stroke-width="6"/>'
            f'<circle cx="380" cy="{y - 15:.0f}" r="12" fill="#d9d3a0"/>'
            f'<circle cx="420" cy="{y + 20:.0f}" r="8" fill="#d9d3a0"/>')


def foundry(lit):
    parts = [f'<rect x="60" y="520" width="420" height="260" fill="#2b1f3a" stroke="{INK}" stroke-width="8"/>',
             f'<polygon points="60,520 170,440 280,520" fill="#3a2a4d" stroke="{INK}" stroke-width="8"/>',
             f'<polygon points="260,520 370,440 480,520" fill="#3a2a4d" stroke="{INK}" stroke-width="8"/>',
             f'<rect x="400" y="330" width="50" height="190" fill="#4a3560" stroke="{INK}" stroke-width="8"/>',
             f'<rect x="110" y="380" width="40" height="140" fill="#4a3560" stroke="{INK}" stroke-width="8"/>']
    for i in range(6):
        x = 95 + i * 62
        on = i < lit
        colour = "#9fe870" if on else "#1a1224"
        parts.append(f'<rect x="{x}" y="590" width="36" height="54" rx="6" fill="{colour}" '
                     f'stroke="{INK}" stroke-width="5"/>')
    parts.append(f'<rect x="220" y="680" width="100" height="100" rx="10" fill="#a24e25" '
                 f'stroke="{INK}" stroke-width="8"/>')
    return "".join(parts)


def smoke(t):
    out = []
    for i in range(4):
        r = 18 + 10 * i
        y = 320 - 55 * i - 30 * t
        x = 425 + 18 * math.sin(i + 3 * t)
        out.append(f'<circle cx="{x:.0f}" cy="{y:.0f}" r="{r}" fill="#5b4a6e" opacity="0.7"/>')
    return "".join(out)


def ground():
    return (f'<rect x="0" y="780" width="{W}" height="{H - 780}" fill="#231a2e"/>'
            f'<path d="M0 780 Q135 760 270 785 T540 775 L540 800 L0 800 Z" fill="#3b5a2e" '
            f'stroke="{INK}" stroke-width="6"/>')


def hands(rise):
    out = []
    for i, x in enumerate((90, 200, 340, 460)):
        h = max(0.0, min(1.0, rise * 1.6 - i * 0.2)) * 90
        if h <= 0:
            continue
        top = 830 - h
        out.append(f'<path d="M{x - 14} 840 L{x - 14} {top + 20:.0f} Q{x - 16} {top:.0f} {x - 6} '
                   f'{top:.0f} L{x - 6} {top - 22:.0f} Q{x} {top - 30:.0f} {x + 6} {top - 22:.0f} '
                   f'L{x + 6} {top:.0f} Q{x + 18} {top + 4:.0f} {x + 14} {top + 24:.0f} L{x + 14} 840 Z" '
                   f'fill="#9fd67a" stroke="{INK}" stroke-width="5"/>')
    return "".join(out)


def emblem(t):
    if t <= 0:
        return ""
    s = 0.4 + 0.6 * t
    return (f'<g transform="translate(270 210) scale({s:.3f}) translate(-256 -170)" opacity="{t:.2f}">'
            f'<circle cx="256" cy="170" r="130" fill="#a24e25" stroke="{INK}" stroke-width="8"/>'
            f'<circle cx="256" cy="170" r="104" fill="#4a2f66" stroke="{INK}" stroke-width="8"/>'
            f'<path d="M186 176Q182 94 256 90Q332 94 326 176Q326 240 256 244Q186 240 186 176Z" '
            f'fill="#9fd67a" stroke="{INK}" stroke-width="8"/>'
            f'<circle cx="226" cy="166" r="20" fill="#ffffff" stroke="{INK}" stroke-width="6"/>'
            f'<circle cx="290" cy="160" r="24" fill="#fffbe0" stroke="{INK}" stroke-width="6"/>'
            f'<circle cx="229" cy="166" r="8" fill="{INK}"/><circle cx="293" cy="162" r="9" fill="{INK}"/>'
            f'<path d="M212 206Q256 232 302 204Q256 218 212 206Z" fill="#3a1d2c" stroke="{INK}" '
            f'stroke-width="5"/></g>')


def picture(n):
    t = n / (PICTURES - 1)
    body = (sky(t) + moon(t) + smoke(t) + foundry(int(t * 8)) + ground() +
            hands(max(0.0, (t - 0.35) / 0.65)) + emblem(max(0.0, (t - 0.6) / 0.4)))
    return (f'<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 {W} {H}" width="{W}" '
            f'height="{H}">{body}</svg>\n')


def main():
    os.makedirs(OUT, exist_ok=True)
    for n in range(PICTURES):
        with open(os.path.join(OUT, f"{n}.svg"), "w") as f:
            f.write(picture(n))


if __name__ == "__main__":
    main()
