#!/usr/bin/env python3
"""Writes assets/scenes/MainScene.json, the factory scene.

The scene is data; this script only saves typing twenty fabricators and the screens by
hand. Each part of the scene has its own function. Child order matters: the game finds
screens and markers by child index.
"""
import json
import os

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

COLUMN_X = [-18.7, -10.69, -2.55, 5.43, 13.45]
ROW_START_Y = [2.84, -11.94, -29.91, -48.12]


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


def ui_button(name, x, y, w, h, target, method, arg=0, caption=None, sprite="Scene/UI/Button/0",
              size=40, active=True, children=None):
    if caption is not None:
        children = [label("Caption", caption, 0, 0, w, h, size)]
    return obj(name, [box(w, h), image(sprite), button(target, method, arg)], children,
               position=[x, y, 0], active=active)


def panel(name, w, h, children, x=0, y=0, active=True, sprite="Scene/UI/Panel/0"):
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
                         "width": 7, "height": 7, "sortingOrder": 1}]),
        obj("Level", [text("", 1.2, [255, 255, 255, 255])], position=[0, -3.0, -0.1]),
        obj("Needs Marker", [{"component": "SpriteRenderer", "sprite": "Scene/Marker/Needs/0",
                              "width": 2, "height": 2, "sortingOrder": 3}],
            position=[2.6, 2.6, -0.1], active=False),
        obj("Release Marker", [{"component": "SpriteRenderer", "sprite": "Scene/Marker/Release/0",
                                "width": 2.4, "height": 2.4, "sortingOrder": 3}],
            position=[0, 0.5, -0.1], active=False),
        obj("Lock Marker", [{"component": "SpriteRenderer", "sprite": "Scene/Marker/Lock/0",
                             "width": 3, "height": 3, "sortingOrder": 3}],
            position=[0, 0.5, -0.1]),
    ], position=[x, y, -49.0], tag="Fabricator")


def fabricators():
    return obj("Fabricators", children=[fabricator(t) for t in range(1, 21)])


def deliveryman():
    return obj("Deliveryman", [
        {"component": "Deliveryman_Sc"},
        {"component": "CharacterRig"},
        {"component": "Animator"},
    ], [
        obj("Body"),
        obj("Shadow"),
        obj("Hands", children=[
            obj("Load", [{"component": "SpriteRenderer", "sprite": "Deliveryman/Load/0",
                          "width": 1.6, "height": 1.4, "sortingOrder": 6}],
                position=[0.6, 1.2, -0.1]),
        ]),
    ], position=[30.0, 39.1, -51.18], scale=[1.6, 1.6, 1.6])


def deliveryman_gate():
    return obj("Deliveryman Gate", [
        {"component": "Deliveryman_UI"},
        {"component": "Collider", "width": 8, "height": 8},
        {"component": "SpriteRenderer", "sprite": "Scene/Gate/0", "width": 8, "height": 8},
    ], [
        obj("Deliveryman Gate Text", [text("0", 1.4)], position=[0, -3.2, -0.1]),
    ], position=[26.0, 41.0, -51.0])


def walkers():
    return [
        obj("Piped Zombies"),
        obj("Pool", [{"component": "ObjectPool", "objectToPool": "Templates/Undead",
                      "amountToPool": 10}]),
        obj("Templates", active=False, children=[
            obj("Undead", [
                {"component": "Undead_Sc"},
                {"component": "CharacterRig"},
                {"component": "Animator"},
            ], scale=[1.4, 1.4, 1.4]),
        ]),
        obj("BrainsDirectional", [{"component": "ParticleEffect"}], position=[19.0, 14.27, -48.0]),
        obj("Click Sound", [{"component": "AudioSource", "clip": "sounds/click.wav"}]),
    ]


def camera():
    return obj("Main Camera", children=[
        obj("Bat", [{"component": "Collider", "width": 4, "height": 3},
                    {"component": "SpriteRenderer", "sprite": "Scene/Bat/0", "width": 4,
                     "height": 3, "sortingOrder": 20}],
            position=[-11.02, 0.38, 9.42], active=False),
    ], position=[1.6, 23.27, -15.22])


# ---------------------------------------------------------------- screens ("GUI" children)

def hud():
    return obj("HUD", [box(1080, 1920)], [
        panel("Top Bar", 1080, 240, [
            label("Income Text", "0.00", -200, 40, 560, 90, 72, align="left"),
            label("Income per Sec Text", "0.00/S", -200, -50, 560, 60, 44,
                  color=[190, 255, 170, 255], align="left"),
            label("Parts Text", "0.00", 330, 40, 340, 70, 52, align="right"),
            label("Skulls Text", "0", 330, -50, 340, 60, 44, align="right"),
        ], y=840),
        ui_button("Ads Button", -380, -840, 200, 200, "GUI", "HUD_UI.OpenAdsUI",
                  sprite="Scene/UI/Icon/Video"),
        label("Ads Timer Text", "00:00", -380, -720, 240, 50, 40),
        ui_button("Shop Button", 0, -840, 200, 200, "GUI", "HUD_UI.OpenShopUI",
                  sprite="Scene/UI/Icon/Shop"),
        ui_button("Settings Button", 380, -840, 200, 200, "GUI", "HUD_UI.OpenSettingsUI",
                  sprite="Scene/UI/Icon/Settings"),
    ])


def placeholder_screen(name, components=None):
    screen = panel(name, 900, 1200, [label("Title", name, 0, 500, 800, 80, 56)], active=False)
    screen["components"] += components or []
    return screen


def fabricator_screen():
    # Only records the fabricator it is shown for until its own issue builds it.
    return placeholder_screen("Fabricator Screen", [{"component": "Fabricator_UI_Sc"}])


def settings_screen():
    s = "GUI/#5"
    return obj("Settings Screen", [box(900, 1100), image("Scene/UI/Panel/0"),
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
                  sprite="Scene/UI/Icon/Close"),
    ], active=False)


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
        obj("Portrait", [box(260, 260), image("Deliveryman/Head/0")],           # 1
            position=[0, 350, 0]),
        ui_button("Close", 400, 560, 110, 110, d, "Deliveryman_UI.Exit",       # 2
                  sprite="Scene/Button/Close/0"),
        figure("Storage", 130, "Parts per second"),                             # 3
        figure("Speed", -110, "Trip time"),                                     # 4
        obj("Buy", [box(860, 300)], [                                           # 5
            ui_button("x1", -300, 80, 180, 100, d, "Deliveryman_UI.SetMultiplikator", 1,
                      caption="x1"),
            ui_button("x10", 0, 80, 180, 100, d, "Deliveryman_UI.SetMultiplikator", 10,
                      caption="x10"),
            ui_button("x100", 300, 80, 180, 100, d, "Deliveryman_UI.SetMultiplikator", 100,
                      caption="x100"),
            ui_button("Buy Button", 0, -70, 560, 130, d, "Deliveryman_UI.BuyOne", children=[
                label("Price", "", 0, 0, 540, 110, 44),
            ]),
        ], position=[0, -430, 0]),
    ], active=False)


def tutorial():
    return obj("Tutorial", [box(1080, 1920), {"component": "Tutorial_Sc"}], [
        obj("Pointer", [box(160, 160), {"component": "Collider", "width": 160, "height": 160}], [
            obj("Frame 0", [box(160, 160), image("Scene/UI/Pointer/0")]),
            obj("Frame 1", [box(160, 160), image("Scene/UI/Pointer/1")], active=False),
        ], position=[-835, 202, 0]),
    ])


def offline_screen():
    return obj("Offline Income Screen", [box(900, 900), image("Scene/UI/Panel/0"),
                                         {"component": "Offline_Income_Ui_Sc"}], [
        label("Title", "While you were away", 0, 330, 800, 80, 56),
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
                      sprite="Scene/UI/Icon/Close"),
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


def gui():
    return obj("GUI", [{"component": "Canvas"}, {"component": "HUD_UI"}], [
        hud(),                                      # 0
        fabricator_screen(),                        # 1
        deliveryman_screen(),                       # 2
        placeholder_screen("Ads Screen"),           # 3
        shop_screen(),                              # 4
        settings_screen(),                          # 5
        placeholder_screen("Bat Screen"),           # 6
        tutorial(),                                 # 7
        offline_screen(),                           # 8
        obj("Overlay", [box(1080, 1920)]),          # 9
        rating_prompt(),                            # 10
        store_object(),                             # 11
    ])


def save_manager():
    # Last in the scene: its hooks run after everyone else's for the same event (the
    # controller sets offlineDate on focus loss before the save is written).
    return obj("Save Manager", [{"component": "SaveManager", "key": "MainScene", "interval": 30}])


def scene():
    return {"objects": [
        main_object(),
        camera(),
        fabricators(),
        deliveryman(),
        deliveryman_gate(),
        *walkers(),
        gui(),
        save_manager(),
    ]}


def main():
    path = os.path.join(ROOT, "assets", "scenes", "MainScene.json")
    with open(path, "w") as f:
        json.dump(scene(), f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
