#!/usr/bin/env python3
"""Fails when a file of src/ includes a header of a folder it may not use.

Usage: check_layers.py [ROOT]   (ROOT holds src/; default: the checkout this script is in)
Reads every #include "..." line of src/**/*.h and *.cpp and prints file:line and the edge
for each include that the table below does not allow; exits 1 if there is one."""
import re
import sys
from pathlib import Path

PLATFORM = ["platform/ui", "platform/engine", "platform/services"]

# What each folder may include besides itself. The platform's folders go one way: the
# services know nothing of scenes, the engine's Runtime owns the services, the interface
# pieces sit on both. The game's folders use each other where they do today; an edge not
# listed is one nothing uses, and stays closed.
ALLOWED = {
    "numbers": [],
    "platform/services": [],
    "platform/engine": ["platform/services", "numbers"],
    "platform/ui": ["platform/engine", "platform/services", "numbers"],
    "platform/sdl": PLATFORM + ["numbers"],
    "platform/web": PLATFORM + ["numbers"],
    "simulation": PLATFORM + ["numbers", "screens", "persistence", "bonuses"],
    "screens": PLATFORM + ["numbers", "simulation", "persistence", "bonuses"],
    "bonuses": PLATFORM + ["numbers", "simulation", "screens", "persistence"],
    "persistence": PLATFORM + ["numbers", "simulation", "screens"],
    "presentation": PLATFORM + ["numbers", "simulation"],
    "game": PLATFORM + ["numbers", "simulation", "screens", "bonuses", "persistence",
                        "presentation"],
}

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def folder_of(path):
    """The folder of ALLOWED that holds a path relative to src/, or None."""
    best = None
    for folder in ALLOWED:
        if path.startswith(folder + "/") and (best is None or len(folder) > len(best)):
            best = folder
    return best


def check_file(src, file):
    """The broken edges of one file, as "file:line: message" lines."""
    relative = file.relative_to(src).as_posix()
    own = folder_of(relative)
    if own is None:
        return [f"src/{relative}:1: a folder the layer table does not know"]
    errors = []
    lines = file.read_text(errors="replace").splitlines()
    for number, line in enumerate(lines, 1):
        match = INCLUDE.match(line)
        if not match:
            continue
        header = match.group(1)
        if (file.parent / header).is_file():
            target = folder_of((file.parent / header).resolve().relative_to(src).as_posix())
        else:
            target = folder_of(header)
        where = f"src/{relative}:{number}"
        if target is None:
            errors.append(f'{where}: "{header}" is in no folder of the layer table')
        elif target != own and target not in ALLOWED[own]:
            errors.append(f'{where}: {own} may not include {target} ("{header}")')
    return errors


def check(root):
    src = (Path(root) / "src").resolve()
    errors = []
    for file in sorted(src.rglob("*")):
        if file.suffix in (".h", ".cpp") and file.is_file():
            errors += check_file(src, file)
    return errors


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent
    errors = check(root)
    for error in errors:
        print(error)
    if errors:
        print(f"{len(errors)} include(s) cross a layer the wrong way"
              " (the table is in tools/check_layers.py)")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
