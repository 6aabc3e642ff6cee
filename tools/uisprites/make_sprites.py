#!/usr/bin/env python3
"""Draws the generic widget sprites (assets/ui) and the development-scene sprites
(assets/Sprites/Dev) as small PNG sheets with their .sheet.json sidecars.

Run from anywhere: python3 tools/uisprites/make_sprites.py
Only the standard library is used; the output is deterministic.
"""
import json
import os
import random
import struct
import zlib

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))


def hexrgba(h, a=255):
    h = h.lstrip("#")
    return (int(h[0:2], 16), int(h[2:4], 16), int(h[4:6], 16), a)


CLEAR = (0, 0, 0, 0)


class Sheet:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.px = [[CLEAR] * w for _ in range(h)]
        self.sprites = []

    def set(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[y][x] = c

    def rect(self, x, y, w, h, c):
        for yy in range(y, y + h):
            for xx in range(x, x + w):
                self.set(xx, yy, c)

    def disc(self, cx, cy, r, c):
        for yy in range(int(cy - r) - 1, int(cy + r) + 2):
            for xx in range(int(cx - r) - 1, int(cx + r) + 2):
                if (xx + 0.5 - cx) ** 2 + (yy + 0.5 - cy) ** 2 <= r * r:
                    self.set(xx, yy, c)

    def add(self, name, x, y, w, h, pivot=(0.5, 0.5), border=None):
        s = {"name": name, "x": x, "y": y, "w": w, "h": h, "pivotX": pivot[0], "pivotY": pivot[1]}
        if border:
            s["border"] = list(border)  # left, bottom, right, top
        self.sprites.append(s)

    def save(self, resource_path, ppu=16):
        base = os.path.join(ROOT, "assets", resource_path)
        os.makedirs(os.path.dirname(base), exist_ok=True)
        raw = b"".join(b"\x00" + b"".join(bytes(p) for p in row) for row in self.px)
        def chunk(kind, data):
            return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
        png = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", self.w, self.h, 8, 6, 0, 0, 0))
               + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))
        with open(base + ".png", "wb") as f:
            f.write(png)
        with open(base + ".sheet.json", "w") as f:
            json.dump({"pixelsPerUnit": ppu, "sprites": self.sprites}, f, indent=1)
            f.write("\n")


def framed_box(s, x, y, w, h, outline, light, fill, shade=None, round_corners=True):
    """A rounded box: outline, a light top-left bevel, a shaded bottom-right one."""
    s.rect(x, y, w, h, outline)
    s.rect(x + 1, y + 1, w - 2, h - 2, light)
    s.rect(x + 2, y + 2, w - 3, h - 3, shade or light)
    s.rect(x + 2, y + 2, w - 4, h - 4, fill)
    if round_corners:
        for cx, cy in ((x, y), (x + w - 1, y), (x, y + h - 1), (x + w - 1, y + h - 1)):
            s.set(cx, cy, CLEAR)


def widgets():
    s = Sheet(128, 64)
    # Panel: a window frame, 24x24, 6 px borders.
    framed_box(s, 0, 0, 24, 24, hexrgba("#14121f"), hexrgba("#d9b779"), hexrgba("#2b2f4a", 240), hexrgba("#8a6a3c"))
    s.rect(3, 3, 18, 18, hexrgba("#2b2f4a", 240))
    s.add("Panel", 0, 0, 24, 24, border=(6, 6, 6, 6))
    # Button and its pressed look: 24x16, 5 px borders.
    framed_box(s, 24, 0, 24, 16, hexrgba("#12203d"), hexrgba("#8db4f2"), hexrgba("#4a7bd1"), hexrgba("#2c4f95"))
    s.add("Button", 24, 0, 24, 16, border=(5, 5, 5, 5))
    framed_box(s, 48, 0, 24, 16, hexrgba("#12203d"), hexrgba("#2c4f95"), hexrgba("#3d69b8"), hexrgba("#6f97dd"))
    s.add("ButtonPressed", 48, 0, 24, 16, border=(5, 5, 5, 5))
    # Input box: 16x16, 4 px borders.
    framed_box(s, 72, 0, 16, 16, hexrgba("#3a3a4a"), hexrgba("#bdb8aa"), hexrgba("#f2efe6"), hexrgba("#ffffff"))
    s.add("InputBox", 72, 0, 16, 16, border=(4, 4, 4, 4))
    # Slider track, fill and handle.
    framed_box(s, 88, 0, 16, 8, hexrgba("#161824"), hexrgba("#2a2e44"), hexrgba("#3b4160"))
    s.add("SliderTrack", 88, 0, 16, 8, border=(3, 3, 3, 3))
    framed_box(s, 104, 0, 16, 8, hexrgba("#1d4a22"), hexrgba("#9af0a2"), hexrgba("#5fcf6a"), hexrgba("#3f9a48"))
    s.add("SliderFill", 104, 0, 16, 8, border=(3, 3, 3, 3))
    framed_box(s, 88, 8, 10, 14, hexrgba("#303040"), hexrgba("#ffffff"), hexrgba("#e2e2ea"), hexrgba("#a9a9b8"))
    s.add("SliderHandle", 88, 8, 10, 14)
    # Bar frame and a white bar fill (tinted by code): 16x6, 2 px borders.
    framed_box(s, 98, 8, 16, 6, hexrgba("#101010"), hexrgba("#3a3a3a"), hexrgba("#262626"), round_corners=False)
    s.add("BarFrame", 98, 8, 16, 6, border=(2, 2, 2, 2))
    s.rect(114, 8, 8, 4, hexrgba("#ffffff"))
    s.add("White", 114, 8, 8, 4)
    # Slot: a square item cell, 20x20, 4 px borders.
    framed_box(s, 0, 24, 20, 20, hexrgba("#0e0d16"), hexrgba("#5a5470"), hexrgba("#3a3650"), hexrgba("#24212f"))
    s.add("Slot", 0, 24, 20, 20, border=(4, 4, 4, 4))
    # Joystick base (a ring) and knob.
    s.disc(52, 48, 16, hexrgba("#ffffff", 90))
    s.disc(52, 48, 13, hexrgba("#1a1a2a", 110))
    s.add("JoystickBase", 36, 32, 32, 32)
    s.disc(84, 48, 8, hexrgba("#f0f0ff", 220))
    s.disc(83, 47, 5, hexrgba("#ffffff", 255))
    s.add("JoystickKnob", 76, 40, 16, 16)
    s.save("ui/Widgets")


def grass_tile(s, ox, oy, rng):
    base = [hexrgba("#3f8f3a"), hexrgba("#469a3f"), hexrgba("#3a8535")]
    for y in range(16):
        for x in range(16):
            s.set(ox + x, oy + y, rng.choice(base))
    for _ in range(6):
        x, y = rng.randrange(16), rng.randrange(1, 16)
        s.set(ox + x, oy + y, hexrgba("#6cc25a"))
        s.set(ox + x, oy + y - 1, hexrgba("#5fb24f"))


def dev_tiles():
    rng = random.Random(7)
    s = Sheet(64, 16)
    grass_tile(s, 0, 0, rng)
    s.add("Grass", 0, 0, 16, 16)
    for y in range(16):
        for x in range(16):
            s.set(16 + x, y, rng.choice([hexrgba("#c9a86a"), hexrgba("#d2b276"), hexrgba("#bf9d60")]))
    s.add("Path", 16, 0, 16, 16)
    for y in range(16):
        for x in range(16):
            wave = (x + y // 3) % 6 == 0
            s.set(32 + x, y, hexrgba("#6ab3e8") if wave else hexrgba("#3b7fc4"))
    s.add("Water", 32, 0, 16, 16)
    s.rect(48, 0, 16, 16, hexrgba("#5b5b66"))
    for by in range(0, 16, 4):
        off = 0 if (by // 4) % 2 == 0 else 4
        for bx in range(-off, 16, 8):
            s.rect(48 + max(bx, 0) + 1, by + 1, min(7, 16 - max(bx, 0) - 1), 3, hexrgba("#7a7a88"))
    s.add("Stone", 48, 0, 16, 16)
    s.save("Sprites/Dev/Tiles")


def dev_characters():
    s = Sheet(48, 24)
    # Hero, 16x24: hair, face, tunic, belt, legs, boots; feet at the pivot.
    skin, hair, tunic, dark = hexrgba("#f1c27d"), hexrgba("#6b3e1f"), hexrgba("#2f6fd0"), hexrgba("#1b1b26")
    s.rect(5, 2, 6, 2, hair)
    s.rect(4, 4, 8, 6, skin)
    s.rect(4, 4, 8, 2, hair)
    s.set(6, 7, dark)
    s.set(9, 7, dark)
    s.rect(3, 10, 10, 7, tunic)
    s.rect(3, 14, 10, 1, hexrgba("#8a5a2b"))
    s.rect(1, 11, 2, 5, skin)
    s.rect(13, 11, 2, 5, skin)
    s.rect(4, 17, 3, 5, hexrgba("#3b3b4f"))
    s.rect(9, 17, 3, 5, hexrgba("#3b3b4f"))
    s.rect(3, 22, 4, 2, hexrgba("#5a341a"))
    s.rect(9, 22, 4, 2, hexrgba("#5a341a"))
    s.add("Hero", 0, 0, 16, 24, pivot=(0.5, 0.05))
    # Slime, 16x12 in the lower part of a 16x24 cell.
    s.disc(24, 19, 7, hexrgba("#2a7a2a"))
    s.disc(24, 19, 6, hexrgba("#59c94f"))
    s.rect(16, 19, 16, 5, CLEAR)
    s.rect(18, 19, 12, 4, hexrgba("#59c94f"))
    s.rect(18, 23, 12, 1, hexrgba("#2a7a2a"))
    s.set(21, 17, hexrgba("#101010"))
    s.set(26, 17, hexrgba("#101010"))
    s.set(22, 14, hexrgba("#b6f5ad"))
    s.add("Slime", 16, 12, 16, 12, pivot=(0.5, 0.1))
    # A small chest.
    s.rect(33, 14, 14, 10, hexrgba("#5a341a"))
    s.rect(34, 15, 12, 8, hexrgba("#a0642c"))
    s.rect(34, 18, 12, 1, hexrgba("#5a341a"))
    s.rect(39, 17, 2, 3, hexrgba("#f2d24b"))
    s.add("Chest", 32, 12, 16, 12, pivot=(0.5, 0.1))
    s.save("Sprites/Dev/Characters")


def dev_props():
    s = Sheet(32, 48)
    s.rect(13, 30, 6, 18, hexrgba("#6b4423"))
    s.rect(14, 30, 2, 18, hexrgba("#8a5a30"))
    for (cx, cy, r, col) in ((16, 18, 14, "#1f5f26"), (16, 16, 12, "#2d7a33"), (12, 12, 6, "#3e9a45")):
        s.disc(cx, cy, r, hexrgba(col))
    s.add("Tree", 0, 0, 32, 48, pivot=(0.5, 0.04))
    s.save("Sprites/Dev/Props")


if __name__ == "__main__":
    widgets()
    dev_tiles()
    dev_characters()
    dev_props()
    print("sprites written under", os.path.join(ROOT, "assets"))
