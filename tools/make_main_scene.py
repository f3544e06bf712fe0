#!/usr/bin/env python3
"""Writes assets/scenes/MainScene.json, the factory scene.

The scene is data; this script only saves typing twenty fabricators and the screens by
hand. Each part of the scene has its own function. Child order matters: the game finds
screens and markers by child index. The places of the children of "GUI" and the tutorial
pointer's spots come from the game's own tables (src/screens/GuiScreens.h and
src/screens/PointerSpots.h), read here.
"""
import json
import math
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


# ---------------------------------------------------------------- the game's tables

class TableError(Exception):
    pass


def game_header(name):
    with open(os.path.join(ROOT, "src", "screens", name)) as f:
        return f.read()


def number(literal):
    """A C++ number as Python writes it back: 202 stays an int, 4.19f is 4.19."""
    literal = literal.rstrip("f")
    return float(literal) if "." in literal else int(literal)


NUMBER = r"(-?\d+(?:\.\d+)?f?)"


def enum_members(text, enum):
    """The members of an enum class, each with its value, in order."""
    found = re.search(r"enum class %s\b[^{]*\{(.*?)\};" % enum, text, re.S)
    if not found:
        raise TableError("no enum class %s" % enum)
    members, value = [], 0
    for m in re.finditer(r"^\s*(\w+)(?:\s*=\s*(\d+))?,", found.group(1), re.M):
        value = int(m.group(2)) if m.group(2) else value
        members.append((m.group(1), value))
        value += 1
    return members


def table_rows(text, enum, row):
    """The rows {Enum::Name, ...} of a table, each as (Name, its fields), checked to be one
    row per member in the enum's order."""
    rows = [(m.group(1), m.groups()[1:])
            for m in re.finditer(r"\{%s::(\w+), %s\}" % (enum, row), text)]
    members = enum_members(text, enum)
    if [name for name, _ in rows] != [name for name, _ in members] or \
            [value for _, value in members] != list(range(len(members))):
        raise TableError("%s: the table's rows %s do not follow the enum %s one for one"
                         % (enum, [name for name, _ in rows], members))
    return rows


def read_gui_screens(text):
    """[(member, object name)] of the children of "GUI", in child order."""
    return [(name, fields[0]) for name, fields in table_rows(text, "GuiScreen", r'"([^"]+)"')]


def read_pointer_spots(text):
    """{member: (x, y)} of the tutorial's pointer, and where the tutorial puts the camera."""
    spots = {name: (number(x), number(y))
             for name, (x, y) in table_rows(text, "PointerSpot", NUMBER + ", " + NUMBER)}
    camera = re.search(r"kTutorialCamera\{%s, %s, %s\}" % (NUMBER, NUMBER, NUMBER), text)
    if not camera:
        raise TableError("no kTutorialCamera")
    return spots, tuple(number(v) for v in camera.groups())


try:
    _GUI_HEADER = game_header("GuiScreens.h")
    GUI_OBJECT = re.search(r'kGuiObject = "([^"]+)"', _GUI_HEADER).group(1)
    GUI_SCREENS = read_gui_screens(_GUI_HEADER)
    POINTER_SPOTS, TUTORIAL_CAMERA_AT = read_pointer_spots(game_header("PointerSpots.h"))
except (OSError, AttributeError, TableError) as e:
    sys.exit("make_main_scene.py: cannot read the game's tables: %s" % e)
GUI_INDEX = {name: i for i, (name, _) in enumerate(GUI_SCREENS)}


def gui_path(screen):
    """The path the game finds a child of "GUI" by: "GUI/#4" for ShopScreen."""
    return "%s/#%d" % (GUI_OBJECT, GUI_INDEX[screen])


# The walkers' route, in the units of "Piped Zombies" (the game's rules fix these).
COLUMN_X = [-18.7, -10.69, -2.55, 5.43, 13.45]
ROW_START_Y = [2.84, -11.94, -29.91, -48.12]
ROW_LINE_Y = [-3.78, -21.23, -39.16, -57.27]
ROW_END_X = -28.68
TOP_POINT = (-28.68, 8.3)
REENTRY_X = -29.71
REENTRY_Y = (13.18, 15.17)
END_POINT = (19.0, 14.27)
ROUTE_ART_BOUNDS = (-33.0, 23.0, -61.0, 18.0)  # x0, x1, y0, y1 of Scene/Route

# World layout. "Fabricators", "Piped Zombies" and "Factory Floor" share one transform so
# the machines, the walkers and the walkway line up. A machine sits 4.2 units above where
# its walkers start. The scale is as large as the five columns allow on a 9:16 phone, so
# that at the lowest stop (y -34.6) the last row stands whole under the head-up bar; the
# first machine stays under the tutorial's pointer (TUTORIAL_FABRICATOR).
FACTORY_SCALE = [0.555, 0.555, 1]
FABRICATOR_1 = (-5.55, 9.8)  # world centre of the first machine
FACTORY_POSITION = [round(FABRICATOR_1[0] - FACTORY_SCALE[0] * COLUMN_X[0], 4),
                    round(FABRICATOR_1[1] - FACTORY_SCALE[1] * (ROW_START_Y[0] + 4.2), 4), 0]
FABRICATOR_SIZE = 7  # machine, collider: units of "Fabricators"
# The deliveryman walks local x 30 .. 84.51 at y 39.1: world x -10 .. 11.8 at y 30.
ROAD_POSITION = [-22.0, 14.36, 0]
ROAD_SCALE = [0.4, 0.4, 1]
# The belt's four segments run local x 48 .. 141.25; the housings hide where they wrap.
BELT_POSITION = [-26.8, -30.2, 0]
BELT_SCALE = [0.3, 0.3, 1]
BELT_SEGMENT = (141.25 - 48) / 4
# The gate stands where the deliveryman picks up (world x -10), on the road.
GATE_POSITION = [-5.5, 22.0, -51.0]  # in the hall's top wall, under the tutorial's first pointer


def obj(name, components=None, children=None, position=None, tag=None, active=True,
        scale=None, rotation=None):
    o = {"name": name}
    if tag:
        o["tag"] = tag
    if not active:
        o["active"] = False
    if position is not None:
        o["position"] = position
    if rotation is not None:
        o["rotation"] = rotation
    if scale is not None:
        o["scale"] = scale
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


# On the smallest phone (360x640) a canvas unit is a third of a pixel: body text is at
# least 39 units (13 px), small print at least 36 (12 px), and every button at least
# TAP units (44 px) each way. Texts whose value the game writes shrink to fit their box,
# not below SMALL_TEXT.
BODY_TEXT, SMALL_TEXT, TAP = 39, 36, 132


def text(value="", size=BODY_TEXT, color=None, align="center", fit=False):
    t = {"component": "TextLabel", "text": value, "fontSize": size, "align": align}
    if color:
        t["color"] = color
    if fit:
        t["bestFit"] = True
        t["minFontSize"] = SMALL_TEXT
    return t


def box(w, h, anchor=None):
    b = {"component": "RectBox", "width": w, "height": h}
    if anchor:
        b["anchor"] = anchor
    return b


def image(sprite, color=None):
    i = {"component": "Image", "sprite": sprite}
    if color:
        i["color"] = color
    return i


def button(target, method, arg=0):
    return {"component": "Button", "onClick": [{"target": target, "method": method, "arg": arg}]}


def label(name, value, x, y, w=400, h=60, size=40, color=None, align="center", fit=False,
          anchor=None):
    return obj(name, [box(w, h, anchor), text(value, size, color, align, fit)], position=[x, y, 0])


def ui_button(name, x, y, w, h, target, method, arg=0, caption=None, sprite="Scene/Button/Round/0",
              size=40, active=True, children=None, anchor=None):
    if caption is not None:
        children = [label("Caption", caption, 0, 0, w - 20, h - 10, size, fit=True)]
    return obj(name, [box(w, h, anchor), image(sprite), button(target, method, arg)], children,
               position=[x, y, 0], active=active)


def panel(name, w, h, children, x=0, y=0, active=True, sprite="Scene/Panel/0", anchor=None):
    return obj(name, [box(w, h, anchor), image(sprite)], children, position=[x, y, 0],
               active=active)


# ---------------------------------------------------------------- world

def main_object():
    return obj("Main", [
        {"component": "Undead_Creation_Sc"},
        {"component": "AudioSource", "clip": "sounds/music.ogg", "loop": True, "playOnAwake": True},
    ])


def fabricator(t):
    row, col = (t - 1) // 5, (t - 1) % 5
    x, y = COLUMN_X[col], ROW_START_Y[row] + 4.2
    return obj(f"Fabricator {t}", [
        {"component": "Fabricator_Sc", "type": t},
        {"component": "look_Sc"},
        {"component": "Collider", "width": FABRICATOR_SIZE, "height": FABRICATOR_SIZE},
    ], [
        obj("Machine", [{"component": "SpriteRenderer", "sprite": "Scene/Fabricator/1",
                         "width": FABRICATOR_SIZE, "height": FABRICATOR_SIZE,
                         "sortingOrder": 1},
                        {"component": "Pulse", "duration": 0.45, "swell": 0.18,
                         "flash": [255, 240, 170, 255]}]),
        # On the machine's base, right of its gauge: walkers pass behind the machine, so
        # behind its label too.
        obj("Level", [text("", LEVEL_TEXT, [255, 255, 255, 255])], position=[0.5, -2.25, -0.1]),
        obj("Needs Marker", [{"component": "SpriteRenderer", "sprite": "Scene/Marker/Needs/0",
                              "width": 2, "height": 2, "sortingOrder": 3}],
            position=[2.6, 2.4, -0.1], active=False),
        obj("Release Marker", [{"component": "SpriteRenderer", "sprite": "Scene/Marker/Release/0",
                                "width": 2.4, "height": 2.4, "sortingOrder": 3}],
            position=[0, 0.5, -0.1], active=False),
        obj("Lock Marker", [{"component": "SpriteRenderer", "sprite": "Scene/Marker/Lock/0",
                             "width": 3, "height": 3, "sortingOrder": 3}],
            position=[0, 0.5, -0.1]),
        # Shown while the player can afford the next purchase of levels.
        obj("Upgrade Marker", [{"component": "SpriteRenderer", "sprite": "Scene/Marker/Upgrade/0",
                                "width": 2.2, "height": 2.2, "sortingOrder": 3}],
            position=[-2.6, 2.4, -0.1], active=False),
    ], position=[x, y, -49.0], tag="Fabricator")


# World texts at least 12 px where a world unit is fewest pixels (360x640: 360 px across
# the 25.875 units a 9:16 view shows).
WORLD_TEXT = 0.9  # world units
LEVEL_TEXT = 1.8  # units of "Fabricators"


def fabricators():
    return obj("Fabricators", children=[fabricator(t) for t in range(1, 21)],
               position=FACTORY_POSITION, scale=FACTORY_SCALE)


def to_world(position, scale, local):
    return [round(position[i] + scale[i] * local[i], 3) for i in range(len(local))]


def factory_point(x, y, z=0.0):
    return to_world(FACTORY_POSITION, FACTORY_SCALE, [x, y, z])


def sprite(name, path, x, y, z, w, h, order=-10, components=None, children=None, active=True):
    """A world sprite; backdrop art sorts below everything the game moves."""
    return obj(name, [{"component": "SpriteRenderer", "sprite": path, "width": w, "height": h,
                       "sortingOrder": order}] + (components or []), children,
               position=[x, y, z], active=active)


def sign(name, caption, x, y, w, size, z=20.0):
    # Board art is 400x120; the text sits on it at world text order.
    return sprite(name, "Scene/Sign/0", x, y, z, w, w * 0.3, order=-5, children=[
        obj("Text", [text(caption, size, [255, 236, 200, 255])], position=[0, 0.1, -0.1]),
    ])


def factory_floor():
    # Same transform as "Fabricators": the walkway is drawn in route units.
    x0, x1, y0, y1 = ROUTE_ART_BOUNDS
    return obj("Factory Floor", children=[
        sprite("Walkway", "Scene/Route/0", (x0 + x1) / 2, (y0 + y1) / 2, 10.0, x1 - x0, y1 - y0,
               order=-8),
    ], position=FACTORY_POSITION, scale=FACTORY_SCALE)


def backdrop():
    """Night sky and road at the top, the hall behind the rows, the bank and river below."""
    cx, width = 1.6, 40
    drop = to_world(ROAD_POSITION, ROAD_SCALE, [84.51, 39.1])
    return obj("Backdrop", children=[
        sprite("Sky", "Scene/Sky/0", cx, 40.0, 40.0, width, width * 0.6),
        sprite("Hall", "Scene/Hall/0", cx, 0.0, 39.0, width, width * 1.36),
        sprite("Road", "Scene/Road/0", cx, 29.3, 38.0, width, width * 0.1),
        sprite("Hopper", "Scene/Hopper/0", drop[0] + 1.2, 27.6, 37.0, 3.0, 3.6, order=-6),
        sign("Foundry Sign", "UNDEAD FOUNDRY", 4.0, 19.0, 12.0, 1.0),
        # Left of the drop, so the board stays whole at the right edge of a 9:16 view.
        sign("Parts Sign", "PARTS IN", drop[0] - 0.7, 33.6, 5.6, WORLD_TEXT),
        sprite("Bank", "Scene/Bank/0", cx, -30.5, 38.0, width, width * 0.2),
        sprite("Drain", "Scene/Hopper/0", -2.0, -32.4, 37.0, 1.6, 1.9, order=-6),
        # Low enough to stay out of view at the stop above the lowest (y -16.59), where the
        # tallest phones would show it behind the bottom buttons.
        sign("River Sign", "NO SWIMMING", 8.6, -49.2, 7.6, WORLD_TEXT),
    ])


def river():
    # The ripple shows where the water's material says the last drop struck. The water
    # reaches below the lowest stop's view on the tallest phones; its surface stays at y -34.5.
    width, height = 40, 32.0
    return obj("River", [
        {"component": "SpriteRenderer", "sprite": "Scene/River/0", "width": width,
         "height": height, "sortingOrder": -10},
        {"component": "Collider", "width": width, "height": height - 7, "isTrigger": True},
        {"component": "Material"},
        {"component": "WaterBehaviour", "effectAmplitude": 2, "effectReduction": 0.96,
         "effectSpread": 0.04},
    ], [
        obj("Ripple", [{"component": "SpriteRenderer", "sprite": "Scene/Ripple/0", "width": 1,
                        "height": 0.4, "sortingOrder": -9},
                       {"component": "WaterRipple"}], position=[0, 0, -0.5]),
    ], position=[1.6, -50.5, 39.0])


def drip():
    return obj("Drip", [
        {"component": "SpriteRenderer", "sprite": "Scene/Drip/0", "width": 0.5, "height": 0.7,
         "sortingOrder": -7},
        {"component": "Collider", "width": 0.4, "height": 0.4},
        {"component": "Rigidbody", "gravity": 18},
        {"component": "WaterDrip", "minDelay": 2.5, "maxDelay": 6},
    ], position=[-1.7, -33.6, 36.0])


def belt():
    segments = [obj("Segment %d" % (k + 1), [
        {"component": "SpriteRenderer", "sprite": "Scene/Belt/0", "width": BELT_SEGMENT + 0.2,
         "height": BELT_SEGMENT * 0.137, "sortingOrder": -4},
    ], [
        obj("Crate", [{"component": "SpriteRenderer", "sprite": "Deliveryman/Load/0",
                       "width": 4.2, "height": 4.4, "sortingOrder": -3}],
            position=[(k % 2) * 6 - 3, 3.4, -0.1]),
    ], position=[48 + BELT_SEGMENT * k, 0, 0]) for k in range(4)]
    housing_y = BELT_POSITION[1] + 1.6
    return [
        obj("Belt", [{"component": "Belt_Transition_Sc"}], segments,
            position=BELT_POSITION, scale=BELT_SCALE),
        sprite("Belt Housing Left", "Scene/Housing/0", -12.4, housing_y, 30.0, 8, 8, order=-2),
        sprite("Belt Housing Right", "Scene/Housing/0", 15.6, housing_y, 30.0, 8, 8, order=-2),
    ]


def deliveryman():
    # The rig draws his crate while the load object (child 2 / child 0) is shown.
    return obj("Deliveryman", [
        {"component": "Deliveryman_Sc"},
        {"component": "CharacterRig"},
        {"component": "Animator"},
        {"component": "DeliverymanLook"},
        {"component": "MotionBlend", "interval": 0.03},
    ], [
        obj("Body"),
        obj("Shadow"),
        obj("Hands", children=[obj("Load")]),
    ], position=[30.0, 39.1, -51.18], scale=[1.6, 1.6, 1.6])


def delivery_road():
    return obj("Delivery Road", children=[deliveryman()], position=ROAD_POSITION, scale=ROAD_SCALE)


def deliveryman_gate():
    return obj("Deliveryman Gate", [
        {"component": "Deliveryman_UI"},
        {"component": "Collider", "width": 5, "height": 4.6},
        {"component": "SpriteRenderer", "sprite": "Scene/Gate/0", "width": 5, "height": 4.6},
    ], [
        obj("Deliveryman Gate Text", [text("0", 1.3)], position=[0, 3.0, -0.1]),
        sign("Gate Sign", "DELIVERIES", 5.6, 2.6, 6.4, WORLD_TEXT, z=0.5),
    ], position=GATE_POSITION)


def walkers():
    return [
        obj("Piped Zombies", position=FACTORY_POSITION, scale=FACTORY_SCALE),
        obj("Pool", [{"component": "ObjectPool", "objectToPool": "Templates/Undead",
                      "amountToPool": 10}]),
        obj("Templates", active=False, children=[
            # Drawn twice their size: the route, its timing and its grow-in scale stay.
            obj("Undead", [
                {"component": "Undead_Sc"},
                {"component": "CharacterRig", "drawScale": 2},
                {"component": "Animator"},
                {"component": "MotionBlend", "interval": 0.03},
            ], scale=[1.4, 1.4, 1.4]),
        ]),
        # The burst of brains and the amount cashed in, rising, at the end point.
        obj("BrainsDirectional", [
            {"component": "ParticleEffect", "sprite": "Scene/Brains/0", "count": 14,
             "lifetime": 1.1, "speed": 15, "direction": 100, "spread": 100, "gravity": 20,
             "size": 1.7, "sortingOrder": 15},
            {"component": "FloatingText", "fontSize": 1.5, "rise": 4.5, "lifetime": 1.2,
             "color": [255, 236, 140, 255]},
        ], position=factory_point(END_POINT[0], END_POINT[1], -48.0)),
        obj("Click Sound", [{"component": "AudioSource", "clip": "sounds/click.wav"}]),
    ]


def camera():
    # Drags scroll the view between its five stops; it starts at the top one.
    # It shows at least the width of a 9:16 phone at this height: taller phones see more
    # of the world above and below, tablets more to the sides. A scroll moves it up to
    # about 5 units a tick: blended, not taken for a jump.
    return obj("Main Camera", [{"component": "Camera", "orthographicSize": 23, "aspect": 0.5625},
                               {"component": "MouseCamera"},
                               {"component": "MotionBlend", "interval": 0.033, "maxStep": 12}],
               children=[
        obj("Bat", [{"component": "BatAd_sc"},
                    {"component": "Collider", "width": 4, "height": 3},
                    {"component": "SpriteRenderer", "sprite": "Scene/Bat/0", "width": 4,
                     "height": 3, "sortingOrder": 20}],
            position=[-11.02, 0.38, 9.42], active=False),
        # Answers the Back key. Swipes also move this empty object, which shows nothing.
        obj("Back Key", [{"component": "TouchController"}]),
    ], position=[1.6, 23.27, -15.22])


# ---------------------------------------------------------------- screens ("GUI" children)

# The canvas is laid out on 1080x1920. A taller phone gives it more height, a tablet or a
# landscape window more width (see RectBox anchors): the head-up bar keeps to the top
# edge, the bottom buttons to the bottom one; the screens stay in the middle, where the
# tutorial's pointer finds their buttons at every shape.

# Pinned elements keep EDGE canvas units (over 8 px on the smallest phone) from the
# window's edges; the bottom buttons are as low as that allows, so the world shows above them.
EDGE = 26
HUD_BAR_H = 176
HUD_BUTTON = 160
HUD_BUTTON_Y = -960 + EDGE + HUD_BUTTON / 2


def hud():
    bar_y = 960 - EDGE - HUD_BAR_H / 2
    return obj("HUD", [box(1080, 1920, "stretch")], [
        panel("Top Bar", 1080 - 2 * EDGE, HUD_BAR_H, [
            # Room beside its icon for the pulse to swell into.
            obj("Income Text", [box(420, 84, "left"), text("0.00", 68, align="left", fit=True),
                                {"component": "Pulse", "duration": 0.4, "swell": 0.12,
                                 "flash": [255, 236, 140, 255]}], position=[-145, 32, 0]),
            label("Income per Sec Text", "0.00/S", -145, -46, 420, 56, 42,
                  color=[190, 255, 170, 255], align="left", fit=True, anchor="left"),
            label("Parts Text", "0.00", 240, 32, 340, 66, 50, align="right", fit=True,
                  anchor="right"),
            obj("Skulls Text", [box(340, 56, "right"), text("0", 42, align="right", fit=True),
                                {"component": "SkullsLabel"}], position=[240, -46, 0]),
            hud_icon("Income Icon", "Scene/Income/0", -440, 32, 80, "left"),
            hud_icon("Parts Icon", "Scene/Parts/0", 445, 32, 66, "right"),
            hud_icon("Skulls Icon", "Scene/Skull/0", 445, -46, 56, "right"),
        ], y=bar_y, anchor="top stretch-x"),
        ui_button("Ads Button", -380, HUD_BUTTON_Y, HUD_BUTTON, HUD_BUTTON, GUI_OBJECT,
                  "HUD_UI.OpenAdsUI", sprite="Scene/Button/Video/0", anchor="bottom left"),
        # Beside its button, not above it: the bottom row stays one button high.
        label("Ads Timer Text", "00:00", -215, HUD_BUTTON_Y, 150, 50, 40, anchor="bottom left"),
        ui_button("Shop Button", 0, HUD_BUTTON_Y, HUD_BUTTON, HUD_BUTTON, GUI_OBJECT,
                  "HUD_UI.OpenShopUI", sprite="Scene/Button/Shop/0", anchor="bottom"),
        ui_button("Settings Button", 380, HUD_BUTTON_Y, HUD_BUTTON, HUD_BUTTON, GUI_OBJECT,
                  "HUD_UI.OpenSettingsUI", sprite="Scene/Button/Settings/0",
                  anchor="bottom right"),
    ])


def hud_icon(name, sprite, x, y, size, anchor=None):
    return obj(name, [box(size, size, anchor), image(sprite)], position=[x, y, 0])


# ---- the tutorial's frame
#
# The tutorial moves its pointer to fixed positions, POINTER_SPOTS, read from the game's
# src/screens/PointerSpots.h with the camera it uses meanwhile. Its object's
# transform maps them onto the canvas: it is solved so that the gate's position lands on
# "Deliveryman Gate" and Fabricator 1's on that machine, seen through the camera where the
# tutorial puts it; the screens' buttons are then laid out under the other positions. The
# canvas and the camera scale alike at every shape (both fit 9:16 whole), so what lines up
# on one phone lines up on all.
CANVAS_PER_WORLD = 1920 / 46  # canvas units per world unit: the view is 46 units tall
TUTORIAL_CAMERA = TUTORIAL_CAMERA_AT[:2]  # x, y
# Where the pointer's fabricator spot lands in the world. It is held here, not taken from
# the machine, so that the screens laid out under the other spots keep their places; the
# generator checks that it stays well inside the first machine.
TUTORIAL_FABRICATOR = (-5.45, 10.12)
TUTORIAL_TURN = -30.0  # degrees; the spots' order on the screen needs a turned frame


def world_on_canvas(x, y):
    return ((x - TUTORIAL_CAMERA[0]) * CANVAS_PER_WORLD, (y - TUTORIAL_CAMERA[1]) * CANVAS_PER_WORLD)


def solve_tutorial_frame():
    """Scale (sx, sy) and offset (ox, oy) of the turned frame: two spots, four equations."""
    c, s = math.cos(math.radians(TUTORIAL_TURN)), math.sin(math.radians(TUTORIAL_TURN))
    fab = TUTORIAL_FABRICATOR
    half = FACTORY_SCALE[0] * FABRICATOR_SIZE / 2
    assert all(abs(fab[i] - FABRICATOR_1[i]) < half / 3 for i in (0, 1)), "pointer off Fabricator 1"
    targets = [("Gate", world_on_canvas(GATE_POSITION[0], GATE_POSITION[1])),
               ("Fabricator", world_on_canvas(fab[0], fab[1]))]
    # x' = ox + c sx x - s sy y;  y' = oy + s sx x + c sy y
    (x1, y1), (x2, y2) = POINTER_SPOTS["Gate"], POINTER_SPOTS["Fabricator"]
    (u1, v1), (u2, v2) = targets[0][1], targets[1][1]
    # Differences remove the offset: [c dx, -s dy; s dx, c dy] [sx, sy] = [du, dv]
    dx, dy, du, dv = x2 - x1, y2 - y1, u2 - u1, v2 - v1
    det = (c * dx) * (c * dy) - (-s * dy) * (s * dx)
    sx = (du * c * dy + s * dy * dv) / det
    sy = (c * dx * dv - s * dx * du) / det
    ox = u1 - (c * sx * x1 - s * sy * y1)
    oy = v1 - (s * sx * x1 + c * sy * y1)
    return sx, sy, ox, oy


TUTORIAL_FRAME = solve_tutorial_frame()


def tutorial_spot(name):
    """Where a pointer position of the tutorial lands on the canvas."""
    sx, sy, ox, oy = TUTORIAL_FRAME
    x, y = POINTER_SPOTS[name]
    c, s = math.cos(math.radians(TUTORIAL_TURN)), math.sin(math.radians(TUTORIAL_TURN))
    return (ox + c * sx * x - s * sy * y, oy + s * sx * x + c * sy * y)


def in_frame(dx, dy):
    """A canvas offset written in the tutorial's frame (for the pointer's own parts)."""
    sx, sy, _, _ = TUTORIAL_FRAME
    c, s = math.cos(math.radians(-TUTORIAL_TURN)), math.sin(math.radians(-TUTORIAL_TURN))
    return [round((c * dx - s * dy) / sx, 2), round((s * dx + c * dy) / sy, 2), 0]


def local_to(spot, origin):
    """A canvas spot as a position inside an object whose centre is at origin."""
    return [round(spot[0] - origin[0], 1), round(spot[1] - origin[1], 1), 0]


def tutorial():
    sx, sy, ox, oy = TUTORIAL_FRAME
    tap = 190  # the pointer takes taps on this square around its tip, canvas units
    finger = (110, 132)  # the hand's art is 80x96, its tip at the top

    def frame(name, active):
        return obj(name, [box(*finger), image("Scene/Pointer/%s" % name[-1])],
                   position=in_frame(3, -finger[1] / 2 + 4), active=active,
                   rotation=[0, 0, -TUTORIAL_TURN], scale=[round(1 / sx, 4), round(1 / sy, 4), 1])

    return obj("Tutorial", [box(1080, 1920), {"component": "Tutorial_Sc", "hints": TUTORIAL_HINTS}], [
        obj("Pointer", [box(round(tap / sx), round(tap / sy)),
                        {"component": "Collider", "width": round(tap / sx),
                         "height": round(tap / sy)},
                        {"component": "Cursor_Sc"}], [
            frame("Frame 0", True),
            frame("Frame 1", False),
        ], position=[*POINTER_SPOTS["Gate"], 0]),
    ], position=[round(ox, 1), round(oy, 1), 0], rotation=[0, 0, TUTORIAL_TURN],
        scale=[round(sx, 4), round(sy, 4), 1])


TUTORIAL_HINTS = [
    "Tap the gate to hire the deliveryman",                  # 0
    "The deliveryman brings the first parts...",             # 1
    "Tap Fabricator 1 to start it",                          # 2
    "Your first walker is on its way to the end...",         # 3
    "Walkers earn brains. Tap the gate again",               # 4
    "Tap the hand to buy: he brings more parts",             # 5
    "Tap the hand again", "Tap the hand again",              # 6-7
    "Tap the hand again", "Tap the hand again",              # 8-9
    "Tap the hand again", "Tap the hand again",              # 10-11
    "Tap the hand to close this screen",                     # 12
    "Tap Fabricator 1 to open it",                           # 13
    "Tap the hand to buy: each level earns more",            # 14
    "Tap the hand again", "Tap the hand again",              # 15-16
    "Tap the hand again", "Tap the hand again",              # 17-18
    "Tap the hand again", "Tap the hand again",              # 19-20
    "Tap the hand again", "Tap the hand again",              # 21-22
    "Well done! Tap the hand to go on",                      # 23
    "Tap Research",                                          # 24
    "Tap the hand to start Research 1",                      # 25
    "It takes time: tap the hand to speed it up",            # 26
    "Here are 60 skulls: tap Skip to finish it now",         # 27
    "",                                                      # 28
]


def tutorial_hint():
    # Below the head-up bar; the tutorial writes its text and hides it when it is over.
    return obj("Tutorial Hint", [box(1000, 130, "top"), image("Scene/Panel/0", [30, 24, 40, 230]),
                                 text("", 44, [255, 236, 200, 255], fit=True)],
               position=[0, 640, 0], active=False)


def placeholder_screen(name, components=None):
    screen = panel(name, 900, 1200, [label("Title", name, 0, 500, 800, 80, 56)], active=False)
    screen["components"] += components or []
    return screen


# The fabricator and deliveryman screens are sheets over the lower part of the screen:
# the head-up bar above them keeps showing the money they spend. Their bottom keeps at
# least EDGE units from the window's edge.
SHEET_Y, SHEET_W, SHEET_H = -185, 1000, 1490
SHEET_TOP = SHEET_H / 2

FAB = gui_path("FabricatorScreen")
FAB_UI = "Fabricator_UI_Sc."
RESEARCH_CAPTIONS = [
    "Research 1: +25%\nArmour, 1 hour",
    "Research 2: +60%\nMore armour, 2 hours",
    "Research 3: +140%\nMore armour, 3 hours",
    "Research 4: +320%\nHelmet, 6 hours",
    "Research 5: +750%\nWeapon, 9 hours",
]


def fab_button(name, x, y, w, h, method, arg=0, sprite="Scene/Panel/0", children=None,
               active=True):
    return obj(name, [box(w, h), image(sprite), button(FAB, FAB_UI + method, arg)], children,
               position=[x, y, 0], active=active)


def figure(name, y, caption, stacked, width=900):
    """Child 2 holds the current and next-level texts: one above the other (stacked), or
    side by side for texts of two short lines."""
    half, room = width / 2, width - 140
    if stacked:
        now = label("Now", "", 0, 0, room, 50, BODY_TEXT, align="left", fit=True)
        nxt = label("Next", "", 0, -55, room, 50, BODY_TEXT, color=[190, 255, 170, 255],
                    align="left", fit=True)
    else:
        now = label("Now", "", -room / 4, -10, room / 2 - 10, 110, BODY_TEXT, align="left",
                    fit=True)
        nxt = label("Next", "", room / 4, -10, room / 2 - 10, 110, BODY_TEXT,
                    color=[190, 255, 170, 255], align="left", fit=True)
    return obj(name, [box(width, 200)], [
        obj("Icon", [box(100, 100), image("Scene/Income/0")], position=[-half + 60, 0, 0]),
        label("Caption", caption, 50, 65, room, 50, BODY_TEXT, align="left"),
        obj("Values", [box(room, 120)], [now, nxt], position=[50, -25 if stacked else -45, 0]),
    ], position=[0, y, 0])


NEEDS_TRACK_Y = -175  # on the screen; the code puts the markers at y 579 of their bar


def needs_bar():
    # Markers 3 and 4 travel from x = -265 (no consumption) to 175 (all the supply).
    m = 579
    return obj("Needs Bar", [box(1000, 120)], [
        obj("Track", [box(440, 24), image("Scene/Panel/0", [90, 90, 90, 255])],
            position=[-45, m, 0]),
        label("Caption", "Parts used / delivered", -45, m - 55, 600, 50, BODY_TEXT),
        obj("Full", [box(40, 40), image("Scene/Button/Round/0", [255, 46, 0, 255])],
            position=[205, m, 0]),
        obj("Now Marker", [box(44, 44), image("Scene/Button/Round/0", [255, 255, 255, 255])],
            position=[-265, m, 0]),
        obj("Next Marker", [box(44, 44), image("Scene/Button/Round/0", [190, 255, 170, 255])],
            position=[-265, m, 0]),
    ], position=[0, NEEDS_TRACK_Y - m, 0])


# Research 1 sits where the tutorial's pointer shows it; the others climb above it.
RESEARCH_STEP = 140
RESEARCH_SLOT = (780, TAP)
RESEARCH_SLOT_X = 60
RESEARCH_TAG_X = 270  # the tags' column at the slot's right: "Running" over the time or level
# The tutorial's hand hangs this far below its tip (its art in tutorial(), in canvas units).
POINTER_HAND_DROP = 128


def research_slot_y(k):
    first = local_to(tutorial_spot("FirstResearch"), (0, SHEET_Y))[1]
    return round(first + 20 + k * RESEARCH_STEP, 1)


def research_slot(k):
    w, h = RESEARCH_SLOT
    # Flask, caption and tags stand apart and clear of the slot's 16-unit rim; the level
    # tag fits "Lvl. 600" in body text, the red tag "Running" in small print.
    return fab_button(f"Research {k + 1}", RESEARCH_SLOT_X, research_slot_y(k), w, h,
                      "BuyresearchUpgrade", k + 1, children=[
        label("Caption", RESEARCH_CAPTIONS[k], -65, 0, 440, 100, BODY_TEXT, align="left",
              fit=True),                                                                # 0
        obj("Flask", [box(56, 56), image("UI/0")], position=[-332, 0, 0]),              # 1
        obj("Running", [box(180, 48), image("Scene/Panel/0", [255, 46, 0, 255])], [     # 2
            label("Caption", "Running", 0, 0, 170, 44, SMALL_TEXT, fit=True),
        ], position=[RESEARCH_TAG_X, 24, 0], active=False),
        label("Time", "", RESEARCH_TAG_X, -25, 170, 46, BODY_TEXT, color=[190, 255, 170, 255],
              fit=True),                                                                # 3
    ])


def speed_up_panel():
    y = -445  # its bottom on the sheet's
    skip = local_to(tutorial_spot("Skip"), (0, SHEET_Y + y))
    # The pointer's tip lands on Skip right of and below its middle, so the buttons stand
    # clear of the panel's bottom rim while the hand's tap area covers Skip's middle and
    # leaves Watch Ad alone; each caption keeps 20 units from its icon.
    row = skip[1] + 30
    return panel("Speed Up", 920, 600, [
        obj("Header", [box(920, 140)], [                                                 # 0
            label("Title", "Speed up research", -40, 0, 660, 80, 48, fit=True),
            fab_button("Close", 365, -5, TAP, TAP, "CloseSpeedUpResearchScreen",
                       sprite="Scene/Button/Close/0"),
        ], position=[0, 220, 0]),
        obj("Body", [box(920, 460)], [                                                   # 1
            obj("Status", [box(600, 160)], [
                label("Time Left", "", 60, 0, 360, 80, 56, fit=True),                  # 0
                obj("Icon", [box(140, 140), image("UI/1")], position=[-200, 0, 0]),      # 1
            ], position=[0, 60, 0]),
            fab_button("Watch Ad", 260, row, 340, 150, "ShowRewardedVideo",              # 1
                       sprite="Scene/Button/Round/0", children=[
                           label("Caption", "Watch Ad", 40, 0, 190, 110, BODY_TEXT, fit=True),
                           obj("Icon", [box(54, 54), image("Scene/Button/Video/0")],
                               position=[-105, 0, 0]),
                       ]),
            fab_button("Skip", skip[0] - 55, row, 300, 150, "BuySpeedUp", children=[      # 2
                label("Caption", "Skip", -37, 0, 180, 110, BODY_TEXT, fit=True),
                obj("Skull", [box(50, 50), image("Scene/Skull/0")], position=[100, 0, 0]),
            ]),
        ], position=[0, 0, 0]),
    ], y=y, active=False, sprite="Scene/Panel/0")


def research_panel():
    # The info text (150 tall) starts 30 under the tutorial's hand pointing at Research 1.
    hand_bottom = local_to(tutorial_spot("FirstResearch"), (0, SHEET_Y))[1] - POINTER_HAND_DROP
    return panel("Research", SHEET_W, SHEET_H, [
        obj("Header", [box(SHEET_W, 140)], [                                            # 0
            label("Title", "Research", 0, 0, 700, 90, 60),
            fab_button("Close", 410, -10, TAP + 8, TAP + 8, "CloseResearchScreen",
                       sprite="Scene/Button/Close/0"),
            label("Info", "Research raises what these walkers earn\n"
                  "and dresses them in armour. It costs only\ntime, one research at a time.",
                  0, hand_bottom - 30 - 75 - SHEET_TOP + 80, 900, 150, BODY_TEXT,
                  fit=True),
        ], position=[0, SHEET_TOP - 80, 0]),
        obj("Icons", [box(SHEET_W, SHEET_H)], [                                         # 1
            obj(f"Icon {k + 1}", [box(110, 110), image(f"UI/{k + 1}")],
                position=[-410, research_slot_y(k), 0]) for k in range(5)
        ]),
        obj("Slots", [box(SHEET_W, SHEET_H)], [research_slot(k) for k in range(5)]),   # 2
        speed_up_panel(),                                                               # 3
    ], active=False, sprite="Scene/Panel/0")


def button_with_price(target, method, size):
    w, h = size
    return obj("Buy Button", [box(w, h), image("Scene/Panel/0"), button(target, method)], [
        label("Price", "", 35, 0, w - 110, h - 30, 44, fit=True),
        obj("Icon", [box(64, 64), image("Scene/Income/0")], position=[-w / 2 + 50, 0, 0]),
    ])


def multiplier(value, x):
    """A multiplier button; the one in force is drawn in the same frame with a gold rim."""
    caption = "x%d" % value
    return chosen_art(fab_button(caption, x, 0, 200, TAP, "SetMultiplikator", value,
                                 children=[label("Caption", caption, 0, 0, 180, 100, 44)]),
                      "Scene/Pick/200x%d/0" % TAP)


def fabricator_screen():
    buy = local_to(tutorial_spot("Buy"), (0, SHEET_Y))
    research = local_to(tutorial_spot("Research"), (0, SHEET_Y))
    buy_at = [buy[0] + 110, buy[1], 0]  # the spot is on the button's left half
    return obj("Fabricator Screen", [box(SHEET_W, SHEET_H), image("Scene/Panel/0"),
                                     {"component": "Fabricator_UI_Sc"}], [
        obj("Header", [box(SHEET_W, 200), image("Scene/Panel/0", [60, 50, 70, 255])],  # 0
            position=[0, SHEET_TOP - 110, 0]),
        # The face as a walker wears it, whole inside the header.
        obj("Portrait", [box(180, 180), PURCHASE_PULSE], [                            # 1
            undead_portrait_part("Head", 170),
            label("Title", "", 390, 0, 560, 90, 52, align="left", fit=True),
            undead_portrait_part("Eyes", 170),
            undead_portrait_part("Mouth", 170),
        ], position=[-370, SHEET_TOP - 110, 0]),
        figure("Needs", 430, "Parts per walker", True),                               # 2
        figure("Income", 225, "Income per walker", True),                             # 3
        figure("Speed", 20, "Production time", True),                                 # 4
        needs_bar(),                                                                  # 5
        obj("Multipliers", [box(900, TAP)], [multiplier(m, (k - 1) * 300)            # 6
                                             for k, m in enumerate((1, 10, 100))],
            position=[0, -360, 0]),
        # The buy and research buttons sit where the tutorial's pointer shows them.
        obj("Buy", [box(420, 250)], [                                                 # 7
            label("Caption", "Buy levels", 0, 105, 300, 46, BODY_TEXT),
            obj("Spacer", [box(10, 10)]),
            obj("Frame", [box(436, 166), image("Scene/Panel/0", [40, 40, 40, 255])]),
            button_with_price(FAB, FAB_UI + "BuyOne", (420, 150)),
        ], position=buy_at),
        obj("Buttons", [box(SHEET_W, SHEET_H)], [                                     # 8
            fab_button("Close", 406, SHEET_TOP - 94, TAP + 8, TAP + 8, "Exit",
                       sprite="Scene/Button/Close/0"),
            # Under the pointer's spot, a little above it to clear the sheet's bottom rim.
            fab_button("Research Button", research[0] - 10, research[1] + 12, 270, 140,
                       "OpenResearchScreen",
                       children=[label("Caption", "Research", 0, 0, 240, 100, 42, fit=True)]),
        ]),
        research_panel(),                                                             # 9
    ], position=[0, SHEET_Y, 0], active=False)


OFF_SWITCH = "Scene/Off/400x140/0"  # a switch that is off: grey, not the lit green


def settings_screen():
    s = gui_path("SettingsScreen")
    return obj("Settings Screen", [box(900, 1300), image("Scene/Panel/0"),
                                   {"component": "Settings_UI_Sc"}], [
        label("Title", "Settings", -40, 540, 640, 90, 64),
        ui_button("Music On", -215, 380, 400, 140, s, "Settings_UI_Sc.DisableMusic",
                  caption="Music: On"),
        ui_button("Music Off", -215, 380, 400, 140, s, "Settings_UI_Sc.EnableMusic",
                  caption="Music: Off", sprite=OFF_SWITCH, active=False),
        ui_button("Sound On", 215, 380, 400, 140, s, "Settings_UI_Sc.DisableSound",
                  caption="Sound: On"),
        ui_button("Sound Off", 215, 380, 400, 140, s, "Settings_UI_Sc.EnableSound",
                  caption="Sound: Off", sprite=OFF_SWITCH, active=False),
        obj("Max Zombies", [box(800, 220)], [
            label("Caption", "Army limit", 0, 75, 600, 60, 44),
            label("Value", "50", 0, -40, 240, 90, 64, fit=True),
            ui_button("Less", -260, -40, 140, 140, s, "Settings_UI_Sc.SetMaxZombies", 0,
                      caption="-", size=72),
            ui_button("More", 260, -40, 140, 140, s, "Settings_UI_Sc.SetMaxZombies", 1,
                      caption="+", size=72),
            display_settings(s, -20),                                            # 4
        ], position=[0, -20, 0]),
        close_button(356, 556, s, "Settings_UI_Sc.Exit"),
        save_transfer(s + "/#7"),                                                # 7
        earlier_saves(s + "/#8"),                                                # 8
    ], active=False)


def display_settings(s, group_y):
    """The notation, the battery saver and the statistics. They sit in the army-limit group
    (its child 4) rather than at the end of the screen, so that the save file's question and
    the earlier saves' list, which cover the screen, are drawn over them. group_y: where the
    group is."""
    return obj("Display", [box(860, 140)], [
        ui_button("Statistics", 215, EARLIER_SAVES_Y - group_y, 400, 140,            # 0
                  gui_path("StatisticsScreen"), "Statistics_UI_Sc.Open",
                  caption="Statistics", size=40),
        ui_button("Numbers", -215, 220 - group_y, 400, 140, s,                         # 1
                  "Settings_UI_Sc.ChangeNumberNotation", caption="Numbers: Letters"),
        ui_button("Battery Saver On", 215, 220 - group_y, 400, 140, s,                 # 2
                  "Settings_UI_Sc.DisableBatterySaver", caption="Battery saver: On",
                  active=False),
        ui_button("Battery Saver Off", 215, 220 - group_y, 400, 140, s,                # 3
                  "Settings_UI_Sc.EnableBatterySaver", caption="Battery saver: Off",
                  sprite=OFF_SWITCH),
    ])


STATISTICS_ROWS = ["Time played", "Total income earned", "Walkers cashed in", "Skulls earned",
                   "Skulls spent", "Best /S reached", "Offline income collected",
                   "Videos watched"]  # the rows of Statistics_UI_Sc::kRows, in its order
STATISTICS_ROW_H = 116


def statistics_screen():
    """The player's own numbers, over the settings screen: a caption and a value a row."""
    s = gui_path("StatisticsScreen")
    top = 380
    rows = [obj("Row %d" % i, [box(820, STATISTICS_ROW_H - 10)], [
        label("Caption", caption, -165, 0, 490, 90, 40, align="left", fit=True),   # 0
        label("Value", "", 250, 0, 300, 90, 44, color=[255, 236, 140, 255],        # 1
              align="right", fit=True),
    ], position=[0, top - i * STATISTICS_ROW_H, 0]) for i, caption in enumerate(STATISTICS_ROWS)]
    return obj("Statistics Screen", [box(900, 1300), image("Scene/Panel/0"),
                                     {"component": "Statistics_UI_Sc"}], [
        label("Title", "Statistics", -40, 540, 640, 90, 64),                       # 0
        close_button(356, 556, s, "Statistics_UI_Sc.Exit"),                        # 1
        obj("Rows", [box(820, len(rows) * STATISTICS_ROW_H)], rows),               # 2
    ], active=False)


def save_transfer(t):
    """Export and import of the save file; buttons of at least 140 units stay 44 px tall on
    a 360x640 phone."""
    return obj("Save File", [box(860, 300), {"component": "SaveTransfer_UI"}], [
        ui_button("Export", -215, 40, 400, 140, t, "SaveTransfer_UI.ExportSave",   # 0
                  caption="Export save", size=40),
        ui_button("Import", 215, 40, 400, 140, t, "SaveTransfer_UI.ImportSave",    # 1
                  caption="Import save", size=40),
        label("Message", "", 0, -100, 840, 120, SMALL_TEXT, color=[220, 220, 200, 255],
              fit=True),                                                          # 2
        # Covers the controls beneath while it asks.
        panel("Question", 860, 940, [                                             # 3
            label("Text", "", 0, 160, 800, 260, 40, fit=True),                    # 0
            ui_button("Replace", -215, -250, 400, 140, t, "SaveTransfer_UI.ConfirmImport",
                      caption="Replace", size=44),                                # 1
            ui_button("Cancel", 215, -250, 400, 140, t, "SaveTransfer_UI.CancelImport",
                      caption="Cancel", size=44),                                 # 2
        ], y=310, active=False),
    ], position=[0, -280, 0])


EARLIER_SAVES_Y = -530   # the button, under the save file's message and clear of its question
EARLIER_SAVE_ROWS = 7    # 4 slots by age + the copies kept before the last 3 imports
EARLIER_ROW_H = 150      # two lines of body text; a tap target well over 132


def earlier_saves(t):
    """The earlier saves kept beside the save: a button, and the list it opens over the whole
    settings screen (centred on the canvas), one row per save."""
    top = 780  # the list is 1560 tall, centred on the canvas
    pitch = EARLIER_ROW_H + 10
    rows = [ui_button(f"Row {i}", 0, top - 190 - i * pitch, 920, EARLIER_ROW_H,
                      t, "EarlierSaves_UI.Choose", i,
                      children=[label("Caption", "", 0, 0, 860, EARLIER_ROW_H - 16, 40,
                                      fit=True)])
            for i in range(EARLIER_SAVE_ROWS)]
    bottom = top - 190 - EARLIER_SAVE_ROWS * pitch  # where an eighth row would be
    return obj("Earlier Saves", [box(860, 140), {"component": "EarlierSaves_UI"}], [
        ui_button("Open", -215, 0, 400, 140, t, "EarlierSaves_UI.Open",             # 0
                  caption="Earlier saves", size=40),
        panel("List", 1000, 2 * top, [                                                 # 1
            label("Title", "Earlier saves", 0, top - 65, 700, 90, 56),             # 0
            obj("Rows", [box(920, EARLIER_SAVE_ROWS * pitch)], rows),               # 1
            label("Message", "", 0, bottom + 5, 940, 150, BODY_TEXT,               # 2
                  color=[220, 220, 200, 255], fit=True),                            # 3 lines
            ui_button("Back", 0, bottom - 155, 400, 140, t, "EarlierSaves_UI.Close",  # 3
                      caption="Back", size=44),
            # Asks over the list, which dims and takes no taps meanwhile.
            modal(panel("Question", 960, 700, [                                     # 4
                label("Text", "", 0, 120, 880, 300, 40, fit=True),                  # 0
                ui_button("Restore", -220, -200, 400, 140, t,                       # 1
                          "EarlierSaves_UI.ConfirmRestore", caption="Go back", size=44),
                ui_button("Cancel", 220, -200, 400, 140, t,                         # 2
                          "EarlierSaves_UI.CancelRestore", caption="Cancel", size=44),
            ], active=False)),
        ], y=-EARLIER_SAVES_Y, active=False),
    ], position=[0, EARLIER_SAVES_Y, 0])


# His face as the rig wears it: slot boxes of the character space (centre x, y, w, h),
# the same as tools/make_sprites.py draws them in, laid out around the head.
DELIVERYMAN_FACE = [
    ("Ears", "Deliveryman/Ears/0", (4, 212, 136, 84)),
    ("Head", "Deliveryman/Head/0", (4, 207, 104, 106)),
    ("Eyes", "Deliveryman/Eyes/0", (12, 204, 64, 32)),
    ("Mouth", "Deliveryman/Mouth/0", (12, 176, 48, 24)),
    ("Beard", "Deliveryman/Beard/0", (12, 168, 64, 40)),
    ("Cap", "Deliveryman/Helmet/0", (4, 226, 108, 76)),
]


# The portrait of a screen bumps when a purchase goes through.
PURCHASE_PULSE = {"component": "Pulse", "duration": 0.35, "swell": 0.15,
                  "flash": [255, 236, 140, 255]}


# A walker's face slots, as the rig lays them out (tools/make_sprites.py draws the sprites in
# these boxes): the fabricator screen sets their sprites to its type's look.
UNDEAD_FACE = [("Head", (4, 207, 104, 106)), ("Eyes", (12, 204, 64, 32)),
               ("Mouth", (12, 176, 48, 24))]


def undead_portrait_part(name, height):
    """One face part of the fabricator screen's portrait: the head fills height units."""
    boxes = dict(UNDEAD_FACE)
    hx, hy, _, hh = boxes["Head"]
    x, y, w, h = boxes[name]
    k = height / hh
    return obj(name, [box(round(w * k), round(h * k)), image("")],
               position=[round((x - hx) * k), round((y - hy) * k), 0])


def deliveryman_portrait(position, scale=2.3):
    hx, hy = 4, 200  # the middle of his face, character space
    parts = [obj(name, [box(round(w * scale), round(h * scale)), image(sprite)],
                 position=[round((x - hx) * scale), round((y - hy) * scale), 0])
             for name, sprite, (x, y, w, h) in DELIVERYMAN_FACE]
    return obj("Portrait", [box(260, 260), PURCHASE_PULSE], parts, position=position)


def deliveryman_screen():
    d = "Deliveryman Gate"
    buy = local_to(tutorial_spot("Buy"), (0, SHEET_Y))
    return obj("Deliveryman Screen", [box(SHEET_W, SHEET_H), image("Scene/Panel/0")], [
        label("Title", "Deliveryman", -40, SHEET_TOP - 90, 700, 90, 64),            # 0
        deliveryman_portrait([0, SHEET_TOP - 295, 0]),                          # 1
        close_button(406, SHEET_TOP - 94, d, "Deliveryman_UI.Exit"),              # 2
        figure("Storage", 230, "Parts per second", False),                      # 3
        figure("Speed", 20, "Trip time", False),                                # 4
        obj("Buy", [box(900, 520)], [                                           # 5
            chosen_art(ui_button("x1", -300, 250, 200, TAP, d, "Deliveryman_UI.SetMultiplikator",
                                 1, caption="x1", size=44), "Scene/PickPill/200x%d/0" % TAP),
            chosen_art(ui_button("x10", 0, 250, 200, TAP, d, "Deliveryman_UI.SetMultiplikator",
                                 10, caption="x10", size=44), "Scene/PickPill/200x%d/0" % TAP),
            chosen_art(ui_button("x100", 300, 250, 200, TAP, d, "Deliveryman_UI.SetMultiplikator",
                                 100, caption="x100", size=44), "Scene/PickPill/200x%d/0" % TAP),
            # Where the tutorial's pointer shows it.
            obj("Buy Button", [box(420, 150), image("Scene/Panel/0"),
                               button(d, "Deliveryman_UI.BuyOne")], [
                label("Price", "", 35, 0, 310, 120, 44, fit=True),
                obj("Icon", [box(64, 64), image("Scene/Income/0")], position=[-160, 0, 0]),
            ], position=[buy[0] + 110, 0, 0]),
        ], position=[0, buy[1], 0]),
    ], position=[0, SHEET_Y, 0], active=False)


def video_button(name, x, y, target, method, caption):
    """A wide button with the video icon and its caption beside it."""
    return ui_button(name, x, y, 340, 150, target, method, sprite="Scene/Button/Round/0",
                     children=[
                         obj("Icon", [box(90, 90), image("Scene/Button/Video/0")],
                             position=[-105, 0, 0]),
                         label("Caption", caption, 45, 0, 210, 100, 40, fit=True),
                     ])


def close_button(x, y, target, method):
    return ui_button("Close", x, y, TAP + 8, TAP + 8, target, method,
                     sprite="Scene/Button/Close/0")


def offline_screen():
    s = gui_path("OfflineIncomeScreen")
    return obj("Offline Income Screen", [box(900, 1000), {"component": "Offline_Income_Ui_Sc"}], [
        panel("Offer", 900, 1000, [                                               # 0
            obj("Icon", [box(160, 160), image("Scene/Income/0")], position=[0, 350, 0]),
            label("Text", "Offline Income\n", 0, 140, 800, 180, 56, fit=True),   # 1
            video_button("Triple", -200, -180, s, "Offline_Income_Ui_Sc.ShowRewardedVideo",
                         "Collect x3"),
            ui_button("Collect", 220, -180, 300, 140, s, "Offline_Income_Ui_Sc.ExitWithoutAd",
                      caption="Collect", sprite="Scene/Panel/0"),
        ], sprite="Scene/Panel/0"),
        panel("Result", 900, 1000, [                                              # 1
            obj("Icon", [box(160, 160), image("Scene/Income/0")], position=[0, 350, 0]),
            label("Text", "You earned\n", 0, 140, 800, 180, 56, fit=True),       # 1
            ui_button("Collect", 0, -220, 360, 140, s, "Offline_Income_Ui_Sc.Exit",
                      caption="Collect", sprite="Scene/Panel/0"),
        ], active=False, sprite="Scene/Panel/0"),
    ], active=False)


def ads_screen():
    s = gui_path("AdsScreen")
    # The marker's y (579) is fixed by the code, relative to the bar; the bar object is
    # moved down by as much so the track sits in the middle of the panel.
    bar_y = 579
    return obj("Ads Screen", [box(900, 1200), image("Scene/Panel/0"), {"component": "Ads_UI"}], [
        label("Title", "Double Income", -40, 510, 680, 90, 64, fit=True),        # 0
        close_button(356, 506, s, "Ads_UI.Exit"),                                 # 1
        obj("Bar", [box(560, 120)], [                                             # 2
            obj("Track", [box(440, 40), image("Scene/Panel/0", [60, 60, 70, 255])],
                position=[-45, bar_y, 0]),
            obj("Scale", [box(560, 60)], [
                label("Empty", "0h", -265, 0, 120, 50, BODY_TEXT),
                label("Full", "8h", 175, 0, 120, 50, BODY_TEXT),
            ], position=[0, bar_y - 70, 0]),
            obj("Marker", [box(70, 70), image("Scene/Skull/0")],                  # 2
                position=[-265, bar_y, 0]),
        ], position=[0, 120 - bar_y, 0]),
        label("Timer Text", "00:00:00", 0, -20, 600, 80, 56, fit=True),         # 3
        video_button("Watch Button", 0, -260, s, "Ads_UI.ShowRewardedVideo",       # 4
                     "+1 hour"),
        label("Info", "Watch a video to double your income\nfor one hour, up to 8 hours.",
              0, 330, 800, 140, 40, fit=True),
    ], active=False)


def bat_screen():
    s = gui_path("BatScreen")
    return obj("Bat Screen", [box(900, 1000), {"component": "Bat_Ads_UI_Sc"}], [
        panel("Offer", 900, 1000, [                                               # 0
            obj("Bat", [box(320, 200), image("Scene/Bat/0")], position=[0, 300, 0]),
            label("Text", "Earn\n", 0, 100, 800, 180, 56, fit=True),             # 1
            video_button("Watch", 0, -200, s, "Bat_Ads_UI_Sc.ShowRewardedVideo", "Watch"),
            close_button(356, 406, s, "Bat_Ads_UI_Sc.Exit"),
        ], sprite="Scene/Panel/0"),
        panel("Result", 900, 1000, [                                              # 1
            obj("Icon", [box(160, 160), image("Scene/Income/0")], position=[0, 300, 0]),
            label("Text", "You earned\n", 0, 100, 800, 180, 56, fit=True),       # 1
            close_button(356, 406, s, "Bat_Ads_UI_Sc.Exit"),
        ], active=False, sprite="Scene/Panel/0"),
    ], active=False)


STORE_PAGE_URL = "https://undeadfoundry.example/rate"


def rating_prompt():
    r = gui_path("RatingPrompt")
    return obj("Rating Prompt", [box(900, 900),
                                 {"component": "Rate_UI_Sc", "storePageUrl": STORE_PAGE_URL}], [
        panel("Question", 900, 900, [
            label("Text", "Enjoying the foundry? Rate us!", 0, 250, 800, 120, 48, fit=True),
            label("Reward", "800 skulls", 0, 80, 600, 70, 48),
            label("Price", "", 0, -20, 600, 60, 40, fit=True),  # child 2: the pack's price
            ui_button("Rate", -200, -250, 340, 140, r, "Rate_UI_Sc.DoIt", caption="Rate"),
            ui_button("No", 200, -250, 340, 140, r, "Rate_UI_Sc.No", caption="No, thanks"),
        ]),
        panel("Thanks", 900, 900, [
            label("Text", "Thank you!", 0, 100, 700, 100, 64),
            close_button(356, 356, r, "Rate_UI_Sc.Exit"),
        ], active=False),
    ], active=False)


def chosen_art(o, sprite):
    """The art o's button is drawn in while it is the chosen one of its group."""
    for c in o["components"]:
        if c["component"] == "Button":
            c["selectedSprite"] = sprite
    return o


# The shop's page tabs: sized art (see tools/make_sprites.py), dim and lit.
TAB_W, TAB_Y, TAB_RAIL = 400, -55, (900, 12)
TAB_LIT = [138, 99, 184, 255]  # the rim of the panels


def tab(name, x, target, method, caption):
    art = "Scene/Tab/%dx%d/" % (TAB_W, TAP)
    return chosen_art(ui_button(name, x, TAB_Y, TAB_W, TAP, target, method, caption=caption,
                                sprite=art + "0"), art + "1")


SKULL_PACKS = [60, 255, 800, 1700, 4600, 10000]
INCOME_PACKS = [(200, "15 min"), (375, "30 min"), (525, "1 hour"), (1400, "3 hours"),
                (5000, "12 hours"), (9250, "24 hours")]


def shop_screen():
    s = gui_path("ShopScreen")
    gold = [255, 220, 120, 255]
    row_h, row_step = 168, 172  # a buy button's height and the rims above and below

    def balance(name):
        return obj("Balance", [box(400, 80)], [
            obj("Icon", [box(72, 72), image("Scene/Skull/0")], position=[-120, 0, 0]),
            label(name, "0", 60, 0, 260, 70, 48, align="left", fit=True),
        ], position=[0, 475, 0])

    def rows(make):
        return obj("Rows", [box(900, 6 * row_step)],
                   [make(r, round(2.5 * row_step - row_step * r)) for r in range(6)],
                   position=[0, -70, 0])

    def skull_row(r, y):
        return obj("Skull Pack %d" % (r + 1), [box(900, row_h), image("Scene/Panel/0")], [
            obj("Pack", [box(480, 120)], [                                        # 0
                obj("Icon", [box(90, 90), image("Scene/Skull/0")], position=[-180, 0, 0]),
                label("Amount", str(SKULL_PACKS[r]), 40, 0, 300, 80, 52, align="left"),
            ], position=[-180, 0, 0]),
            ui_button("Buy Button", 260, 0, 320, TAP, s, "Shop_UI_Sc.BuyProduct", r + 1,  # 1
                      sprite="Scene/Button/Round/0",
                      children=[label("Price", "-", 0, 0, 290, 100, 44, fit=True)]),  # 0
        ], position=[0, y, 0])

    def income_row(r, y):
        price, duration = INCOME_PACKS[r]
        return obj("Income Pack %d" % (r + 1), [box(900, row_h), image("Scene/Panel/0")], [
            label("Duration", duration, -325, 0, 200, 80, 40, align="left", fit=True),  # 0
            obj("Price", [box(210, 100)], [                                       # 1
                obj("Icon", [box(56, 56), image("Scene/Skull/0")], position=[-75, 0, 0]),
                label("Skulls", str(price), 35, 0, 140, 70, 40, color=gold, align="left",
                      fit=True),
            ], position=[-105, 0, 0]),
            ui_button("Buy Button", 260, 0, 320, TAP, s, "Shop_UI_Sc.BuyProduct", r + 7,  # 2
                      sprite="Scene/Button/Round/0", children=[
                          label("Amount", "0.00", 30, 0, 220, 100, 44, fit=True),   # 0
                          obj("Icon", [box(52, 52), image("Scene/Income/0")],
                              position=[-115, 0, 0]),
                      ]),
        ], position=[0, y, 0])

    return obj("Shop Screen", [box(960, 1430), image("Scene/Panel/0"),
                               {"component": "Shop_UI_Sc", "debug": False}], [
        # The tab of the page shown is lit and runs into the rail beneath; the other is dim.
        obj("Header", [box(960, 260)], [                                          # 0
            label("Title", "Shop", 0, 70, 600, 90, 64),
            tab("Skulls Tab", -220, s, "Shop_UI_Sc.ShowSkullScreen", "Skulls"),   # 1
            tab("Brains Tab", 220, s, "Shop_UI_Sc.ShowBrainsScreen", "Brains"),   # 2
            close_button(386, 46, s, "Shop_UI_Sc.Exit"),
            obj("Rail", [box(TAB_RAIL[0], TAB_RAIL[1]), image("", TAB_LIT)],
                position=[0, TAB_Y - TAP / 2 - TAB_RAIL[1] / 2, 0]),
        ], position=[0, 575, 0]),
        obj("Skull Page", [box(940, 1100)], [                                     # 1
            balance("Skulls Text"),                                               # 0
            rows(skull_row),                                                      # 1
            ui_button("Restore Button", 0, -560, 440, TAP, gui_path("Store"),         # 2
                      "MyStoreClass.RestorePurchases", caption="Restore purchases",
                      sprite="Scene/Button/Round/0", size=BODY_TEXT, active=False),
        ], position=[0, -90, 0]),
        obj("Brains Page", [box(940, 1100)], [                                    # 2
            balance("Skulls Text 2"),                                             # 0
            rows(income_row),                                                     # 1
        ], position=[0, -90, 0], active=False),
    ], active=False)


def store_object():
    # Active from the start: it connects to the store at scene start and credits purchases.
    return obj("Store", [{"component": "MyStoreClass", "debug": False}])


def notice():
    # Over every screen: a short message for the player (a save that failed or was set aside).
    # The board stays active and shows its panel (child 0) for a few seconds; a tap hides it.
    board = gui_path("Notice")
    shown = panel("Notice Panel", 880, 136, [
        label("Notice Text", "", 0, 0, 840, 120, SMALL_TEXT, fit=True),      # 0
    ], y=470, active=False, anchor="top")  # under the tutorial's hint, which stays on screen
    shown["components"].append(button(board, "NoticeBoard.Hide"))
    return obj("Notice", [box(1080, 1920, "stretch"), {"component": "NoticeBoard", "seconds": 5}],
               [shown])


def gui():
    # The game's area is between 9:21 and 3:4: a wider window (a landscape desktop) shows
    # it in the middle, with bars beside it.
    # Each child beside its place in GuiScreens.h; the game finds them by those places.
    children = [
        ("Hud", hud()),
        ("FabricatorScreen", modal(fabricator_screen())),
        ("DeliverymanScreen", modal(deliveryman_screen())),
        ("AdsScreen", modal(ads_screen())),
        ("ShopScreen", modal(shop_screen())),
        ("SettingsScreen", modal(settings_screen())),
        ("BatScreen", modal(bat_screen())),
        ("Tutorial", tutorial()),
        ("OfflineIncomeScreen", modal(offline_screen(), queued=True)),
        ("Overlay", obj("Overlay", [box(1080, 1920, "stretch")])),
        ("RatingPrompt", modal(rating_prompt(), queued=True)),
        ("Store", store_object()),
        ("Notice", notice()),
        ("TutorialHint", tutorial_hint()),
        ("StatisticsScreen", modal(statistics_screen())),
    ]
    check_gui_children(children, GUI_SCREENS)
    return obj(GUI_OBJECT, [{"component": "Canvas", "minAspect": round(9 / 21, 4),
                             "maxAspect": 0.75},
                            {"component": "HUD_UI"}, {"component": "ModalQueue"}],
               [o for _, o in children])


def check_gui_children(children, table):
    """Stops the generator unless child i is the table's screen i, under the table's name."""
    built = [(screen, o["name"]) for screen, o in children]
    if built != list(table):
        wrong = [(i, b, t) for i, (b, t) in enumerate(zip(built, table)) if b != t]
        sys.exit("make_main_scene.py: the children of %s differ from src/screens/GuiScreens.h: "
                 "%d built, %d in the table; first differences (place, built, table): %s"
                 % (GUI_OBJECT, len(built), len(table), wrong[:3] or "in length"))


def modal(screen, queued=False):
    """A pop-up: the window beneath it dims and takes no taps. The queued ones open on
    their own (not from a tap) and wait for each other. A screen the player opens also
    takes the click lock (src/screens/HUD_UI.h says which screen uses what)."""
    m = {"component": "Modal", "backdrop": [8, 4, 16, 150]}
    if queued:
        m["queued"] = True
    screen["components"].insert(0, m)
    return screen


def save_manager():
    # Last in the scene: its hooks run after everyone else's for the same event (the
    # controller sets offlineDate on focus loss before the save is written).
    return obj("Save Manager", [{"component": "SaveManager", "key": "MainScene", "interval": 30}])


def scene():
    # The fabricators and the deliveryman come before "Main": their first frames set their
    # speeds and loads, which the controller's first frame reads for the "/S" rate and the
    # offline income (first frames run in scene order).
    return {"objects": fit_frames([
        fabricators(),
        delivery_road(),
        main_object(),
        camera(),
        backdrop(),
        river(),
        drip(),
        *belt(),
        factory_floor(),
        deliveryman_gate(),
        *walkers(),
        gui(),
        save_manager(),
    ])}


def walk(objects):
    for o in objects:
        yield o
        yield from walk(o.get("children", []))


def fit_frames(objects):
    """Panels and wide round buttons get art drawn at their own rectangle's aspect."""
    for o in walk(objects):
        comps = {c["component"]: c for c in o.get("components", [])}
        rect, img = comps.get("RectBox"), comps.get("Image")
        if not rect or not img:
            continue
        w, h = int(rect["width"]), int(rect["height"])
        if img["sprite"] == "Scene/Panel/0":
            img["sprite"] = "Scene/Frame/%dx%d/0" % (w, h)
        elif img["sprite"] == "Scene/Button/Round/0" and w != h:
            img["sprite"] = "Scene/Pill/%dx%d/0" % (w, h)
    return objects


def frame_sizes():
    """(kind, (w, h)) of every fitted frame, for the sprite generator."""
    sizes = set()
    for o in walk(scene()["objects"]):
        for c in o.get("components", []):
            parts = c.get("sprite", "").split("/") if c["component"] == "Image" else []
            if len(parts) == 4 and parts[1] in ("Frame", "Pill"):
                w, h = parts[2].split("x")
                sizes.add((parts[1], (int(w), int(h))))
    return sizes


def main():
    # Another path than the shipped scene's: for a test comparing the two.
    path = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "assets", "scenes",
                                                               "MainScene.json")
    # The whole scene is built before the file is touched, and replaces it at once: a run
    # that stops leaves the last scene as it was.
    text = json.dumps(scene(), indent=1) + "\n"
    with open(path + ".new", "w") as f:
        f.write(text)
    os.replace(path + ".new", path)


if __name__ == "__main__":
    main()
