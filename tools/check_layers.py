#!/usr/bin/env python3
"""Checks the include graph of src/ against the layer order of the game.

The order, low to high: engine, platform, data, ui, then world, items and
progression side by side, then app. A file may include headers of its own
folder, of lower folders and of its side-by-side peers. An include that points
up is an error unless tools/layers_allowlist.txt names it: one line per header
a lower folder may include, with the reason (the accessor it calls). engine/
and platform/ include no game header at all, allowlist or not. An allowlist
line that no include uses any more is an error too, so the list stays exact.

Prints the count of include edges between folders, then every fault; exits 1
when there is one.

    tools/check_layers.py [--root DIR]
"""

import argparse
import re
import sys
from collections import Counter
from pathlib import Path

RANK = {"engine": 0, "platform": 1, "data": 2, "ui": 3, "world": 4, "items": 4, "progression": 4, "app": 5}
BASE = {"engine", "platform"}  # they know nothing of the game
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
SOURCES = {".h", ".hpp", ".cpp", ".cc"}


def read_allowlist(path):
    """{(folder, header): reason} and the faults found in the file itself."""
    allowed, faults = {}, []
    for number, raw in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
        line = raw.strip()
        if not line or line.startswith("#"):
            continue
        parts = line.split(None, 2)
        where = f"{path.name}:{number}"
        if len(parts) < 3:
            faults.append(f"{where}: expected '<folder> <header> <reason>', got '{line}'")
            continue
        folder, header, reason = parts
        if folder not in RANK:
            faults.append(f"{where}: '{folder}' is no folder of src/")
        elif folder in BASE:
            faults.append(f"{where}: {folder}/ includes no game header, so it has no allowlist")
        elif header.split("/", 1)[0] not in RANK or RANK[header.split("/", 1)[0]] <= RANK[folder]:
            faults.append(f"{where}: {folder} -> {header} points down or sideways; it needs no line")
        elif (folder, header) in allowed:
            faults.append(f"{where}: {folder} -> {header} is listed twice")
        else:
            allowed[(folder, header)] = reason
    return allowed, faults


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", default=Path(__file__).resolve().parent.parent, type=Path,
                        help="the project folder (default: the one holding this script)")
    args = parser.parse_args()
    src = args.root / "src"
    allowlist = args.root / "tools" / "layers_allowlist.txt"
    if not src.is_dir():
        print(f"layers: no src/ under {args.root}", file=sys.stderr)
        return 2

    allowed, faults = read_allowlist(allowlist) if allowlist.exists() else ({}, [])
    used = set()
    edges = Counter()
    for path in sorted(src.rglob("*")):
        if path.suffix not in SOURCES or not path.is_file():
            continue
        rel = path.relative_to(src)
        folder = rel.parts[0]
        if folder not in RANK:
            continue
        for number, line in enumerate(path.read_text(encoding="utf-8", errors="replace").splitlines(), 1):
            m = INCLUDE.match(line)
            if not m:
                continue
            header = m.group(1)
            target = header.split("/", 1)[0]
            if target not in RANK or target == folder:
                continue
            edges[(folder, target)] += 1
            if RANK[target] <= RANK[folder]:
                continue
            where = f"src/{rel.as_posix()}:{number}"
            if folder in BASE:
                faults.append(f"{where}: {folder}/ includes the game header {header}")
            elif (folder, header) in allowed:
                used.add((folder, header))
            else:
                faults.append(f"{where}: {folder} includes {header}, which lies above it "
                              f"(call through an allowlisted accessor or emit a signal)")
    for key in sorted(set(allowed) - used):
        faults.append(f"{allowlist.name}: {key[0]} -> {key[1]} is listed but no longer included")

    order = sorted(edges, key=lambda e: (RANK[e[0]], e[0], RANK[e[1]], e[1]))
    print("layers: includes between folders: " + ", ".join(f"{a}->{b} {edges[(a, b)]}" for a, b in order))
    for fault in faults:
        print(f"layers: {fault}", file=sys.stderr)
    if faults:
        print(f"layers: {len(faults)} fault(s)", file=sys.stderr)
        return 1
    print(f"layers: ok ({len(used)} allowlisted upward include(s))")
    return 0


if __name__ == "__main__":
    sys.exit(main())
