#!/usr/bin/env python3
"""Finishes the browser build's site folder: copies the page's files beside foundry.js,
foundry.wasm and foundry.data, and writes the service worker with this build's version (a
hash of every file) and the list of files it keeps for offline play.

Usage: tools/web_site.py PAGE_DIR SITE_DIR"""
import hashlib
import json
import os
import shutil
import sys

BUILT = ["foundry.js", "foundry.wasm", "foundry.data"]


def main(page, site):
    files = []
    for name in sorted(os.listdir(page)):
        if name == "sw.js":
            continue
        shutil.copyfile(os.path.join(page, name), os.path.join(site, name))
        files.append(name)
    files += BUILT
    digest = hashlib.sha256()
    for name in sorted(files):
        with open(os.path.join(site, name), "rb") as f:
            digest.update(name.encode() + b"\0" + f.read())
    with open(os.path.join(page, "sw.js")) as f:
        worker = f.read()
    worker = worker.replace("@VERSION@", digest.hexdigest()[:16])
    worker = worker.replace("@FILES@", json.dumps(sorted(files)))
    with open(os.path.join(site, "sw.js"), "w") as f:
        f.write(worker)


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2])
