"""Sheets, their .sheet.json sidecars and the atlas index, collected in memory
and then written (or compared with what is committed)."""
import json
import os

import png
from raster import Image

ATLAS = "Sprites/atlas.json"


class Sheet:
    """Named sprites packed row by row (in the order added) into one image."""

    def __init__(self, path, width=256, ppu=16):
        self.path, self.width, self.ppu = path, width, ppu
        self.items = []

    def add(self, name, img, pivot=(0.5, 0.5), border=None, alias=None):
        """alias: a resource path that loads this sprite through the atlas index."""
        if any(i["name"] == name for i in self.items):
            raise ValueError("%s: two sprites named %s" % (self.path, name))
        self.items.append({"name": name, "img": img, "pivot": pivot, "border": border, "alias": alias})

    def names(self):
        return [i["name"] for i in self.items]

    def image(self, name):
        for i in self.items:
            if i["name"] == name:
                return i["img"]
        raise KeyError("%s has no sprite %s" % (self.path, name))

    def compose(self):
        """The packed image and, per sprite, its sidecar entry."""
        x = y = row_h = 0
        width = max([self.width] + [i["img"].w for i in self.items])
        placed = []
        for i in self.items:
            img = i["img"]
            if x + img.w > width:
                x, y, row_h = 0, y + row_h, 0
            placed.append((i, x, y))
            x += img.w
            row_h = max(row_h, img.h)
        used_w = max([px + i["img"].w for i, px, _ in placed] or [1])
        sheet = Image(used_w, max(y + row_h, 1))
        entries = []
        for i, px, py in placed:
            img = i["img"]
            img.check_palette("%s/%s" % (self.path, i["name"]))
            sheet.blit(img, px, py)
            entry = {"name": i["name"], "x": px, "y": py, "w": img.w, "h": img.h,
                     "pivotX": round(i["pivot"][0], 6), "pivotY": round(i["pivot"][1], 6)}
            if i["border"]:
                entry["border"] = list(i["border"])  # left, bottom, right, top
            entries.append(entry)
        return sheet, entries

    def build(self):
        sheet, entries = self.compose()
        lines = [json.dumps(e) for e in entries]
        sidecar = '{"pixelsPerUnit": %d, "sprites": [\n  %s\n]}\n' % (self.ppu, ",\n  ".join(lines))
        return png.encode(sheet.w, sheet.h, sheet.rows()), sidecar


class Output:
    """Every generated file by its path under assets/."""

    def __init__(self):
        self.files = {}
        self.atlas = {}
        self.sheets = {}

    def _put(self, rel, data):
        if rel in self.files:
            raise ValueError("%s is generated twice" % rel)
        self.files[rel] = data

    def add_sheet(self, sheet):
        data, sidecar = sheet.build()
        self._put(sheet.path + ".png", data)
        self._put(sheet.path + ".sheet.json", sidecar.encode())
        self.sheets[sheet.path] = sheet
        for i in sheet.items:
            if i["alias"]:
                if i["alias"] in self.atlas:
                    raise ValueError("%s is in the atlas twice" % i["alias"])
                self.atlas[i["alias"]] = sheet.path + ":" + i["name"]

    def add_json(self, rel, obj):
        self._put(rel, (json.dumps(obj, indent=2) + "\n").encode())

    def add_text(self, rel, text):
        self._put(rel, text.encode())

    def finish(self):
        lines = ['  %s: %s' % (json.dumps(k), json.dumps(v)) for k, v in sorted(self.atlas.items())]
        self.add_text(ATLAS, '{"sprites": {\n%s\n}}\n' % ",\n".join(lines))

    # Folders (under assets/) that hold nothing but generated files.
    OWNED = ["Sprites", "Characters", "Animations/Humanoid", "Animations/Beast", "Animations/Monster",
             "Animations/Characters"]

    def _stale(self, root):
        stale = []
        for owned in self.OWNED:
            base = os.path.join(root, owned)
            for d, _, names in os.walk(base):
                for n in names:
                    rel = os.path.relpath(os.path.join(d, n), root).replace(os.sep, "/")
                    if rel not in self.files:
                        stale.append(rel)
        return sorted(stale)

    def write(self, root):
        changed = 0
        for rel, data in sorted(self.files.items()):
            path = os.path.join(root, rel)
            try:
                with open(path, "rb") as f:
                    if f.read() == data:
                        continue
            except FileNotFoundError:
                pass
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "wb") as f:
                f.write(data)
            changed += 1
        removed = self._stale(root)
        for rel in removed:
            os.remove(os.path.join(root, rel))
        return changed, removed

    def check(self, root):
        """Lines naming every file that differs from, is missing in or is extra to the output."""
        problems = []
        for rel, data in sorted(self.files.items()):
            try:
                with open(os.path.join(root, rel), "rb") as f:
                    if f.read() != data:
                        problems.append("differs: " + rel)
            except FileNotFoundError:
                problems.append("missing: " + rel)
        problems += ["not generated: " + rel for rel in self._stale(root)]
        return problems
