"""Effect sheets: short frame runs for sparks, bursts, spells and shots
(recipes/effects.json). Randomness is seeded by the effect's name, so a sheet
only changes when its recipe row does."""
import math
import random
import zlib

from pack import Sheet
from raster import PAL, Image, Mat

ROOT = "Sprites/Effects/"


def seeded(name):
    return random.Random(zlib.crc32(name.encode()))


def tones(ramp):
    return PAL.ramps[ramp]


def fade(t):
    """Alpha for a frame t of 0..1 that fades out towards the end."""
    return max(40, int(255 * (1 - t * t)))


def faded(img, alpha):
    """The image with every visible pixel at one alpha."""
    for i, p in enumerate(img.px):
        if p[3]:
            img.px[i] = p[:3] + (alpha,)
    return img


def spark(r, n, t, rng):
    size = r["size"]
    img = Image(size, size)
    c = size / 2
    ramp = tones(r["colour"])
    rays = r.get("rays", 8)
    for k in range(rays):
        a = 2 * math.pi * k / rays + (0.3 if k % 2 else 0)
        inner = c * (0.15 + 0.6 * t)
        outer = c * (0.45 + 0.5 * t) * (1 if k % 2 == 0 else 0.7)
        steps = int(outer - inner) + 1
        for s in range(steps):
            d = inner + s
            tone = ramp[3] if s >= steps - 2 else ramp[2]
            img.set(int(c + math.cos(a) * d), int(c + math.sin(a) * d), tone, fade(t))
    if t < 0.5:
        img.disc(c, c, c * (0.35 - 0.4 * t), ramp[3])
    return img


def flash(r, n, t, rng):
    size = r["size"]
    img = Image(size, size)
    c = size / 2
    ramp = tones(r["colour"])
    outer = c * (0.4 + 0.6 * t)
    img.disc(c, c, outer, ramp[2], fade(t))
    img.disc(c, c, outer - 1.5, ramp[3], fade(t))
    if t > 0.2:
        img.disc(c, c, outer * (t - 0.1), (0, 0, 0, 0))
    return img


def burst(r, n, t, rng):
    size = r["size"]
    img = Image(size, size)
    c = size / 2
    ramp = tones(r["colour"])
    spikes = r.get("spikes", 8)
    pts = []
    for k in range(spikes * 2):
        a = math.pi * k / spikes + t * 0.4
        d = c * (0.95 if k % 2 == 0 else 0.4) * (0.5 + 0.5 * min(1.0, t * 2))
        pts.append((c + math.cos(a) * d, c + math.sin(a) * d))
    m = Mat(size, size)
    m.poly(pts, r["colour"] + "^" if t < 0.5 else r["colour"] + "!")
    img = m.render(outline=t < 0.75, outline_colour=ramp[0])
    inner = Image(size, size)
    inner.disc(c, c, c * 0.35 * (1 - t), ramp[3])
    img.blit(inner, 0, 0)
    return faded(img, 150) if t >= 0.75 else img


def pillar(r, n, t, rng):
    w, h = r["w"], r["h"]
    img = Image(w, h)
    ramp = tones(r["colour"])
    grow = min(1.0, t * 2.5)
    top = int(h * (1 - grow))
    width = w * (0.9 - 0.5 * max(0.0, t - 0.4))
    x0 = (w - width) / 2
    for y in range(top, h):
        for x in range(w):
            if x0 <= x + 0.5 <= x0 + width:
                edge = min(x + 0.5 - x0, x0 + width - x - 0.5)
                tone = ramp[3] if edge > width * 0.3 else ramp[2]
                img.set(x, y, tone, fade(t) if edge > 1 else fade(t) // 2)
    for _ in range(r.get("sparks", 6) if top < h - 1 else 0):
        img.set(rng.randrange(w), rng.randrange(top, h), "white")
    return img


def banner(r, n, t, rng):
    w, h = r["w"], r["h"]
    m = Mat(w, h)
    m.poly([(0, 3), (6, 3), (6, h - 1), (3, h - 4), (0, h - 1)], r["ribbon"] + "~.l")
    m.poly([(w, 3), (w - 6, 3), (w - 6, h - 1), (w - 3, h - 4), (w, h - 1)], r["ribbon"] + "~.r")
    m.rect(4, 1, w - 8, h - 5, r["ribbon"] + ".b")
    m.rect(5, 2, w - 10, 1, r["trim"] + "!.t")
    m.rect(5, h - 7, w - 10, 1, r["trim"] + "!.t")
    for k, x in enumerate(range(10, w - 10, 8)):
        m.put(x, (h - 4) // 2, "=ember" if (k + n) % 2 else "=" + tones(r["trim"])[2])
    return m.render()


def flare(r, n, t, rng):
    w, h = r["w"], r["h"]
    img = Image(w, h)
    ramp = tones(r["colour"])
    for k in range(r.get("count", 7)):
        x = rng.randrange(2, w - 2)
        speed = 0.6 + rng.random() * 0.6
        y = h - 2 - (t * speed * h) - rng.randrange(0, 4)
        if 0 <= y < h:
            img.set(x, int(y), ramp[3], fade(t))
            img.set(x, int(y) + 1, ramp[2], fade(t))
            if k % 3 == 0:
                for dx, dy in ((-1, 0), (1, 0), (0, -1)):
                    img.set(x + dx, int(y) + dy, ramp[2], fade(t))
    if t < 0.5:
        for x in range(w):
            d = abs(x - w / 2) / (w / 2)
            if d < 0.9:
                img.set(x, h - 1, ramp[2], int(200 * (1 - d) * (1 - t * 2)))
    return img


def bubble(r, n, t, rng):
    size = r["size"]
    img = Image(size, size)
    c = size / 2
    ramp = tones(r["colour"])
    for y in range(size):
        for x in range(size):
            d = math.hypot(x + 0.5 - c, y + 0.5 - c)
            if d <= c - 0.5:
                rim = c - 0.5 - d
                if rim < 1.2:
                    img.set(x, y, ramp[3], 230)
                elif rim < 2.5:
                    img.set(x, y, ramp[2], 150)
                else:
                    img.set(x, y, ramp[2], 60)
    # A shine that walks round the rim.
    a = -2.4 + t * 1.2
    for k in range(4):
        img.set(int(c + math.cos(a + k * 0.12) * (c - 3)), int(c + math.sin(a + k * 0.12) * (c - 3)), "white")
    return img


def bolt(r, n, t, rng):
    w, h = r["w"], r["h"]
    m = Mat(w, h)
    x = w / 2
    prev = (x, 0)
    y = 0
    while y < h - 1:
        y = min(h - 1, y + rng.randrange(3, 6))
        x = max(2, min(w - 3, x + rng.choice((-3, -2, 2, 3))))
        m.line(prev[0], prev[1], x, y, r["colour"] + "^.b", width=2 if n == 1 else 1)
        if rng.random() < 0.3:
            bx = max(0, min(w - 1, x + rng.choice((-4, 4))))
            m.line(x, y, bx, y + 3, r["colour"] + "!.f")
        prev = (x, y)
    img = m.render(outline=True, outline_colour=tones(r["colour"])[0])
    return faded(img, 140) if n == 2 else img


def flame(r, n, t, rng):
    w, h = r["w"], r["h"]
    m = Mat(w, h)
    ramp = r["colour"]
    for k in range(r.get("tongues", 5)):
        cx = w / 2 + rng.uniform(-w * 0.3, w * 0.3)
        height = h * rng.uniform(0.5, 0.95)
        base = w * 0.18
        m.poly([(cx - base, h), (cx + rng.uniform(-2, 2), h - height), (cx + base, h)], ramp + (".%d" % (k % 2)))
    m.ellipse(w / 2, h - 3, w * 0.32, 3, r.get("core", "flame") + "^.c")
    return m.render(outline=True, outline_colour=tones(ramp)[0])


def shards(r, n, t, rng):
    size = r["size"]
    m = Mat(size, size)
    c = size / 2
    spread = 0.2 + 0.7 * t
    for k in range(r.get("count", 6)):
        a = 2 * math.pi * k / r.get("count", 6) + rng.uniform(-0.3, 0.3)
        d = c * spread * rng.uniform(0.7, 1.0)
        x, y = c + math.cos(a) * d, c + math.sin(a) * d
        ln = r.get("length", 3)
        m.line(x, y, x + math.cos(a) * ln, y + math.sin(a) * ln, r["colour"] + ".%d" % (k % 2), width=2 if k % 2 else 1)
    if t < 0.3:
        m.ellipse(c, c, 2, 2, r["colour"] + "^.c")
    img = m.render(outline=True, outline_colour=tones(r["colour"])[0])
    return faded(img, 160) if t > 0.7 else img


def swirl(r, n, t, rng):
    w, h = r["w"], r["h"]
    img = Image(w, h)
    ramp = tones(r["colour"])
    for k in range(3):
        rad = h * (0.2 + 0.12 * k)
        start = t * math.pi * 2 + k * 2.1
        for s in range(24):
            a = start + s * 0.18
            x = w / 2 + math.cos(a) * rad * 1.6 + (t - 0.5) * 4
            y = h / 2 + math.sin(a) * rad
            alpha = int(255 * (s / 24.0))
            img.set(int(x), int(y), ramp[3] if s > 16 else ramp[2], max(40, alpha))
    return img


def splash(r, n, t, rng):
    w, h = r["w"], r["h"]
    m = Mat(w, h)
    for k in range(r.get("count", 7)):
        a = math.pi * (0.1 + 0.8 * k / max(1, r.get("count", 7) - 1))
        v = rng.uniform(0.6, 1.0)
        x = w / 2 + math.cos(a) * w * 0.45 * v * t * 1.4
        y = h - 2 - math.sin(a) * h * 0.8 * v * (t * 2 - t * t * 1.6)
        rad = r.get("drop", 1.4) * (1 - t * 0.5)
        m.ellipse(x, y, rad, rad, r["colour"] + ".%d" % (k % 2))
    if t < 0.6:
        m.ellipse(w / 2, h - 2, w * 0.35 * (0.5 + t), 1.5, r["colour"] + "!.p")
    return m.render(outline=True, outline_colour=tones(r["colour"])[0])


def wisps(r, n, t, rng):
    w, h = r["w"], r["h"]
    img = Image(w, h)
    ramp = tones(r["colour"])
    for k in range(r.get("count", 4)):
        x0 = rng.uniform(3, w - 3)
        for s in range(8):
            y = h - 2 - s - t * h * 0.6
            x = x0 + math.sin(s * 0.7 + t * 6 + k) * 1.5
            if 0 <= y < h:
                a = max(40, int(230 * ((s + 1) / 8.0) * (1 - t * 0.6)))
                img.set(int(x), int(y), ramp[3] if s > 5 else ramp[2], a)
                if s > 5:
                    # A bright head two pixels wide, the tail thins out below it.
                    img.set(int(x) + 1, int(y), ramp[3], a)
                    img.set(int(x), int(y) - 1, ramp[3], a)
                    img.set(int(x) + 1, int(y) - 1, "white", a)
    if r.get("glyph") == "cross":
        c = w // 2
        y = int(h * 0.5 - t * h * 0.3)
        a = fade(t)
        for d in range(-2, 3):
            img.set(c + d, y, "white", a)
            img.set(c, y + d, "white", a)
    return img


def projectile(r, n, t, rng):
    """Drawn pointing right (+x): the game turns shots by their flight."""
    w, h = r["w"], r["h"]
    m = Mat(w, h)
    kind = r["shape"]
    cy = h // 2
    if kind == "arrow":
        m.line(1, cy, w - 4, cy, "brown!.s")
        m.poly([(w - 4, cy - 1.5), (w, cy + 0.5), (w - 4, cy + 2.5)], r.get("tip", "steel") + ".h")
        m.line(0, cy - 1, 2, cy - 1, "white!.f")
        m.line(0, cy + 1, 2, cy + 1, "white!.f")
    elif kind == "orb":
        rad = h / 2 - 1 - (0.5 if n % 2 else 0)
        m.ellipse(w / 2, h / 2, rad, rad, r["colour"] + ".o")
        m.ellipse(w / 2 - rad * 0.3, h / 2 - rad * 0.3, max(0.8, rad * 0.35), max(0.8, rad * 0.35), r["colour"] + "^.c")
    elif kind == "thorn":
        m.poly([(0, cy - 2), (w - 1, cy + 0.5), (0, cy + 3)], r["colour"] + ".t")
        m.line(1, cy, w - 4, cy, r["colour"] + "^.l")
    elif kind == "fireball":
        # Falling: the flame trails upwards.
        rad = w / 2 - 2
        m.poly([(w / 2 - rad, h - rad - 2), (w / 2 + (n - 1), 0), (w / 2 + rad, h - rad - 2)], r.get("tail", "flame") + ".t")
        m.ellipse(w / 2, h - rad - 1.5, rad, rad, r["colour"] + ".o")
        m.ellipse(w / 2 - 1, h - rad - 2.5, rad * 0.4, rad * 0.4, r.get("tail", "flame") + "^.c")
    outline = tones(r["colour"] if "colour" in r else "brown")[0]
    return m.render(outline=True, outline_colour=outline)


def crater(r, n, t, rng):
    w, h = r["w"], r["h"]
    m = Mat(w, h)
    m.ellipse(w / 2, h / 2, w / 2 - 0.5, h / 2 - 0.5, r["colour"] + "~.r")
    m.ellipse(w / 2, h / 2 + 0.5, w / 2 - 3, h / 2 - 2, r["colour"] + ".i")
    for k in range(6):
        x, y = rng.uniform(3, w - 3), rng.uniform(2, h - 2)
        m.put(x, y, "=" + (r["ember"] if t < 0.5 else tones(r["colour"])[0]))
    return faded(m.render(outline=False), int(255 * (1 - t * 0.7)))


KINDS = {"spark": spark, "flash": flash, "burst": burst, "pillar": pillar, "banner": banner, "flare": flare,
         "bubble": bubble, "bolt": bolt, "flame": flame, "shards": shards, "swirl": swirl, "splash": splash,
         "wisps": wisps, "projectile": projectile, "crater": crater}


def build(out, recipe):
    for name, r in recipe["effects"].items():
        n = r.get("frames", 4)
        sheet = Sheet(ROOT + name, 256)
        rng = seeded(name)
        for i in range(n):
            t = i / max(1, n - 1) if n > 1 else 0.0
            img = KINDS[r["kind"]](r, i, t, rng)
            sheet.add("%s_%d" % (name, i), img, pivot=tuple(r.get("pivot", (0.5, 0.5))))
        out.add_sheet(sheet)
