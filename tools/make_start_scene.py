#!/usr/bin/env python3
"""Writes assets/scenes/StartScene.json: the intro clip, a loading bar, and the start script
that lets the main scene in once the intro is past frame 260.

The clip runs at 60 frames a second and is 264 frames long: the game comes in after
4.35 s, with the last of the twelve pictures (the foundry's emblem) already on screen.
At 30 frames a second and 300 frames a player waited 8.7 s at every launch and never saw
the emblem."""
import json
import os

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def box(w, h):
    return {"component": "RectBox", "width": w, "height": h}


def scene():
    return {"objects": [{
        "name": "Start",
        "components": [{"component": "Canvas"}, {"component": "StartSkript_SK"}],
        "children": [
            {"name": "Intro", "components": [
                box(1080, 1920),
                {"component": "VideoPlayer", "clip": "Intro", "frameRate": 60, "frameCount": 264},
            ]},
            {"name": "Loading Bar", "position": [0, -760, 0], "components": [
                box(720, 56), {"component": "Image", "color": [20, 14, 28, 230]},
            ], "children": [
                {"name": "Fill", "components": [
                    box(700, 36),
                    {"component": "Image", "color": [159, 232, 112, 255], "fillAmount": 0},
                    {"component": "LoadingBar"},
                ]},
            ]},
            {"name": "Loading Text", "position": [0, -840, 0], "components": [
                box(720, 60),
                {"component": "TextLabel", "text": "Raising the dead...", "fontSize": 40},
            ]},
        ],
    }]}


def main():
    with open(os.path.join(ROOT, "assets", "scenes", "StartScene.json"), "w") as f:
        json.dump(scene(), f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
