#!/usr/bin/env python3
"""Takes the screenshots the browser's install prompt shows: the desktop game, a game in
progress (two fabricators working, the deliveryman hired, undead on their way) after 15 s, at a
phone's 720x1280 and a wide screen's 1280x720. Writes apps/web/page/screenshot-narrow.png and
screenshot-wide.png; their sizes are the ones apps/web/page/manifest.webmanifest declares.

Usage: tools/make_web_screenshots.py [FOUNDRY_DESKTOP] (default: the release build's)"""
import json
import os
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
PAGE = os.path.join(ROOT, "apps", "web", "page")
DESKTOP = os.path.join(ROOT, "build", "release", "apps", "desktop", "foundry_desktop")
SHOTS = {"screenshot-narrow.png": "720x1280", "screenshot-wide.png": "1280x720"}
GAME = {"format": "undead-foundry-save", "version": 1, "keys": {"MainScene": {
    "Main": {"Undead_Creation_Sc": {"skulls": 75, "rated": True, "income": {"coefficient": 5.0, "magnitude": 1}}},
    "Fabricators/Fabricator 1": {"Fabricator_Sc": {"level": 12}},
    "Fabricators/Fabricator 2": {"Fabricator_Sc": {"level": 6}},
    "Delivery Road/Deliveryman": {"Deliveryman_Sc": {"level": 9}},
    "GUI/Tutorial": {"Tutorial_Sc": {"phase": 29}},
}}}


def shot(desktop, size, out):
    with tempfile.TemporaryDirectory() as tmp:
        game = os.path.join(tmp, "game.json")
        with open(game, "w") as f:
            json.dump(GAME, f)
        subprocess.run([desktop, "--save-dir", os.path.join(tmp, "save"), "--import-save", game,
                        "--scene", "MainScene", "--seed", "1", "--size", size, "--frames", "900",
                        "--screenshot", out], check=True, env={**os.environ, "SDL_VIDEODRIVER": "dummy"})


def main(desktop=DESKTOP):
    if not os.path.exists(desktop):
        sys.exit(f"make_web_screenshots: no {desktop} (cmake --build --preset release)")
    for name, size in SHOTS.items():
        shot(desktop, size, os.path.join(PAGE, name))


if __name__ == "__main__":
    main(*sys.argv[1:2])
