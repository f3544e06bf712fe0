#!/usr/bin/env python3
"""The scene art that is laid out to the main scene's geometry, and the UI frames.

Called by make_sprites.py (it passes itself for the drawing primitives). The walkers' route
and the frame sizes come from make_main_scene.py, so the art always matches the layout:
- Scene/Sky, Road, Hall, River: the backdrop, from the night sky down to the river;
- Scene/Route: the walkway along the walkers' route, in "Factory Floor" units;
- Scene/Belt, Housing, Hopper, Drip, Ripple, Sign: props;
- Scene/Frame/WxH and Scene/Pill/WxH: panels and buttons drawn at the exact aspect of their
  rectangle (the rasteriser keeps a sprite's aspect, so one square panel cannot stretch).
"""
import make_main_scene as layout

OL = "#2a1d30"
STONE, STONE2, MOSS = "#3a3046", "#2a2234", "#5fd142"
RUST, RUST2, IRON, IRON2 = "#a24e25", "#6e3119", "#5a5566", "#3a3545"


def sky(m):
    g = m.lingrad("nsky", "#0b0712", "#3b2752")
    g += m.rect(0, 0, 1000, 600, 0, "url(#nsky)", None)
    g += m.circle(780, 150, 70, "#d8e8c0", None) + m.circle(808, 132, 64, "#1a1124", None)
    for k in range(28):  # stars, spread by a fixed stride so the sky is the same every run
        x, y = (k * 379) % 1000, 30 + (k * 211) % 330
        g += m.circle(x, y, 2 + k % 3, "#b9a9d6" if k % 4 else "#e8f0c8", None)
    # distant graveyard hill and crooked trees, then the far houses
    g += m.path("M0 470Q180 380 380 440Q600 500 760 420Q880 370 1000 420L1000 600L0 600Z", "#1c1428", None)
    for x, h in ((120, 90), (300, 60), (520, 70), (690, 55), (880, 80)):
        g += m.rect(x, 470 - h, 8, h + 40, 2, "#16101f", None) + m.rect(x - 14, 485 - h, 36, 7, 2, "#16101f", None)
    for x in (60, 440, 930):
        g += m.line([(x, 600), (x, 450), (x - 30, 400)], "#120c19", 10) + m.line([(x, 480), (x + 34, 430)], "#120c19", 7)
    g += m.path("M0 540L60 540L60 500L110 470L160 500L160 540L600 540L600 510L660 480L720 510L720 540L1000 540L1000 600L0 600Z", "#140e1c", None)
    return m.doc(1000, 600, g)


def road(m):
    g = m.rect(0, 0, 1000, 100, 0, "#2c2236", None) + m.rect(0, 0, 1000, 14, 0, "#4a3d58", None)
    d = "".join("M%d %dH%d" % (0, y, 1000) for y in (40, 68))
    for k, y in enumerate((14, 40, 68)):
        d += "".join("M%d %dV%d" % (x, y, y + 28) for x in range((k % 2) * 30 + 15, 1000, 60))
    g += m.path(d, "none", "#201a2a", 3) + m.rect(0, 92, 1000, 8, 0, "#1a1322", None)
    return m.doc(1000, 100, g)


def hall(m):
    w, h = 1000, 1360
    g = m.lingrad("hwall", "#2b1f3a", "#1a1224")
    g += m.rect(0, 0, w, h, 0, "url(#hwall)", None)
    d = ""
    for k, y in enumerate(range(120, h - 80, 44)):  # brick courses
        d += "M0 %dH%d" % (y, w) + "".join("M%d %dV%d" % (x, y, y + 44) for x in range((k % 2) * 70 + 30, w, 140))
    g += m.path(d, "none", "#231830", 3)
    g += m.rect(0, 0, w, 110, 0, "#1e1529", None) + m.rect(0, 100, w, 20, 0, RUST2, None)  # roof beam
    for x in range(40, w, 120):
        g += m.circle(x, 110, 5, "#c07a4a", None)
    for x in (30, 330, 630, 930):  # iron pillars
        g += m.rect(x, 120, 40, h - 200, 4, "#1d1527", None) + m.rect(x - 6, 120, 52, 22, 4, "#2f2340", None)
    for x, y in ((160, 260), (460, 260), (760, 260), (160, 860), (760, 860)):  # glowing windows
        g += m.rect(x, y, 60, 120, 28, "#3e7a34", None) + m.rect(x + 8, y + 10, 44, 100, 20, "#6fbf46", None)
        g += m.line([(x + 30, y + 10), (x + 30, y + 110)], "#1d1527", 6) + m.line([(x + 8, y + 60), (x + 52, y + 60)], "#1d1527", 6)
    for x in (230, 770):  # hanging chains
        g += m.line([(x, 120), (x, 230)], "#3a2d4a", 6) + m.circle(x, 240, 10, "none", "#3a2d4a", 6)
    g += m.rect(0, h - 80, w, 80, 0, "#1b1423", None) + m.rect(0, h - 86, w, 10, 0, "#3a2d4a", None)  # floor edge
    return m.doc(w, h, g)


def river(m):
    w, h = 1000, 680
    g = m.lingrad("riv", "#2a6a48", "#0e2a22")
    g += m.rect(0, 0, w, h, 0, "url(#riv)", None)
    for k, y in enumerate(range(60, h, 70)):
        off = (k * 37) % 80
        d = "M%d %d" % (-off, y) + "".join("q25 -%d 50 0t50 0" % (6 + k % 3) for _ in range(12))
        g += m.path(d, "none", "#3f8a5f" if k % 2 else "#2f7a50", 4)
    for x, y, r in ((120, 200, 6), (420, 330, 5), (700, 150, 7), (860, 480, 5), (260, 560, 6)):
        g += m.circle(x, y, r, "#8dff5a", None) + m.circle(x + 14, y - 10, r / 2, "#8dff5a", None)
    g += m.rect(0, 0, w, 16, 0, "#8dff5a", None) + m.rect(0, 16, w, 8, 0, "#3f8a5f", None)  # bright surface line
    return m.doc(w, h, g)


def bank(m):
    w, h = 1000, 200
    g = m.rect(0, 0, w, h, 0, STONE2, None) + m.rect(0, 0, w, 26, 0, "#4a3d58", None)
    for k, y in enumerate((26, 84, 142)):
        g += "".join(m.rect(x, y + 4, 92, 50, 8, STONE, "#1b1423", 4) for x in range((k % 2) * 50 - 40, w, 100))
    for x in range(30, w, 160):  # moss dripping over the edge
        g += m.path("M%d 190Q%d 210 %d 200L%d 200Z" % (x, x + 20, x + 40, x), MOSS, None)
    return m.doc(w, h, g)


def route(m):
    """The walkway under the walkers' route, with a glowing pipe along it."""
    x0, x1, y0, y1 = layout.ROUTE_ART_BOUNDS
    k = 10  # SVG units per factory unit

    def pt(x, y):
        return ((x - x0) * k, (y1 - y) * k)

    paths = []
    for r, line_y in enumerate(layout.ROW_LINE_Y):
        start_y = layout.ROW_START_Y[r]
        paths.append([pt(max(layout.COLUMN_X), line_y), pt(layout.ROW_END_X, line_y)])
        for x in layout.COLUMN_X:
            paths.append([pt(x, start_y), pt(x, line_y)])
    top_y = sum(layout.REENTRY_Y) / 2
    paths.append([pt(layout.ROW_END_X, layout.ROW_LINE_Y[-1]), pt(*layout.TOP_POINT),
                  pt(layout.REENTRY_X, top_y), pt(layout.END_POINT[0], top_y)])
    def layer(dx, dy, color, width):
        d = "".join("M" + "L".join("%s %s" % (m.n(x + dx), m.n(y + dy)) for x, y in p) for p in paths)
        return m.path(d, "none", color, width)

    g = layer(0, 0, "#150f1c", 34) + layer(0, 0, "#3b3148", 26) + layer(0, 0, "#463a55", 14)
    g += layer(3, -14, "#2f7a2a", 6) + layer(3, -15, "#8dff5a", 2)  # the glowing pipe alongside
    ex, ey = pt(layout.END_POINT[0], top_y)
    g += m.circle(ex, ey, 30, "#6b4596", OL, 5) + m.circle(ex, ey, 18, "#ef8fb0", OL, 4)  # the brain vat
    return m.doc((x1 - x0) * k, (y1 - y0) * k, g)


def belt(m):
    g = m.rect(0, 20, 1000, 100, 14, IRON2) + m.rect(0, 30, 1000, 30, 0, "#4d465a", None)
    g += "".join(m.line([(x, 28), (x + 26, 112)], "#241c2e", 8) for x in range(20, 1000, 90))
    g += "".join(m.circle(x, 116, 18, RUST, OL, 4) + m.circle(x, 116, 5, OL, None) for x in range(60, 1000, 220))
    return m.doc(1000, 137, g)


def housing(m):
    g = m.rect(10, 30, 180, 170, 16, "#45394f") + m.rect(30, 120, 140, 70, 10, "#140e1a")
    g += m.rect(0, 10, 200, 36, 8, RUST2) + "".join(m.circle(x, 28, 6, "#c07a4a", None) for x in (20, 100, 180))
    g += m.rect(70, 60, 60, 40, 8, "#3e7a34") + m.rect(78, 68, 44, 24, 6, "#8dff5a", None)
    g += "".join(m.line([(x, 120), (x, 190)], RUST, 6) for x in (50, 80, 110, 140))
    return m.doc(200, 200, g)


def hopper(m):
    g = m.poly([(10, 20), (190, 20), (130, 130), (70, 130)], IRON) + m.rect(0, 8, 200, 26, 8, RUST2)
    g += m.rect(76, 128, 48, 112, 6, IRON2) + m.rect(86, 136, 28, 96, 4, "#2f7a2a", None)
    g += m.line([(60, 60), (140, 60)], "#7a7388", 6) + m.circle(100, 92, 14, "#eee6d0")
    return m.doc(200, 240, g)


def drip(m):
    return m.doc(40, 56, m.path("M20 4Q36 30 34 40Q32 54 20 54Q8 54 6 40Q4 30 20 4Z", "#8dff5a", "#2f7a2a", 4))


def ripple(m):
    return m.doc(200, 80, m.ellipse(100, 40, 94, 34, "none", "#b8ff8e", 6) + m.ellipse(100, 40, 60, 20, "none", "#5fd142", 4))


def sign(m):
    g = m.rect(6, 14, 388, 100, 14, "#5a3a22") + m.rect(18, 24, 364, 80, 8, "#6e4a2c", None)
    g += m.line([(30, 50), (370, 46)], "#5a3a22", 3) + m.line([(30, 80), (370, 84)], "#5a3a22", 3)
    g += "".join(m.circle(x, 64, 7, "#b9b2c4", OL, 3) for x in (28, 372))
    return m.doc(400, 120, g)


def frame(m, w, h):
    """A panel at its own size, in canvas units: rim and inset keep their width."""
    return m.doc(w, h, m.rect(4, 4, w - 8, h - 8, 24, "#2a1e38", "#8a63b8", 6)
                 + m.rect(16, 16, w - 32, h - 32, 14, "#4a2f66", None))


def pill(m, w, h, base="#2f7a2a", face="#5fd142", shine="#b8ff8e", rim=OL, rim_width=6):
    """The round button: a face over its darker base, a shine along its top, in its rim."""
    r = min(w, h) / 2 - 4
    return m.doc(w, h, m.rect(4, 10, w - 8, h - 14, r, base, rim, rim_width)
                 + m.rect(4, 4, w - 8, h - 14, r, face, rim, rim_width)
                 + m.line([(r + 4, 18), (w - r - 4, 18)], shine, 6))


def ui_frames(m):
    for kind, (w, h) in sorted(layout.frame_sizes()):
        draw = frame if kind == "Frame" else pill
        m.write("Scene/%s/%dx%d/0.svg" % (kind, w, h), draw(m, w, h))


def write_all(m):
    for name, art in (("Sky", sky), ("Road", road), ("Hall", hall), ("River", river), ("Bank", bank),
                      ("Route", route), ("Belt", belt), ("Housing", housing), ("Hopper", hopper),
                      ("Drip", drip), ("Ripple", ripple), ("Sign", sign)):
        m.write("Scene/%s/0.svg" % name, art(m))
    ui_frames(m)
