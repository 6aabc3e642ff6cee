#!/usr/bin/env python3
"""Draws the popup window sprites: a framed window, two buttons and two icons.

Writes assets/Sprites/UI/Popup.png and its .sheet.json (nine-slice borders for
the window and the buttons). Standard library only; the output depends on
nothing but this file, so running it again gives the same bytes.

    python3 tools/uisprites/make_popup_sprites.py [assets-dir]
"""
import json
import math
import os
import struct
import sys
import zlib

T = (0, 0, 0, 0)
OUTLINE = (20, 16, 28, 255)
GOLD_LIGHT = (226, 186, 104, 255)
GOLD_DARK = (146, 104, 52, 255)
WOOD_LIGHT = (146, 100, 60, 255)
WOOD = (108, 72, 44, 255)
WOOD_DARK = (72, 46, 30, 255)
PANEL_EDGE = (58, 64, 94, 255)
PANEL = (34, 38, 58, 255)

BUTTONS = {
    # name: (highlight, body, shadow)
    "Button": ((132, 180, 226, 255), (68, 112, 170, 255), (40, 68, 116, 255)),
    "ButtonRed": ((226, 128, 112, 255), (166, 62, 56, 255), (106, 34, 36, 255)),
}

BONE = (236, 228, 204, 255)
BONE_SHADE = (178, 166, 138, 255)
SIGNAL = (170, 178, 196, 255)
CROSS = (214, 58, 52, 255)


class Image:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.px = [T] * (w * h)

    def set(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[y * self.w + x] = c

    def get(self, x, y):
        return self.px[y * self.w + x]

    def png(self):
        raw = b"".join(b"\x00" + b"".join(bytes(self.px[y * self.w + x]) for x in range(self.w))
                       for y in range(self.h))

        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

        header = struct.pack(">IIBBBBB", self.w, self.h, 8, 6, 0, 0, 0)
        return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) +
                chunk(b"IEND", b""))


def ring(d, size):
    """How far a pixel lies inside a size x size square: 0 on the outer edge."""
    x, y = d
    return min(x, y, size - 1 - x, size - 1 - y)


def corners(size):
    return ((0, 0), (size - 1, 0), (0, size - 1), (size - 1, size - 1))


def draw_window(img, ox, oy, size=24):
    # Outline, gold bevel, a wooden band, gold trim, then the dark panel.
    for y in range(size):
        for x in range(size):
            r = ring((x, y), size)
            lower_right = x + y >= size - 1 if r < 5 else False
            if r == 0:
                c = OUTLINE
            elif r == 1:
                c = GOLD_DARK if (x == size - 2 or y == size - 2) else GOLD_LIGHT
            elif r == 2:
                c = WOOD_LIGHT if not lower_right else WOOD
            elif r == 3:
                c = WOOD
            elif r == 4:
                c = WOOD_DARK
            elif r == 5:
                c = GOLD_LIGHT if not lower_right else GOLD_DARK
            elif r == 6:
                c = OUTLINE
            elif r == 7:
                c = PANEL_EDGE
            else:
                c = PANEL
            img.set(ox + x, oy + y, c)
    # Rounded outer corners and a rivet in each corner of the wooden band.
    for cx, cy in corners(size):
        img.set(ox + cx, oy + cy, T)
        sx = 1 if cx == 0 else -1
        sy = 1 if cy == 0 else -1
        img.set(ox + cx + sx, oy + cy + sy, OUTLINE)
        rx, ry = cx + 3 * sx, cy + 3 * sy
        img.set(ox + rx, oy + ry, GOLD_LIGHT)
        img.set(ox + rx + sx, oy + ry, GOLD_DARK)
        img.set(ox + rx, oy + ry + sy, GOLD_DARK)


def draw_button(img, ox, oy, colours, size=16):
    light, body, shadow = colours
    for y in range(size):
        for x in range(size):
            if ring((x, y), size) == 0:
                c = OUTLINE
            elif y == 1:
                c = light
            elif y >= size - 3:
                c = shadow
            elif x == 1:
                c = light
            else:
                c = body
            img.set(ox + x, oy + y, c)
    for cx, cy in corners(size):
        img.set(ox + cx, oy + cy, T)


SKULL = [
    "................",
    ".....KKKKKK.....",
    "...KKWWWWWWKK...",
    "..KWWWWWWWWWWK..",
    ".KWWWWWWWWWWWSK.",
    ".KWWWWWWWWWWWSK.",
    ".KWKKKWWWWKKKSK.",
    ".KWKKKKWWKKKKSK.",
    ".KWKKKWWWWKKKSK.",
    ".KWWWWWKKWWWWSK.",
    "..KWWWWKKWWWSK..",
    "...KKWWWWWWSKK..",
    "....KWKWKWKSK...",
    "....KWKWKWKSK...",
    ".....KKKKKKK....",
    "................",
]


def draw_pattern(img, ox, oy, rows, palette):
    for y, row in enumerate(rows):
        for x, ch in enumerate(row):
            if ch in palette:
                img.set(ox + x, oy + y, palette[ch])


def draw_no_signal(img, ox, oy):
    # Three arcs over a dot, crossed out in red at the lower right.
    cx, cy = 6.5, 12.5
    for y in range(16):
        for x in range(16):
            dx, dy = x - cx, cy - y
            d = math.hypot(dx, dy)
            up = dy > 0 and abs(dx) <= dy * 1.05
            if d < 1.6 or (up and (3.4 <= d < 5.0 or 6.6 <= d < 8.2 or 9.8 <= d < 11.4)):
                img.set(ox + x, oy + y, SIGNAL)
    for i in range(6):
        for t in (0, 1):
            img.set(ox + 9 + i + t, oy + 9 + i, CROSS)
            img.set(ox + 14 - i + t, oy + 9 + i, CROSS)
    # A dark edge around the cross so it reads on any panel.
    for y in range(16):
        for x in range(16):
            if img.get(ox + x, oy + y) == T:
                near = any(0 <= x + a < 16 and 0 <= y + b < 16 and img.get(ox + x + a, oy + y + b) == CROSS
                           for a in (-1, 0, 1) for b in (-1, 0, 1))
                if near:
                    img.set(ox + x, oy + y, OUTLINE)


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "assets")
    out_dir = os.path.join(root, "Sprites", "UI")
    os.makedirs(out_dir, exist_ok=True)
    img = Image(88, 24)
    sprites = []
    draw_window(img, 0, 0)
    sprites.append({"name": "Window", "x": 0, "y": 0, "w": 24, "h": 24, "border": [8, 8, 8, 8]})
    x = 24
    for name, colours in BUTTONS.items():
        draw_button(img, x, 0, colours)
        sprites.append({"name": name, "x": x, "y": 0, "w": 16, "h": 16, "border": [5, 5, 5, 5]})
        x += 16
    draw_pattern(img, x, 0, SKULL, {"K": OUTLINE, "W": BONE, "S": BONE_SHADE})
    sprites.append({"name": "IconSkull", "x": x, "y": 0, "w": 16, "h": 16})
    x += 16
    draw_no_signal(img, x, 0)
    sprites.append({"name": "IconNoSignal", "x": x, "y": 0, "w": 16, "h": 16})
    with open(os.path.join(out_dir, "Popup.png"), "wb") as f:
        f.write(img.png())
    with open(os.path.join(out_dir, "Popup.sheet.json"), "w") as f:
        json.dump({"pixelsPerUnit": 16, "sprites": sprites}, f, indent=2)
        f.write("\n")


if __name__ == "__main__":
    main()
