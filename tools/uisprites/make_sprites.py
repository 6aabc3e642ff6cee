#!/usr/bin/env python3
"""Draws every sprite of the sample pack from the recipes in recipes/ on one
palette, and writes the sheets, their .sheet.json sidecars, the animator
controllers of the characters and the atlas index under assets/.

    python3 tools/uisprites/make_sprites.py            # write what changed
    python3 tools/uisprites/make_sprites.py --check    # exit 1 unless assets/ matches

Standard library only; the same recipes always give the same bytes.
"""
import argparse
import json
import os
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import characters  # noqa: E402
import effects  # noqa: E402
import icons  # noqa: E402
import pack  # noqa: E402
import tiles  # noqa: E402
import ui  # noqa: E402

ROOT = os.path.abspath(os.path.join(HERE, "..", ".."))


def recipe(name):
    with open(os.path.join(HERE, "recipes", name + ".json")) as f:
        return json.load(f)


def generate():
    out = pack.Output()
    ui.build(out, recipe("ui"))
    characters.build(out, recipe("characters"))
    effects.build(out, recipe("effects"))
    tiles.build(out, recipe("tiles"))
    icons.build(out, recipe("icons"), recipe("shop"), os.path.join(ROOT, "assets", "tables"))
    out.finish()
    return out


def main(argv):
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--check", action="store_true", help="compare with the committed files instead of writing")
    ap.add_argument("--assets", default=os.path.join(ROOT, "assets"), help="the assets folder")
    args = ap.parse_args(argv)
    start = time.time()
    out = generate()
    if args.check:
        problems = out.check(args.assets)
        for p in problems:
            print(p)
        if problems:
            print("%d file(s) out of date: run tools/uisprites/make_sprites.py and commit the result" % len(problems))
            return 1
        print("%d generated files match their recipes (%.1f s)" % (len(out.files), time.time() - start))
        return 0
    changed, removed = out.write(args.assets)
    for rel in removed:
        print("removed", rel)
    print("%d files generated, %d written, %d removed (%.1f s)" % (len(out.files), changed, len(removed),
                                                                time.time() - start))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
