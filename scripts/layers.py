#!/usr/bin/env python3
"""Keeps the game's folders in one-way layers.

The layers of src/, lowest first. A file may include headers of its own layer and of the layers
below it, never of a layer above: a lower layer that reached up would make the two depend on each
other, and a newcomer could no longer read the code from the bottom up. The three folders of the
play layer act on one another (a bullet wounds a character, a character drops a weapon item, the
behaviour pass steers characters and hears their noises), so they may include each other.

The programs (apps/, tools/), the tests, the benchmarks and the fuzz targets stand above every
layer: they may include any of it, and nothing in src/ includes them (a quoted include in src/
always names its folder). Outside src/platform, game code includes no third-party header, only
the standard library's and a few POSIX ones.

    scripts/layers.py            # checks, prints the faults, exits 1 on any
    scripts/layers.py --table    # also prints the includes counted from folder to folder
"""
import os
import re
import sys
from collections import Counter

LAYERS = [
    ("platform", ["platform"]),
    ("shell", ["shell"]),
    ("world", ["world"]),
    ("state", ["state"]),
    ("resources", ["resources"]),
    ("sound", ["sound"]),
    ("play", ["characters", "objects", "ai"]),
    ("flow", ["flow"]),
    ("render", ["render"]),
    ("app", ["app"]),
]

# Headers game code outside src/platform may include besides the C++ standard library's.
SYSTEM_HEADERS = {"strings.h"}

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SOURCE_ENDINGS = (".h", ".hpp", ".cpp", ".cc", ".c")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')

LEVEL = {folder: level for level, (_, folders) in enumerate(LAYERS) for folder in folders}
LAYER_NAME = {folder: name for name, folders in LAYERS for folder in folders}


def source_files(top):
    for folder, _, names in os.walk(os.path.join(ROOT, top)):
        for name in sorted(names):
            if name.endswith(SOURCE_ENDINGS):
                yield os.path.join(folder, name)


def includes(path):
    with open(path, encoding="utf-8", errors="replace") as f:
        for number, line in enumerate(f, 1):
            m = INCLUDE.match(line)
            if m:
                yield number, m.group(1), m.group(2)


def where(path):
    """The src folder a file lies in, or the top folder (and the one below it) for the others."""
    parts = os.path.relpath(path, ROOT).split(os.sep)
    if parts[0] == "src":
        return parts[1]
    return "/".join(parts[:2]) if len(parts) > 2 else parts[0]


def is_standard(name):
    return "/" not in name and ("." not in name or name in SYSTEM_HEADERS)


def check():
    faults = []
    table = Counter()
    src_folders = sorted(os.listdir(os.path.join(ROOT, "src")))
    for folder in src_folders:
        if folder not in LEVEL:
            faults.append(f"src/{folder}: a folder of no layer; give it one in scripts/layers.py")
    for top in ("src", "apps", "tools", "tests", "bench", "fuzz"):
        for path in source_files(top):
            here = where(path)
            shown = os.path.relpath(path, ROOT)
            for number, kind, name in includes(path):
                target = name.split("/")[0]
                if kind == '"' and target in LEVEL and target != here:
                    table[(here, target)] += 1
                if top != "src":
                    continue
                closing = ">" if kind == "<" else '"'
                at = f"{shown}:{number}: #include {kind}{name}{closing}"
                if kind == "<":
                    if here != "platform" and not is_standard(name):
                        faults.append(f"{at}: a third-party header outside src/platform")
                elif target not in LEVEL:
                    faults.append(f"{at}: src/ includes only headers of src/, named with their folder")
                elif here in LEVEL and LEVEL[target] > LEVEL[here]:
                    faults.append(f"{at}: {LAYER_NAME[here]} may not use {LAYER_NAME[target]}, "
                                  f"a layer above it")
    return faults, table


def main():
    faults, table = check()
    if "--table" in sys.argv[1:]:
        for (here, target), count in sorted(table.items()):
            print(f"{here:22} -> {target:12} {count}")
    for fault in faults:
        print(fault)
    if faults:
        order = ", ".join(name for name, _ in LAYERS)
        print(f"layers.py: {len(faults)} faults; the layers, lowest first: {order}")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
