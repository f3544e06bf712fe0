#!/usr/bin/env python3
"""Writes assets/scenes/MainScene.json, the factory scene.

The scene is data; this script only saves typing twenty fabricators and the screens by
hand. Each part of the scene has its own function. Child order matters: the game finds
screens and markers by child index.
"""
import json
import os

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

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
# the machines, the walkers and the walkway line up; it centres the route on the camera's
# x (1.6) and fits the four rows between the stops at y 18.83 and -16.59.
FACTORY_POSITION = [3.9, 6.6, 0]
FACTORY_SCALE = [0.5, 0.5, 1]
# The deliveryman walks local x 30 .. 84.51 at y 39.1: world x -10 .. 11.8 at y 30.
ROAD_POSITION = [-22.0, 14.36, 0]
ROAD_SCALE = [0.4, 0.4, 1]
# The belt's four segments run local x 48 .. 141.25; the housings hide where they wrap.
BELT_POSITION = [-26.8, -30.2, 0]
BELT_SCALE = [0.3, 0.3, 1]
BELT_SEGMENT = (141.25 - 48) / 4
# The gate stands where the deliveryman picks up (world x -10), on the road.
GATE_POSITION = [-5.7, 26.0, -51.0]  # in the road wall, under the tutorial's first pointer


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


def text(value="", size=36, color=None, align="center"):
    t = {"component": "TextLabel", "text": value, "fontSize": size, "align": align}
    if color:
        t["color"] = color
    return t


def box(w, h):
    return {"component": "RectBox", "width": w, "height": h}


def image(sprite, color=None):
    i = {"component": "Image", "sprite": sprite}
    if color:
        i["color"] = color
    return i


def button(target, method, arg=0):
    return {"component": "Button", "onClick": [{"target": target, "method": method, "arg": arg}]}


def label(name, value, x, y, w=400, h=60, size=40, color=None, align="center"):
    return obj(name, [box(w, h), text(value, size, color, align)], position=[x, y, 0])


def ui_button(name, x, y, w, h, target, method, arg=0, caption=None, sprite="Scene/Button/Round/0",
              size=40, active=True, children=None):
    if caption is not None:
        children = [label("Caption", caption, 0, 0, w, h, size)]
    return obj(name, [box(w, h), image(sprite), button(target, method, arg)], children,
               position=[x, y, 0], active=active)


def panel(name, w, h, children, x=0, y=0, active=True, sprite="Scene/Panel/0"):
    return obj(name, [box(w, h), image(sprite)], children, position=[x, y, 0], active=active)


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
        {"component": "Collider", "width": 7, "height": 7},
    ], [
        obj("Machine", [{"component": "SpriteRenderer", "sprite": "Scene/Fabricator/1",
                         "width": 7, "height": 7, "sortingOrder": 1},
                        {"component": "Pulse", "duration": 0.45, "swell": 0.18,
                         "flash": [255, 240, 170, 255]}]),
        obj("Level", [text("", 1.7, [255, 255, 255, 255])], position=[0, -4.1, -0.1]),
        obj("Needs Marker", [{"component": "SpriteRenderer", "sprite": "Scene/Marker/Needs/0",
                              "width": 2, "height": 2, "sortingOrder": 3}],
            position=[2.6, 2.6, -0.1], active=False),
        obj("Release Marker", [{"component": "SpriteRenderer", "sprite": "Scene/Marker/Release/0",
                                "width": 2.4, "height": 2.4, "sortingOrder": 3}],
            position=[0, 0.5, -0.1], active=False),
        obj("Lock Marker", [{"component": "SpriteRenderer", "sprite": "Scene/Marker/Lock/0",
                             "width": 3, "height": 3, "sortingOrder": 3}],
            position=[0, 0.5, -0.1]),
        # Shown while the player can afford the next purchase of levels.
        obj("Upgrade Marker", [{"component": "SpriteRenderer", "sprite": "Scene/Marker/Upgrade/0",
                                "width": 2.2, "height": 2.2, "sortingOrder": 3}],
            position=[-2.6, 2.6, -0.1], active=False),
    ], position=[x, y, -49.0], tag="Fabricator")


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
        sign("Foundry Sign", "UNDEAD FOUNDRY", cx, 19.0, 14.0, 1.25),
        sign("Parts Sign", "PARTS IN", drop[0] + 0.2, 33.6, 5.0, 0.8),
        sprite("Bank", "Scene/Bank/0", cx, -30.5, 38.0, width, width * 0.2),
        sprite("Drain", "Scene/Hopper/0", -2.0, -32.4, 37.0, 1.6, 1.9, order=-6),
        sign("River Sign", "NO SWIMMING", 9.0, -43.0, 6.5, 0.9),
    ])


def river():
    # The ripple shows where the water's material says the last drop struck.
    width, height = 40, 27.2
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
    ], position=[1.6, -48.1, 39.0])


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
        sign("Gate Sign", "DELIVERIES", 4.6, 2.6, 5.0, 0.8, z=0.5),
    ], position=GATE_POSITION)


def walkers():
    return [
        obj("Piped Zombies", position=FACTORY_POSITION, scale=FACTORY_SCALE),
        obj("Pool", [{"component": "ObjectPool", "objectToPool": "Templates/Undead",
                      "amountToPool": 10}]),
        obj("Templates", active=False, children=[
            obj("Undead", [
                {"component": "Undead_Sc"},
                {"component": "CharacterRig"},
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
    # A scroll moves it up to about 5 units a tick: blended, not taken for a jump.
    return obj("Main Camera", [{"component": "Camera", "orthographicSize": 23},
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

def hud():
    return obj("HUD", [box(1080, 1920)], [
        panel("Top Bar", 1080, 240, [
            obj("Income Text", [box(500, 90), text("0.00", 72, align="left"),
                                {"component": "Pulse", "duration": 0.4, "swell": 0.12,
                                 "flash": [255, 236, 140, 255]}], position=[-170, 40, 0]),
            label("Income per Sec Text", "0.00/S", -170, -50, 500, 60, 44,
                  color=[190, 255, 170, 255], align="left"),
            label("Parts Text", "0.00", 250, 40, 340, 70, 52, align="right"),
            obj("Skulls Text", [box(340, 60), text("0", 44, align="right"),
                                {"component": "SkullsLabel"}], position=[250, -50, 0]),
            hud_icon("Income Icon", "Scene/Income/0", -460, 40, 84),
            hud_icon("Parts Icon", "Scene/Parts/0", 465, 40, 70),
            hud_icon("Skulls Icon", "Scene/Skull/0", 465, -50, 60),
        ], y=840),
        ui_button("Ads Button", -380, -840, 200, 200, "GUI", "HUD_UI.OpenAdsUI",
                  sprite="Scene/Button/Video/0"),
        label("Ads Timer Text", "00:00", -380, -720, 240, 50, 40),
        ui_button("Shop Button", 0, -840, 200, 200, "GUI", "HUD_UI.OpenShopUI",
                  sprite="Scene/Button/Shop/0"),
        ui_button("Settings Button", 380, -840, 200, 200, "GUI", "HUD_UI.OpenSettingsUI",
                  sprite="Scene/Button/Settings/0"),
    ])


def hud_icon(name, sprite, x, y, size):
    return obj(name, [box(size, size), image(sprite)], position=[x, y, 0])


def placeholder_screen(name, components=None):
    screen = panel(name, 900, 1200, [label("Title", name, 0, 500, 800, 80, 56)], active=False)
    screen["components"] += components or []
    return screen


FAB = "GUI/#1"
FAB_UI = "Fabricator_UI_Sc."
RESEARCH_CAPTIONS = [
    "Research 1: +25% income\nArmour, 1 hour",
    "Research 2: +60% income\nMore armour, 2 hours",
    "Research 3: +140% income\nMore armour, 3 hours",
    "Research 4: +320% income\nHelmet, 6 hours",
    "Research 5: +750% income\nWeapon, 9 hours",
]


def fab_button(name, x, y, w, h, method, arg=0, sprite="Scene/Panel/0", children=None,
               active=True):
    return obj(name, [box(w, h), image(sprite), button(FAB, FAB_UI + method, arg)], children,
               position=[x, y, 0], active=active)


def fab_figure(name, y, caption):
    # Child 2 holds the current and next-level texts.
    return obj(name, [box(900, 200)], [
        obj("Icon", [box(110, 110), image("Scene/Income/0")], position=[-390, 0, 0]),
        label("Caption", caption, 20, 70, 760, 50, 36, align="left"),
        obj("Values", [box(760, 130)], [
            label("Now", "", -190, -20, 380, 100, 32, align="left"),
            label("Next", "", 190, -20, 380, 100, 32, color=[190, 255, 170, 255], align="left"),
        ], position=[20, -10, 0]),
    ], position=[0, y, 0])


def needs_bar():
    # Markers 3 and 4 travel from x = -265 (no consumption) to 175 (all the supply) at y 579.
    return obj("Needs Bar", [box(1000, 1700)], [
        obj("Track", [box(440, 24), image("Scene/Panel/0", [90, 90, 90, 255])],
            position=[-45, 579, 0]),
        label("Caption", "Parts used / delivered", -45, 535, 600, 44, 30),
        obj("Full", [box(40, 40), image("Scene/Button/Round/0", [255, 46, 0, 255])],
            position=[205, 579, 0]),
        obj("Now Marker", [box(44, 44), image("Scene/Button/Round/0", [255, 255, 255, 255])],
            position=[-265, 579, 0]),
        obj("Next Marker", [box(44, 44), image("Scene/Button/Round/0", [190, 255, 170, 255])],
            position=[-265, 579, 0]),
    ])


# Research 1 sits where the tutorial's pointer shows it (see tutorial_spot).
RESEARCH_TOP, RESEARCH_STEP = 2, 170


def research_slot(k):
    y = RESEARCH_TOP - k * RESEARCH_STEP
    return fab_button(f"Research {k + 1}", 40, y, 640, 160, "BuyresearchUpgrade", k + 1, children=[
        label("Caption", RESEARCH_CAPTIONS[k], 40, 30, 520, 100, 30, align="left"),   # 0
        obj("Flask", [box(70, 70), image("UI/0")], position=[-270, 30, 0]),             # 1
        obj("Running", [box(150, 44), image("Scene/Panel/0", [255, 46, 0, 255])], [     # 2
            label("Caption", "Running", 0, 0, 150, 44, 26),
        ], position=[220, 60, 0], active=False),
        label("Time", "", 40, -50, 520, 50, 34, color=[190, 255, 170, 255]),            # 3
    ])


def speed_up_panel():
    return panel("Speed Up", 860, 720, [
        obj("Header", [box(860, 100)], [                                                 # 0
            label("Title", "Speed up research", 0, 0, 700, 80, 48),
            fab_button("Close", 370, 0, 90, 90, "CloseSpeedUpResearchScreen",
                       sprite="Scene/Button/Close/0"),
        ], position=[0, 290, 0]),
        obj("Body", [box(860, 560)], [                                                   # 1
            obj("Status", [box(600, 200)], [
                label("Time Left", "", 60, 0, 360, 80, 56),                            # 0
                obj("Icon", [box(160, 160), image("UI/1")], position=[-200, 0, 0]),      # 1
            ], position=[0, 130, 0]),
            fab_button("Watch Ad", -150, -120, 340, 200, "ShowRewardedVideo",            # 1
                       sprite="Scene/Button/Video/0", children=[
                           label("Caption", "Watch Ad", 0, -20, 320, 110, 36),
                       ]),
            fab_button("Skip", 290, -120, 260, 200, "BuySpeedUp", children=[             # 2
                label("Caption", "Skip", -20, 0, 200, 110, 36),
                obj("Skull", [box(60, 60), image("Scene/Skull/0")], position=[95, 0, 0]),
            ]),
        ], position=[0, -40, 0]),
    ], y=-160, active=False, sprite="Scene/Panel/0")


def research_panel():
    return panel("Research", 1000, 1700, [
        obj("Header", [box(1000, 140)], [                                               # 0
            label("Title", "Research", 0, 0, 700, 90, 60),
            fab_button("Close", 430, 0, 100, 100, "CloseResearchScreen",
                       sprite="Scene/Button/Close/0"),
            label("Info", "Research raises what these walkers earn\n"
                  "and dresses them in armour. It costs\n"
                  "only time, one research at a time.", 0, -300, 860, 240, 36),
        ], position=[0, 740, 0]),
        obj("Icons", [box(1000, 1100)], [                                               # 1
            obj(f"Icon {k + 1}", [box(150, 150), image(f"UI/{k + 1}")],
                position=[-380, RESEARCH_TOP - k * RESEARCH_STEP, 0]) for k in range(5)
        ]),
        obj("Slots", [box(1000, 1100)], [research_slot(k) for k in range(5)]),          # 2
        speed_up_panel(),                                                               # 3
    ], active=False, sprite="Scene/Panel/0")


def fabricator_screen():
    return obj("Fabricator Screen", [box(1000, 1700), image("Scene/Panel/0"),
                                     {"component": "Fabricator_UI_Sc"}], [
        obj("Header", [box(1000, 220), image("Scene/Panel/0", [60, 50, 70, 255])],   # 0
            position=[0, 740, 0]),
        obj("Portrait", [box(200, 200), PURCHASE_PULSE], [                            # 1
            obj("Head", [box(200, 200), image("")]),
            label("Title", "", 400, 0, 560, 90, 52, align="left"),
            obj("Eyes", [box(200, 200), image("")]),
            obj("Mouth", [box(200, 200), image("")]),
        ], position=[-340, 740, 0]),
        fab_figure("Needs", 380, "Parts per walker"),                                 # 2
        fab_figure("Income", 160, "Income per walker"),                               # 3
        fab_figure("Speed", -60, "Production time"),                                  # 4
        needs_bar(),                                                                  # 5
        obj("Multipliers", [box(900, 120)], [                                         # 6
            fab_button("x1", -300, 0, 180, 100, "SetMultiplikator", 1,
                       children=[label("Caption", "x1", 0, 0, 180, 100, 40)]),
            fab_button("x10", 0, 0, 180, 100, "SetMultiplikator", 10,
                       children=[label("Caption", "x10", 0, 0, 180, 100, 40)]),
            fab_button("x100", 300, 0, 180, 100, "SetMultiplikator", 100,
                       children=[label("Caption", "x100", 0, 0, 180, 100, 40)]),
        ], position=[0, -620, 0]),
        # The buy and research buttons sit where the tutorial's pointer shows them.
        obj("Buy", [box(300, 200)], [                                                 # 7
            label("Caption", "Buy levels", 0, 100, 300, 50, 34),
            obj("Icon", [box(70, 70), image("Scene/Income/0")], position=[-140, 0, 0]),
            obj("Frame", [box(240, 150), image("Scene/Panel/0", [40, 40, 40, 255])]),
            fab_button("Buy Button", 0, 0, 220, 130, "BuyOne", children=[
                label("Price", "", 0, 0, 210, 110, 38),
            ]),
        ], position=tutorial_spot(328, -373)),
        obj("Buttons", [box(1000, 1700)], [                                           # 8
            fab_button("Close", 440, 790, 100, 100, "Exit", sprite="Scene/Button/Close/0"),
            fab_button("Research Button", *tutorial_spot(-14, -542)[:2], 260, 130,
                       "OpenResearchScreen",
                       children=[label("Caption", "Research", 0, 0, 250, 110, 42)]),
        ]),
        research_panel(),                                                             # 9
    ], active=False)


def settings_screen():
    s = "GUI/#5"
    return obj("Settings Screen", [box(900, 1100), image("Scene/Panel/0"),
                                   {"component": "Settings_UI_Sc"}], [
        label("Title", "Settings", 0, 450, 800, 90, 64),
        ui_button("Music On", 0, 250, 420, 130, s, "Settings_UI_Sc.DisableMusic",
                  caption="Music: On"),
        ui_button("Music Off", 0, 250, 420, 130, s, "Settings_UI_Sc.EnableMusic",
                  caption="Music: Off", active=False),
        ui_button("Sound On", 0, 80, 420, 130, s, "Settings_UI_Sc.DisableSound",
                  caption="Sound: On"),
        ui_button("Sound Off", 0, 80, 420, 130, s, "Settings_UI_Sc.EnableSound",
                  caption="Sound: Off", active=False),
        obj("Max Zombies", [box(800, 200)], [
            label("Caption", "Army limit", 0, 70, 600, 60, 44),
            label("Value", "50", 0, -40, 240, 90, 64),
            ui_button("Less", -260, -40, 130, 130, s, "Settings_UI_Sc.SetMaxZombies", 0,
                      caption="-"),
            ui_button("More", 260, -40, 130, 130, s, "Settings_UI_Sc.SetMaxZombies", 1,
                      caption="+"),
        ], position=[0, -150, 0]),
        ui_button("Close", 380, 480, 110, 110, s, "Settings_UI_Sc.Exit",
                  sprite="Scene/Button/Close/0"),
        save_transfer(s + "/#7"),                                                # 7
    ], active=False)


def save_transfer(t):
    """Export and import of the save file; buttons of at least 140 units stay 44 px tall on
    a 360x640 phone."""
    return obj("Save File", [box(860, 300), {"component": "SaveTransfer_UI"}], [
        ui_button("Export", -215, 40, 400, 140, t, "SaveTransfer_UI.ExportSave",   # 0
                  caption="Export save", size=40),
        ui_button("Import", 215, 40, 400, 140, t, "SaveTransfer_UI.ImportSave",    # 1
                  caption="Import save", size=40),
        label("Message", "", 0, -100, 840, 120, 30, color=[220, 220, 200, 255]),  # 2
        # Covers the controls beneath while it asks.
        panel("Question", 860, 940, [                                             # 3
            label("Text", "", 0, 160, 800, 260, 40),                              # 0
            ui_button("Replace", -215, -250, 400, 140, t, "SaveTransfer_UI.ConfirmImport",
                      caption="Replace", size=44),                                # 1
            ui_button("Cancel", 215, -250, 400, 140, t, "SaveTransfer_UI.CancelImport",
                      caption="Cancel", size=44),                                 # 2
        ], y=310, active=False),
    ], position=[0, -380, 0])


# His face as the rig wears it: slot boxes of the character space (centre x, y, w, h),
# the same as tools/make_sprites.py draws them in, laid out around the head.
DELIVERYMAN_FACE = [
    ("Ears", "Deliveryman/Ears/0", (4, 212, 136, 84)),
    ("Head", "Deliveryman/Head/0", (4, 200, 96, 92)),
    ("Eyes", "Deliveryman/Eyes/0", (12, 204, 64, 32)),
    ("Mouth", "Deliveryman/Mouth/0", (12, 176, 48, 24)),
    ("Beard", "Deliveryman/Beard/0", (12, 168, 64, 40)),
    ("Cap", "Deliveryman/Helmet/0", (4, 226, 108, 76)),
]


# The portrait of a screen bumps when a purchase goes through.
PURCHASE_PULSE = {"component": "Pulse", "duration": 0.35, "swell": 0.15,
                  "flash": [255, 236, 140, 255]}


def deliveryman_portrait(position, scale=2.3):
    hx, hy = DELIVERYMAN_FACE[1][2][:2]
    parts = [obj(name, [box(round(w * scale), round(h * scale)), image(sprite)],
                 position=[round((x - hx) * scale), round((y - hy) * scale), 0])
             for name, sprite, (x, y, w, h) in DELIVERYMAN_FACE]
    return obj("Portrait", [box(260, 260), PURCHASE_PULSE], parts, position=position)


def deliveryman_screen():
    d = "Deliveryman Gate"

    def figure(name, y, caption):
        return obj(name, [box(860, 200)], [
            obj("Icon", [box(120, 120), image("Scene/Income/0")], position=[-360, 0, 0]),
            label("Caption", caption, 40, 70, 700, 50, 36, align="left"),
            obj("Values", [box(700, 140)], [
                label("Now", "", -160, -20, 380, 110, 34, align="left"),
                label("Next", "", 200, -20, 380, 110, 34, color=[190, 255, 170, 255],
                      align="left"),
            ], position=[60, -10, 0]),
        ], position=[0, y, 0])

    return obj("Deliveryman Screen", [box(940, 1240), image("Scene/Panel/0")], [
        label("Title", "Deliveryman", 0, 540, 800, 90, 64),                      # 0
        deliveryman_portrait([0, 350, 0]),                                      # 1
        ui_button("Close", 400, 560, 110, 110, d, "Deliveryman_UI.Exit",       # 2
                  sprite="Scene/Button/Close/0"),
        figure("Storage", 130, "Parts per second"),                             # 3
        figure("Speed", -110, "Trip time"),                                     # 4
        obj("Buy", [box(860, 300)], [                                           # 5
            ui_button("x1", -300, -120, 180, 100, d, "Deliveryman_UI.SetMultiplikator", 1,
                      caption="x1"),
            ui_button("x10", 0, -120, 180, 100, d, "Deliveryman_UI.SetMultiplikator", 10,
                      caption="x10"),
            ui_button("x100", 300, -120, 180, 100, d, "Deliveryman_UI.SetMultiplikator", 100,
                      caption="x100"),
            # Where the tutorial's pointer shows it.
            ui_button("Buy Button", tutorial_spot(328, -373)[0], tutorial_spot(328, -373)[1] + 430,
                      240, 130, d, "Deliveryman_UI.BuyOne", children=[
                label("Price", "", 0, 0, 230, 110, 38),
            ]),
        ], position=[0, -430, 0]),
    ], active=False)


# The tutorial moves its pointer to fixed positions between x -835 and 352, y -542 and 202:
# scaled by 0.7 and shifted, that span sits inside the portrait canvas. The screens' buttons
# the pointer shows are laid out under those spots.
TUTORIAL_SCALE = 0.7
TUTORIAL_OFFSET = (170, -40)


def tutorial_spot(x, y):
    """Where a pointer position of the tutorial lands on the canvas."""
    return [x * TUTORIAL_SCALE + TUTORIAL_OFFSET[0], y * TUTORIAL_SCALE + TUTORIAL_OFFSET[1], 0]


def tutorial():
    pointer = 230  # canvas units once scaled: about 160
    return obj("Tutorial", [box(1080, 1920), {"component": "Tutorial_Sc"}], [
        obj("Pointer", [box(pointer, pointer),
                        {"component": "Collider", "width": pointer, "height": pointer},
                        {"component": "Cursor_Sc"}], [
            obj("Frame 0", [box(pointer, pointer), image("Scene/Pointer/0")]),
            obj("Frame 1", [box(pointer, pointer), image("Scene/Pointer/1")], active=False),
        ], position=[-835, 202, 0]),
    ], position=[TUTORIAL_OFFSET[0], TUTORIAL_OFFSET[1], 0],
        scale=[TUTORIAL_SCALE, TUTORIAL_SCALE, 1])


def video_button(name, x, y, target, method, caption):
    """A round button with the video icon and a caption under it."""
    return ui_button(name, x, y, 260, 260, target, method, sprite="Scene/Button/Round/0",
                     children=[
                         obj("Icon", [box(130, 130), image("Scene/Button/Video/0")]),
                         label("Caption", caption, 0, -180, 420, 60, 40),
                     ])


def close_button(x, y, target, method):
    return ui_button("Close", x, y, 110, 110, target, method, sprite="Scene/Button/Close/0")


def offline_screen():
    s = "GUI/#8"
    return obj("Offline Income Screen", [box(900, 1000), {"component": "Offline_Income_Ui_Sc"}], [
        panel("Offer", 900, 1000, [                                               # 0
            obj("Icon", [box(160, 160), image("Scene/Income/0")], position=[0, 330, 0]),
            label("Text", "Offline Income\n", 0, 130, 800, 180, 56),             # 1
            video_button("Triple", -200, -180, s, "Offline_Income_Ui_Sc.ShowRewardedVideo",
                         "Collect x3"),
            ui_button("Collect", 220, -180, 300, 130, s, "Offline_Income_Ui_Sc.ExitWithoutAd",
                      caption="Collect", sprite="Scene/Panel/0"),
        ], sprite="Scene/Panel/0"),
        panel("Result", 900, 1000, [                                              # 1
            obj("Icon", [box(160, 160), image("Scene/Income/0")], position=[0, 330, 0]),
            label("Text", "You earned\n", 0, 130, 800, 180, 56),                 # 1
            ui_button("Collect", 0, -220, 360, 140, s, "Offline_Income_Ui_Sc.Exit",
                      caption="Collect", sprite="Scene/Panel/0"),
        ], active=False, sprite="Scene/Panel/0"),
    ], active=False)


def ads_screen():
    s = "GUI/#3"
    # The marker's y (579) is fixed by the code, relative to the bar; the bar object is
    # moved down by as much so the track sits in the middle of the panel.
    bar_y = 579
    return obj("Ads Screen", [box(900, 1200), image("Scene/Panel/0"), {"component": "Ads_UI"}], [
        label("Title", "Double Income", 0, 500, 800, 90, 64),                    # 0
        close_button(390, 540, s, "Ads_UI.Exit"),                                 # 1
        obj("Bar", [box(560, 120)], [                                             # 2
            obj("Track", [box(440, 40), image("Scene/Panel/0", [60, 60, 70, 255])],
                position=[-45, bar_y, 0]),
            obj("Scale", [box(560, 60)], [
                label("Empty", "0h", -265, 0, 120, 50, 36),
                label("Full", "8h", 175, 0, 120, 50, 36),
            ], position=[0, bar_y - 70, 0]),
            obj("Marker", [box(70, 70), image("Scene/Skull/0")],                  # 2
                position=[-265, bar_y, 0]),
        ], position=[0, 120 - bar_y, 0]),
        label("Timer Text", "00:00:00", 0, -20, 600, 80, 56),                   # 3
        video_button("Watch Button", 0, -260, s, "Ads_UI.ShowRewardedVideo",       # 4
                     "+1 hour"),
        label("Info", "Watch a video to double your income\nfor one hour, up to 8 hours.",
              0, 330, 800, 140, 40),
    ], active=False)


def bat_screen():
    s = "GUI/#6"
    return obj("Bat Screen", [box(900, 1000), {"component": "Bat_Ads_UI_Sc"}], [
        panel("Offer", 900, 1000, [                                               # 0
            obj("Bat", [box(320, 200), image("Scene/Bat/0")], position=[0, 300, 0]),
            label("Text", "Earn\n", 0, 100, 800, 180, 56),                       # 1
            video_button("Watch", 0, -200, s, "Bat_Ads_UI_Sc.ShowRewardedVideo", "Watch"),
            close_button(390, 440, s, "Bat_Ads_UI_Sc.Exit"),
        ], sprite="Scene/Panel/0"),
        panel("Result", 900, 1000, [                                              # 1
            obj("Icon", [box(160, 160), image("Scene/Income/0")], position=[0, 300, 0]),
            label("Text", "You earned\n", 0, 100, 800, 180, 56),                 # 1
            close_button(390, 440, s, "Bat_Ads_UI_Sc.Exit"),
        ], active=False, sprite="Scene/Panel/0"),
    ], active=False)


STORE_PAGE_URL = "https://undeadfoundry.example/rate"


def rating_prompt():
    r = "GUI/#10"
    return obj("Rating Prompt", [box(900, 900),
                                 {"component": "Rate_UI_Sc", "storePageUrl": STORE_PAGE_URL}], [
        panel("Question", 900, 900, [
            label("Text", "Enjoying the foundry? Rate us!", 0, 250, 800, 120, 48),
            label("Reward", "800 skulls", 0, 80, 600, 70, 48),
            label("Price", "", 0, -20, 600, 60, 40),  # child 2: the 800-skull pack's price
            ui_button("Rate", -200, -250, 340, 130, r, "Rate_UI_Sc.DoIt", caption="Rate"),
            ui_button("No", 200, -250, 340, 130, r, "Rate_UI_Sc.No", caption="No, thanks"),
        ]),
        panel("Thanks", 900, 900, [
            label("Text", "Thank you!", 0, 100, 800, 100, 64),
            ui_button("Close", 380, 380, 110, 110, r, "Rate_UI_Sc.Exit",
                      sprite="Scene/Button/Close/0"),
        ], active=False),
    ], active=False)


SKULL_PACKS = [60, 255, 800, 1700, 4600, 10000]
INCOME_PACKS = [(200, "15 min"), (375, "30 min"), (525, "1 hour"), (1400, "3 hours"),
                (5000, "12 hours"), (9250, "24 hours")]


def shop_screen():
    s = "GUI/#4"
    gold = [255, 220, 120, 255]

    def balance(name):
        return obj("Balance", [box(400, 80)], [
            obj("Icon", [box(72, 72), image("Scene/Skull/0")], position=[-120, 0, 0]),
            label(name, "0", 60, 0, 260, 70, 48, align="left"),
        ], position=[0, 500, 0])

    def rows(make):
        return obj("Rows", [box(880, 900)], [make(r, 375 - 150 * r) for r in range(6)],
                   position=[0, -40, 0])

    def skull_row(r, y):
        return obj("Skull Pack %d" % (r + 1), [box(880, 136), image("Scene/Panel/0")], [
            obj("Pack", [box(480, 120)], [                                        # 0
                obj("Icon", [box(96, 96), image("Scene/Skull/0")], position=[-180, 0, 0]),
                label("Amount", str(SKULL_PACKS[r]), 40, 0, 300, 80, 52, align="left"),
            ], position=[-180, 0, 0]),
            ui_button("Buy Button", 270, 0, 300, 110, s, "Shop_UI_Sc.BuyProduct", r + 1,  # 1
                      sprite="Scene/Button/Round/0",
                      children=[label("Price", "-", 0, 0, 280, 90, 44)]),           # 0
        ], position=[0, y, 0])

    def income_row(r, y):
        price, duration = INCOME_PACKS[r]
        return obj("Income Pack %d" % (r + 1), [box(880, 136), image("Scene/Panel/0")], [
            label("Duration", duration, -320, 0, 220, 80, 40, align="left"),      # 0
            obj("Price", [box(240, 100)], [                                       # 1
                obj("Icon", [box(64, 64), image("Scene/Skull/0")], position=[-80, 0, 0]),
                label("Skulls", str(price), 40, 0, 160, 70, 40, color=gold, align="left"),
            ], position=[-60, 0, 0]),
            ui_button("Buy Button", 270, 0, 300, 110, s, "Shop_UI_Sc.BuyProduct", r + 7,  # 2
                      sprite="Scene/Button/Round/0", children=[
                          label("Amount", "0.00", 30, 0, 220, 90, 44),              # 0
                          obj("Icon", [box(56, 56), image("Scene/Income/0")],
                              position=[-110, 0, 0]),
                      ]),
        ], position=[0, y, 0])

    return obj("Shop Screen", [box(960, 1500), image("Scene/Panel/0"),
                               {"component": "Shop_UI_Sc", "debug": False}], [
        obj("Header", [box(960, 240)], [                                          # 0
            label("Title", "Shop", 0, 70, 600, 90, 64),
            ui_button("Skulls Tab", -220, -40, 400, 110, s, "Shop_UI_Sc.ShowSkullScreen",
                      caption="Skulls", sprite="Scene/Button/Round/0"),
            ui_button("Brains Tab", 220, -40, 400, 110, s, "Shop_UI_Sc.ShowBrainsScreen",
                      caption="Brains", sprite="Scene/Button/Round/0"),
            ui_button("Close", 420, 70, 110, 110, s, "Shop_UI_Sc.Exit",
                      sprite="Scene/Button/Close/0"),
        ], position=[0, 630, 0]),
        obj("Skull Page", [box(940, 1160)], [                                     # 1
            balance("Skulls Text"),                                               # 0
            rows(skull_row),                                                      # 1
            ui_button("Restore Button", 0, -545, 400, 70, "GUI/#11",              # 2
                      "MyStoreClass.RestorePurchases", caption="Restore purchases",
                      sprite="Scene/Button/Round/0", size=32, active=False),
        ], position=[0, -60, 0]),
        obj("Brains Page", [box(940, 1160)], [                                    # 2
            balance("Skulls Text 2"),                                             # 0
            rows(income_row),                                                     # 1
        ], position=[0, -60, 0], active=False),
    ], active=False)


def store_object():
    # Active from the start: it connects to the store at scene start and credits purchases.
    return obj("Store", [{"component": "MyStoreClass", "debug": False}])


def notice():
    # Over every screen: a short message for the player (a save that failed or was set aside).
    # The board stays active and shows its panel (child 0) for a few seconds; a tap hides it.
    board = "GUI/#12"
    shown = panel("Notice Panel", 880, 136, [
        label("Notice Text", "", 0, 0, 840, 120, 36),                        # 0
    ], y=620, active=False)
    shown["components"].append(button(board, "NoticeBoard.Hide"))
    return obj("Notice", [{"component": "NoticeBoard", "seconds": 5}], [shown])


def gui():
    return obj("GUI", [{"component": "Canvas"}, {"component": "HUD_UI"},
                       {"component": "ModalQueue"}], [
        hud(),                                      # 0
        modal(fabricator_screen()),                 # 1
        modal(deliveryman_screen()),                # 2
        modal(ads_screen()),                        # 3
        modal(shop_screen()),                       # 4
        modal(settings_screen()),                   # 5
        modal(bat_screen()),                        # 6
        tutorial(),                                 # 7
        modal(offline_screen(), queued=True),       # 8
        obj("Overlay", [box(1080, 1920)]),          # 9
        modal(rating_prompt(), queued=True),        # 10
        store_object(),                             # 11
        notice(),                                   # 12
    ])


def modal(screen, queued=False):
    """A pop-up: the window beneath it dims and takes no taps. The queued ones open on
    their own (not from a tap) and wait for each other."""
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
    path = os.path.join(ROOT, "assets", "scenes", "MainScene.json")
    with open(path, "w") as f:
        json.dump(scene(), f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
