"""Pixels on the one palette: plain images, and material canvases that turn
parts into shaded, outlined sprites (light from the top left)."""
import json
import math
import os

HERE = os.path.dirname(os.path.abspath(__file__))


class Palette:
    def __init__(self, path):
        with open(path) as f:
            data = json.load(f)
        self.rgb = {}
        for name, hexcode in data["colours"].items():
            h = hexcode.lstrip("#")
            self.rgb[name] = (int(h[0:2], 16), int(h[2:4], 16), int(h[4:6], 16))
        self.ramps = data["ramps"]
        self.outline = data["outline"]
        for ramp, tones in self.ramps.items():
            if len(tones) != 4 or any(t not in self.rgb for t in tones):
                raise ValueError("ramp %s needs four palette colours" % ramp)
        self.allowed = set(self.rgb.values())

    def colour(self, name, alpha=255):
        if name not in self.rgb:
            raise KeyError("%s is not a palette colour" % name)
        r, g, b = self.rgb[name]
        return (r, g, b, alpha)

    def tone(self, ramp, i):
        return self.ramps[ramp][i]


PAL = Palette(os.path.join(HERE, "recipes", "palette.json"))
CLEAR = (0, 0, 0, 0)


def colour(c, alpha=255):
    """A palette name, or an (r, g, b, a) tuple already taken from it."""
    if isinstance(c, tuple):
        return c
    return PAL.colour(c, alpha)


class Image:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.px = [CLEAR] * (w * h)

    def get(self, x, y):
        if 0 <= x < self.w and 0 <= y < self.h:
            return self.px[y * self.w + x]
        return CLEAR

    def set(self, x, y, c, alpha=255):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[y * self.w + x] = colour(c, alpha)

    def rect(self, x, y, w, h, c, alpha=255):
        for yy in range(y, y + h):
            for xx in range(x, x + w):
                self.set(xx, yy, c, alpha)

    def disc(self, cx, cy, r, c, alpha=255):
        for yy in range(int(cy - r) - 1, int(cy + r) + 2):
            for xx in range(int(cx - r) - 1, int(cx + r) + 2):
                if (xx + 0.5 - cx) ** 2 + (yy + 0.5 - cy) ** 2 <= r * r:
                    self.set(xx, yy, c, alpha)

    def blit(self, src, ox, oy):
        """Pastes src over this image; fully clear source pixels leave ours."""
        for y in range(src.h):
            for x in range(src.w):
                p = src.px[y * src.w + x]
                if p[3]:
                    self.set(ox + x, oy + y, p)

    def pattern(self, ox, oy, rows, mapping):
        for y, row in enumerate(rows):
            for x, ch in enumerate(row):
                if ch in mapping and mapping[ch] is not None:
                    self.set(ox + x, oy + y, mapping[ch])

    def crop(self, x, y, w, h):
        out = Image(w, h)
        for yy in range(h):
            for xx in range(w):
                out.px[yy * w + xx] = self.get(x + xx, y + yy)
        return out

    def flipped(self):
        out = Image(self.w, self.h)
        for y in range(self.h):
            for x in range(self.w):
                out.px[y * self.w + x] = self.px[y * self.w + self.w - 1 - x]
        return out

    def bounds(self):
        """Smallest (x0, y0, x1, y1) holding every visible pixel, or None."""
        rows = [y for y in range(self.h) if any(p[3] for p in self.px[y * self.w:(y + 1) * self.w])]
        if not rows:
            return None
        cols = [x for x in range(self.w) if any(self.px[y * self.w + x][3] for y in rows)]
        return cols[0], rows[0], cols[-1] + 1, rows[-1] + 1

    def rows(self):
        return [b"".join(bytes(p) for p in self.px[y * self.w:(y + 1) * self.w]) for y in range(self.h)]

    def check_palette(self, where):
        for p in self.px:
            if p[3] and p[:3] not in PAL.allowed:
                raise ValueError("%s: colour %s is not in the palette" % (where, p))


# --- material canvases ------------------------------------------------------
#
# A material is a ramp name ("skin"), the same ramp behind the body ("skin~",
# one tone darker), a ramp drawn flat in its middle tone ("skin!"), or one
# palette colour ("=ink"). A trailing ".n" names a separate part of the same
# material ("skin.2"), so the edge between two touching parts is shaded too.

def _parse(key):
    base = key.split(".")[0]
    if base.startswith("="):
        return ("flat", base[1:])
    if base.endswith("~"):
        return ("back", base[:-1])
    if base.endswith("!"):
        return ("mid", base[:-1])
    if base.endswith("^"):
        return ("lit", base[:-1])
    return ("front", base)


class Mat:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.m = [None] * (w * h)
        self.z = {}   # material -> drawing order of its first pixel (later is in front)

    def get(self, x, y):
        if 0 <= x < self.w and 0 <= y < self.h:
            return self.m[y * self.w + x]
        return None

    def put(self, x, y, key):
        x, y = int(math.floor(x)), int(math.floor(y))
        if 0 <= x < self.w and 0 <= y < self.h:
            self.m[y * self.w + x] = key
            if key is not None and key not in self.z:
                self.z[key] = len(self.z)

    def clear(self, x, y):
        self.put(x, y, None)

    def rect(self, x, y, w, h, key):
        for yy in range(int(y), int(y + h)):
            for xx in range(int(x), int(x + w)):
                self.put(xx, yy, key)

    def ellipse(self, cx, cy, rx, ry, key, only=None):
        """Fills pixels whose centres lie inside the ellipse; only=(pred) limits it."""
        if rx <= 0 or ry <= 0:
            return
        for yy in range(int(math.floor(cy - ry)) - 1, int(math.ceil(cy + ry)) + 1):
            for xx in range(int(math.floor(cx - rx)) - 1, int(math.ceil(cx + rx)) + 1):
                dx, dy = (xx + 0.5 - cx) / rx, (yy + 0.5 - cy) / ry
                if dx * dx + dy * dy <= 1.0 and (only is None or only(xx, yy)):
                    self.put(xx, yy, key)

    def line(self, x0, y0, x1, y1, key, width=1):
        """A line between pixel centres; width 2 adds the pixel to the lower right."""
        x0, y0, x1, y1 = int(round(x0)), int(round(y0)), int(round(x1)), int(round(y1))
        dx, dy = abs(x1 - x0), -abs(y1 - y0)
        sx, sy = (1 if x0 < x1 else -1), (1 if y0 < y1 else -1)
        err = dx + dy
        while True:
            for ox in range(width):
                for oy in range(width):
                    self.put(x0 + ox, y0 + oy, key)
            if x0 == x1 and y0 == y1:
                break
            e2 = 2 * err
            if e2 >= dy:
                err += dy
                x0 += sx
            if e2 <= dx:
                err += dx
                y0 += sy

    def poly(self, pts, key):
        """Fills a polygon (pixel centres inside, even-odd)."""
        ys = [p[1] for p in pts]
        for yy in range(int(math.floor(min(ys))), int(math.ceil(max(ys))) + 1):
            yc = yy + 0.5
            xs = []
            for i in range(len(pts)):
                (ax, ay), (bx, by) = pts[i], pts[(i + 1) % len(pts)]
                if (ay <= yc < by) or (by <= yc < ay):
                    xs.append(ax + (yc - ay) * (bx - ax) / (by - ay))
            xs.sort()
            for i in range(0, len(xs) - 1, 2):
                for xx in range(int(math.ceil(xs[i] - 0.5)), int(math.floor(xs[i + 1] - 0.5)) + 1):
                    self.put(xx, yy, key)

    def pattern(self, ox, oy, rows, mapping):
        for y, row in enumerate(rows):
            for x, ch in enumerate(row):
                if ch in mapping:
                    self.put(ox + x, oy + y, mapping[ch])

    def blit(self, src, ox, oy):
        for k in sorted(src.z, key=src.z.get):
            if k not in self.z:
                self.z[k] = len(self.z)
        for y in range(src.h):
            for x in range(src.w):
                k = src.m[y * src.w + x]
                if k is not None:
                    self.put(ox + x, oy + y, k)

    def recolour(self, mapping):
        """Swaps materials by their ramp name (palette swaps of one figure)."""
        def swap(k):
            base = k.split(".")[0]
            core = base.rstrip("~!^")
            return mapping[core] + base[len(core):] + k[len(base):] if core in mapping else k
        self.m = [None if k is None else swap(k) for k in self.m]
        self.z = {swap(k): v for k, v in self.z.items()}

    def transformed(self, fn, w=None, h=None):
        """A new canvas where pixel (x, y) takes the old pixel fn(x, y)."""
        out = Mat(w or self.w, h or self.h)
        out.z = dict(self.z)
        for y in range(out.h):
            for x in range(out.w):
                sx, sy = fn(x, y)
                out.m[y * out.w + x] = self.get(sx, sy)
        return out

    def flipped(self):
        return self.transformed(lambda x, y: (self.w - 1 - x, y))

    def shifted(self, dx, dy):
        return self.transformed(lambda x, y: (x - dx, y - dy))

    def bounds(self):
        idx = [i for i, k in enumerate(self.m) if k is not None]
        if not idx:
            return None
        xs = [i % self.w for i in idx]
        ys = [i // self.w for i in idx]
        return min(xs), min(ys), max(xs) + 1, max(ys) + 1

    def render(self, outline=True, outline_colour=None):
        img = Image(self.w, self.h)
        w, h, m = self.w, self.h, self.m
        filled = [i for i, k in enumerate(m) if k is not None]

        def at(x, y):
            return m[y * w + x] if 0 <= x < w and 0 <= y < h else None

        for i in filled:
            k = m[i]
            x, y = i % w, i // w
            kind, name = _parse(k)
            if kind == "flat":
                img.px[i] = colour(name)
                continue
            if name not in PAL.ramps:
                raise KeyError("material %s: %s is not a ramp of the palette" % (k, name))
            ramp = PAL.ramps[name]
            if kind in ("mid", "lit"):
                img.px[i] = colour(ramp[2 if kind == "mid" else 3])
                continue
            near = (at(x, y - 1), at(x - 1, y), at(x, y + 1), at(x + 1, y))
            up, left, down, right = (n is None for n in near)
            score = (up + left) - (down + right)
            zk = self.z.get(k, 0)
            behind = any(n is not None and n != k and self.z.get(n, 0) > zk for n in near)
            base = 0 if kind == "back" else 1
            if behind:
                tone = base
            elif score > 0:
                tone = base + 2
            elif score < 0:
                tone = base
            else:
                tone = base + 1
            img.px[i] = colour(ramp[tone])
        if outline:
            ink = colour(outline_colour or PAL.outline)
            for i in filled:
                x, y = i % w, i // w
                for nx, ny in ((x + 1, y), (x - 1, y), (x, y + 1), (x, y - 1)):
                    if 0 <= nx < w and 0 <= ny < h and m[ny * w + nx] is None:
                        img.px[ny * w + nx] = ink
        return img
