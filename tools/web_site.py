#!/usr/bin/env python3
"""Finishes the browser build's site folder: copies the page's files beside foundry.js,
foundry.wasm and foundry.data (the page gets the intro's first picture and the sign for its
loading screen, and the sizes of the downloads it counts), writes the service worker with this
build's version and the SHA-256 of every file it keeps for offline play (all but the install
prompt's screenshots), and writes a brotli (.br) and a gzip (.gz) copy of each file that
compresses, for a server to send as they are.

Usage: tools/web_site.py PAGE_DIR SITE_DIR ASSETS_DIR"""
import hashlib
import json
import os
import shutil
import subprocess
import sys

BUILT = ["foundry.js", "foundry.wasm", "foundry.data"]
COUNTED = ["foundry.wasm", "foundry.data"]  # the downloads the loading bar counts
UNCOMPRESSED = (".png",)  # already compressed: a copy would only be larger
# Only the browser's install prompt shows them, online: the worker does not download them on
# every first visit.
NOT_OFFLINE_PREFIX = "screenshot-"
PICTURES = {"<!-- @INTRO@ -->": "sprites/Intro/0.svg", "<!-- @SIGN@ -->": "sprites/Scene/Sign/0.svg"}


def read(path):
    with open(path, "rb") as f:
        return f.read()


def write(path, data):
    with open(path + ".tmp", "wb") as f:
        f.write(data)
    os.replace(path + ".tmp", path)


def page_file(page, site, assets, name):
    data = read(os.path.join(page, name))
    if name == "index.html":
        text = data.decode()
        for mark, picture in PICTURES.items():
            text = text.replace(mark, read(os.path.join(assets, picture)).decode().strip())
        sizes = {f: os.path.getsize(os.path.join(site, f)) for f in COUNTED}
        text = text.replace("@SIZES@", json.dumps(sizes))
        data = text.encode()
    write(os.path.join(site, name), data)


def worker(page, site, files):
    hashes = {name: hashlib.sha256(read(os.path.join(site, name))).hexdigest() for name in files}
    version = hashlib.sha256(json.dumps(hashes, sort_keys=True).encode()).hexdigest()[:16]
    text = read(os.path.join(page, "sw.js")).decode()
    text = text.replace("@VERSION@", version).replace("@FILES@", json.dumps(hashes, indent=0, sort_keys=True))
    write(os.path.join(site, "sw.js"), text.encode())


def stale(source, copy):
    return not os.path.exists(copy) or os.path.getmtime(copy) < os.path.getmtime(source)


# Each copy is written beside its file under a temporary name and moved in place, so a server
# never sends half of one; a copy no smaller than its file is not kept.
def compress(site, files):
    jobs = []
    for name in files:
        source = os.path.join(site, name)
        for suffix, command in ((".br", ["brotli", "-q", "11", "-f", "-o"]), (".gz", None)):
            copy = source + suffix
            if name.endswith(UNCOMPRESSED):
                if os.path.exists(copy):
                    os.remove(copy)
                continue
            if not stale(source, copy):
                continue
            if command:
                jobs.append((subprocess.Popen(command + [copy + ".tmp", source]), source, copy))
            else:
                with open(copy + ".tmp", "wb") as out:
                    jobs.append((subprocess.Popen(["gzip", "-9", "-n", "-c", source], stdout=out), source, copy))
    for process, source, copy in jobs:
        if process.wait() != 0:
            sys.exit(f"web_site: cannot compress {source}")
        if os.path.getsize(copy + ".tmp") < os.path.getsize(source):
            os.replace(copy + ".tmp", copy)
        else:
            os.remove(copy + ".tmp")
            if os.path.exists(copy):
                os.remove(copy)
    # Copies of files that are gone or that were no smaller.
    for name in os.listdir(site):
        base, suffix = os.path.splitext(name)
        if suffix in (".br", ".gz") and base not in files:
            os.remove(os.path.join(site, name))


def main(page, site, assets):
    for tool in ("brotli", "gzip"):
        if not shutil.which(tool):
            sys.exit(f"web_site: no {tool} on PATH (tools/deps web installs it)")
    files = []
    for name in sorted(os.listdir(page)):
        if name != "sw.js":
            page_file(page, site, assets, name)
            files.append(name)
    files = sorted(files + BUILT)
    worker(page, site, [name for name in files if not name.startswith(NOT_OFFLINE_PREFIX)])
    compress(site, files + ["sw.js"])


if __name__ == "__main__":
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    main(*sys.argv[1:])
