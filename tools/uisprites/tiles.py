"""Tile sets of the map backgrounds and the pieces every map shares
(recipes/tiles.json). Tiles are 16x16. Paths, liquids and wall tops come in
sixteen variants named by which neighbours continue the same surface:
<Surface>_<mask> with N=1, E=2, S=4, W=8 (Path_15 lies inside a path, Path_0
stands alone)."""
import math
import random
import zlib

from pack import Sheet
from raster import PAL, Image, Mat

T = 16
N, E, S, W = 1, 2, 4, 8


def rng_for(*parts):
    return random.Random(zlib.crc32("/".join(str(p) for p in parts).encode()))


def tone(ramp, i):
    return PAL.ramps[ramp][i]


# --- ground ------------------------------------------------------------------

def ground(kind, g, variant):
    """A tile of ground: a base tone with a tile-periodic noise, then details."""
    img = Image(T, T)
    r = rng_for(kind, "ground")
    ramp = g["ramp"]
    base = [tone(ramp, 1)] * 14 + [tone(ramp, 2)] * 2 + [tone(ramp, 0)] * 1
    for y in range(T):
        for x in range(T):
            img.set(x, y, r.choice(base))
    d = rng_for(kind, "detail", variant)
    details = g.get("details", [])
    if variant > 0 and details:
        for _ in range(2 + variant):
            kind_d = details[(variant - 1 + _) % len(details)]
            x, y = d.randrange(1, T - 2), d.randrange(2, T - 1)
            detail(img, kind_d, x, y)
    return img


def detail(img, kind, x, y):
    k, c = kind.split(":") if ":" in kind else (kind, None)
    if k == "tuft":
        img.set(x, y, c or "lime")
        img.set(x - 1, y + 1, c or "lime")
        img.set(x + 1, y + 1, c or "lime")
    elif k == "flower":
        img.set(x, y, c or "pink")
        img.set(x, y + 1, "green")
    elif k == "pebble":
        img.set(x, y, c or "stone")
        img.set(x + 1, y, c or "stone")
        img.set(x, y + 1, "shadow")
        img.set(x + 1, y + 1, "shadow")
    elif k == "crack":
        img.set(x, y, c or "night")
        img.set(x + 1, y + 1, c or "night")
        img.set(x + 1, y + 2, c or "night")
    elif k == "sparkle":
        img.set(x, y, c or "white")
    elif k == "ember":
        img.set(x, y, c or "orange")
        img.set(x + 1, y, "red")


# --- surfaces joined to their neighbours -----------------------------------

def inside(x, y, mask, inset):
    """Whether a pixel lies on the surface of a tile with this mask."""
    top = 0 if mask & N else inset
    bottom = T if mask & S else T - inset
    left = 0 if mask & W else inset
    right = T if mask & E else T - inset
    if not (left <= x < right and top <= y < bottom):
        return False
    # Round the corners that have no neighbour on either side.
    for cx, cy, need in ((left, top, N | W), (right - 1, top, N | E), (left, bottom - 1, S | W),
                         (right - 1, bottom - 1, S | E)):
        if (mask & need) == 0 and (x, y) == (cx, cy):
            return False
    return True


def surface(kind, recipe, base_img, mask, salt):
    s = recipe
    img = Image(T, T)
    img.blit(base_img, 0, 0)
    r = rng_for(kind, salt, "fill")
    fill = s["ramp"]
    inset = s.get("inset", 3)
    on = [[inside(x, y, mask, inset) for x in range(T)] for y in range(T)]
    for y in range(T):
        for x in range(T):
            if not on[y][x]:
                continue
            c = r.choice([tone(fill, 1)] * 14 + [tone(fill, 2)] * 2 + [tone(fill, 0)])
            if s.get("waves"):
                c = tone(fill, 1)
                band = (x // 2 + y * 3 + (x // 8) * 5) % 16
                if band == 0 or band == 1:
                    c = tone(fill, 2 if band else 3)
            img.set(x, y, c)
    # The rim: a lit edge below a neighbourless top, shade along the others.
    edge = s.get("edge", fill)
    for y in range(T):
        for x in range(T):
            if not on[y][x]:
                continue
            up = y == 0 and not mask & N or y > 0 and not on[y - 1][x]
            down = y == T - 1 and not mask & S or y < T - 1 and not on[y + 1][x]
            left = x == 0 and not mask & W or x > 0 and not on[y][x - 1]
            right = x == T - 1 and not mask & E or x < T - 1 and not on[y][x + 1]
            if up or left:
                img.set(x, y, tone(edge, s.get("litTone", 0)))
            elif down or right:
                img.set(x, y, tone(edge, s.get("shadeTone", 0)))
    if s.get("foam"):
        for y in range(T):
            for x in range(T):
                if not on[y][x]:
                    near = any(0 <= x + a < T and 0 <= y + b < T and on[y + b][x + a]
                               for a, b in ((1, 0), (-1, 0), (0, 1), (0, -1)))
                    if near:
                        img.set(x, y, s["foam"])
    return img


def wall_face(kind, recipe, variant):
    img = Image(T, T)
    f = recipe["face"]
    ramp = f["ramp"]
    r = rng_for(kind, "face", variant)
    style = f.get("style", "bricks")
    for y in range(T):
        for x in range(T):
            img.set(x, y, tone(ramp, 1))
    if style == "bricks":
        for row in range(0, T, 4):
            off = 0 if (row // 4) % 2 == 0 else 4
            img.rect(0, row, T, 1, tone(ramp, 0))
            for bx in range(-off, T, 8):
                img.set(max(0, bx), row + 1, tone(ramp, 0))
                img.set(max(0, bx), row + 2, tone(ramp, 0))
                img.set(max(0, bx), row + 3, tone(ramp, 0))
                img.rect(max(0, bx + 1), row + 1, 6, 1, tone(ramp, 2))
    elif style == "strata":
        for row in range(0, T, 5):
            img.rect(0, row, T, 1, tone(ramp, 0))
            img.rect(0, row + 1, T, 1, tone(ramp, 2))
    elif style == "leaves":
        for _ in range(28):
            x, y = r.randrange(T), r.randrange(T)
            img.set(x, y, tone(ramp, 2))
            img.set(x + 1, y + 1, tone(ramp, 0))
    elif style in ("rock", "ice"):
        for _ in range(5):
            x, y = r.randrange(T), r.randrange(T)
            ln = r.randrange(3, 7)
            for k in range(ln):
                img.set(x + k, y + (k // 2), tone(ramp, 0))
                img.set(x + k, y + (k // 2) - 1, tone(ramp, 2 if style == "rock" else 3))
    if f.get("glow"):
        x = r.randrange(3, T - 3)
        for y in range(2, T - 2):
            img.set(x + (y // 4) % 2, y, f["glow"])
    # Shadow at the foot of the wall.
    img.rect(0, T - 2, T, 2, tone(ramp, 0))
    return img


# --- props --------------------------------------------------------------------

def prop(kind, p):
    k = p["kind"]
    w, h = p.get("w", 16), p.get("h", 16)
    m = Mat(w, h)
    r = rng_for(kind, p["name"])
    cx = w / 2
    if k == "tree":
        leaf, bark = p["leaf"], p.get("bark", "brown")
        tw = p.get("trunk", 4)
        m.rect(cx - tw / 2, h * 0.55, tw, h * 0.45, bark + ".t")
        m.rect(cx - tw / 2 - 1, h - 2, tw + 2, 2, bark + ".r")
        cr = w * 0.42
        for (ox, oy, s, mk) in ((0, 0, 1.0, ""), (-0.45, 0.25, 0.62, ".2"), (0.45, 0.22, 0.6, ".3"),
                                (-0.15, -0.42, 0.55, ".4"), (0.3, -0.3, 0.45, ".5")):
            m.ellipse(cx + ox * cr, h * 0.38 + oy * cr, cr * s, cr * s * 0.85, leaf + mk)
        if p.get("fruit"):
            for _ in range(4):
                m.put(cx + r.uniform(-cr * 0.7, cr * 0.7), h * 0.38 + r.uniform(-cr * 0.5, cr * 0.5), "=" + p["fruit"])
    elif k == "pine":
        leaf, bark = p["leaf"], p.get("bark", "brown")
        m.rect(cx - 1.5, h - 7, 3, 7, bark + ".t")
        layers = p.get("layers", 4)
        for i in range(layers):
            top = 1 + i * (h - 9) / layers
            bottom = top + (h - 9) / layers + 3
            half = (w / 2 - 1) * (0.45 + 0.55 * (i + 1) / layers)
            m.poly([(cx, top), (cx + half, bottom), (cx - half, bottom)], leaf + ".%d" % (i % 2))
            if p.get("snow"):
                for x in range(int(cx - half * 0.6), int(cx + half * 0.6)):
                    m.put(x, top + 2 + abs(x - cx) * 0.8, p["snow"] + "^.s")
    elif k == "palm":
        bark, leaf = p.get("bark", "brown"), p["leaf"]
        for i in range(h - 8):
            m.rect(cx - 1 + math.sin(i / 6.0) * 2, 8 + i, 3, 1, bark + (".%d" % ((i // 3) % 2)))
        for a in (-150, -110, -70, -30, 10):
            for d in range(int(w * 0.45)):
                ang = math.radians(a)
                x = cx + math.cos(ang) * d
                y = 8 + math.sin(ang) * d * 0.5 + (d * d) / (w * 1.5)
                m.put(x, y, leaf + ".f")
                m.put(x, y + 1, leaf + ".f")
    elif k == "deadtree":
        bark = p.get("bark", "black")
        m.rect(cx - 2, h * 0.35, 4, h * 0.65, bark + ".t")
        for (sx, sy, ex, ey) in ((cx, h * 0.55, cx - 7, h * 0.25), (cx, h * 0.45, cx + 6, h * 0.15),
                                 (cx - 4, h * 0.38, cx - 5, h * 0.08), (cx + 3, h * 0.3, cx + 7, h * 0.35)):
            m.line(sx, sy, ex, ey, bark + ".b")
        if p.get("embers"):
            m.put(cx - 6, h * 0.26, "=" + p["embers"])
            m.put(cx + 5, h * 0.16, "=" + p["embers"])
    elif k == "cactus":
        col = p["colour"]
        m.rect(cx - 2, 3, 5, h - 3, col + ".c")
        m.rect(cx - 6, h * 0.35, 3, 6, col + ".l")
        m.rect(cx - 6, h * 0.35 + 5, 5, 2, col + ".l")
        m.rect(cx + 3, h * 0.25, 3, 5, col + ".r")
        m.rect(cx + 2, h * 0.25 + 4, 4, 2, col + ".r")
        m.put(cx, 2, "=" + p.get("flower", "pink"))
    elif k == "rock":
        col = p["colour"]
        m.ellipse(cx, h - h * 0.4, w * 0.45, h * 0.4, col + ".r")
        m.ellipse(cx + w * 0.15, h - h * 0.35, w * 0.25, h * 0.28, col + ".r2")
        if p.get("snow"):
            m.ellipse(cx - 1, h - h * 0.72, w * 0.3, h * 0.14, p["snow"] + "^.s")
        if p.get("moss"):
            m.rect(cx - w * 0.3, h - h * 0.75, w * 0.3, 2, p["moss"] + ".m")
    elif k == "bush":
        col = p["colour"]
        for (ox, oy, s) in ((0, 0, 1.0), (-0.3, 0.1, 0.7), (0.3, 0.1, 0.7)):
            m.ellipse(cx + ox * w, h * 0.6 + oy * h, w * 0.32 * s, h * 0.35 * s, col + ".%s" % ox)
        if p.get("berries"):
            for _ in range(3):
                m.put(cx + r.uniform(-w * 0.3, w * 0.3), h * 0.55 + r.uniform(-2, 2), "=" + p["berries"])
    elif k == "crate":
        col = p.get("colour", "brown")
        m.rect(1, h - 13, w - 2, 12, col + ".c")
        m.rect(1, h - 13, w - 2, 2, col + "^.t")
        m.line(2, h - 11, w - 3, h - 2, col + "~.x")
        m.line(w - 3, h - 11, 2, h - 2, col + "~.x")
        m.rect(1, h - 7, w - 2, 1, col + "~.m")
    elif k == "lamp":
        post, glow = p.get("post", "black"), p.get("glow", "flame")
        m.rect(cx - 1, 8, 2, h - 9, post + ".p")
        m.rect(cx - 3, h - 2, 6, 2, post + ".b")
        m.rect(cx - 3, 2, 6, 6, post + ".l")
        m.rect(cx - 2, 3, 4, 4, glow + "^.g")
        m.rect(cx - 4, 1, 8, 1, post + ".c")
    elif k == "torch":
        m.rect(cx - 1, 8, 2, h - 8, "brown.p")
        m.ellipse(cx, 5, 2.5, 4, p.get("glow", "flame") + ".f")
        m.ellipse(cx, 6, 1.2, 2, p.get("glow", "flame") + "^.c")
    elif k == "brazier":
        col = p.get("colour", "iron")
        m.rect(cx - 1, h - 7, 2, 6, col + ".l")
        m.rect(cx - 4, h - 2, 8, 2, col + ".b")
        m.poly([(cx - 6, h - 11), (cx + 6, h - 11), (cx + 4, h - 7), (cx - 4, h - 7)], col + ".bw")
        for (ox, oy, s) in ((0, -15, 1.0), (-3, -13, 0.6), (3, -13, 0.6)):
            m.ellipse(cx + ox, h + oy, 2.5 * s, 4 * s, "fire.%s" % ox)
        m.ellipse(cx, h - 12, 2, 2, "flame^.c")
    elif k == "ruin":
        col = p["colour"]
        m.rect(cx - 4, h - 4, 8, 4, col + ".b")
        m.rect(cx - 3, 6, 6, h - 10, col + ".s")
        m.poly([(cx - 3, 6), (cx + 3, 3), (cx + 3, 7), (cx - 3, 8)], col + ".t")
        m.line(cx - 1, 9, cx - 1, h - 6, col + "~.g")
        m.line(cx + 1, 9, cx + 1, h - 6, col + "~.g")
        if p.get("moss"):
            m.rect(cx - 3, h - 8, 3, 2, p["moss"] + ".m")
    elif k == "stalagmite":
        col = p["colour"]
        m.poly([(cx - 5, h), (cx - 1, 2), (cx + 1, 2), (cx + 5, h)], col + ".s")
        m.poly([(cx + 2, h), (cx + 5, h * 0.45), (cx + 7, h)], col + ".s2")
    elif k == "crystal":
        col = p["colour"]
        for (ox, ht, wd) in ((0, h - 2, 3), (-4, h * 0.55, 2), (4, h * 0.65, 2)):
            m.poly([(cx + ox - wd, h), (cx + ox - wd, h - ht + wd), (cx + ox, h - ht), (cx + ox + wd, h - ht + wd),
                    (cx + ox + wd, h)], col + ".%s" % ox)
    elif k == "bones":
        m.ellipse(cx - 2, h - 5, 3, 2.5, "bone.s")
        m.rect(cx - 4, h - 5, 1, 1, "=night")
        m.rect(cx - 2, h - 5, 1, 1, "=night")
        m.line(cx + 2, h - 3, cx + 7, h - 5, "bone.b")
        m.line(cx - 7, h - 2, cx - 2, h - 2, "bone.b2")
    elif k == "house":
        wall, roof = p["wall"], p["roof"]
        m.rect(3, h * 0.45, w - 6, h * 0.55, wall + ".w")
        m.poly([(0, h * 0.48), (w / 2, 2), (w, h * 0.48)], roof + ".r")
        for y in range(int(h * 0.2), int(h * 0.48), 3):
            m.rect(w / 2 - (y - 2) * (w / 2) / (h * 0.46) + 1, y, ((y - 2) * w / (h * 0.46)) - 2, 1, roof + "~.rl")
        m.rect(w / 2 - 3, h - 10, 6, 10, p.get("door", "leather") + ".d")
        m.put(w / 2 + 1, h - 5, "=gold")
        for wx in (6, w - 12):
            m.rect(wx, h * 0.58, 6, 5, "blue.win")
            m.rect(wx, h * 0.58, 6, 1, wall + "~.wt")
            m.rect(wx + 2, h * 0.58, 1, 5, wall + "~.wf")
        if p.get("sign"):
            m.rect(w / 2 - 5, h * 0.42, 10, 4, "brown.s")
            m.rect(w / 2 - 3, h * 0.42 + 1, 6, 2, p["sign"] + "!.sg")
    elif k == "well":
        col, roof = p.get("colour", "grey"), p.get("roof", "red")
        m.ellipse(cx, h - 5, w * 0.4, 5, col + ".w")
        m.ellipse(cx, h - 7, w * 0.3, 2, "=navy")
        m.rect(cx - w * 0.35, 6, 2, h - 12, "brown.p1")
        m.rect(cx + w * 0.35 - 2, 6, 2, h - 12, "brown.p2")
        m.poly([(cx - w * 0.45, 7), (cx, 1), (cx + w * 0.45, 7)], roof + ".r")
    elif k == "stall":
        cloth, wood = p["cloth"], p.get("wood", "brown")
        m.rect(2, h * 0.55, w - 4, h * 0.45, wood + ".c")
        m.rect(3, 6, 2, h - 6, wood + ".p1")
        m.rect(w - 5, 6, 2, h - 6, wood + ".p2")
        for i, x in enumerate(range(0, w, 4)):
            m.rect(x, 2, 4, 6, (cloth if i % 2 == 0 else "white") + ".a%d" % (i % 2))
        for gx in range(5, w - 5, 5):
            m.ellipse(gx + 1, h * 0.55 - 1, 1.6, 1.6, p.get("goods", "red") + ".g%d" % gx)
    elif k == "sign":
        m.rect(cx - 1, 6, 2, h - 6, "brown.p")
        m.rect(cx - 6, 2, 12, 7, "brown.b")
        m.rect(cx - 4, 4, 8, 1, "leather!.t")
        m.rect(cx - 4, 6, 6, 1, "leather!.t")
    return m.render()


def gate(c):
    """An arch two tiles wide with a glowing opening, and the glow alone in frames."""
    w, h = c["w"], c["h"]
    m = Mat(w, h)
    stone = c["stone"]
    m.rect(0, 8, 7, h - 8, stone + ".l")
    m.rect(w - 7, 8, 7, h - 8, stone + ".r")
    m.ellipse(w / 2, 12, w / 2, 12, stone + ".a", only=lambda x, y: y < 14)
    m.ellipse(w / 2, 14, w / 2 - 7, 10, None, only=lambda x, y: y >= 4)
    m.rect(7, 14, w - 14, h - 14, None)
    for y in range(11, h - 2, 5):
        m.rect(0, y, 7, 1, stone + "~.j")
        m.rect(w - 7, y, 7, 1, stone + "~.j")
    m.rect(w / 2 - 2, 0, 4, 4, c["keystone"] + ".k")
    m.rect(-1, h - 3, 9, 3, stone + ".b1")
    m.rect(w - 8, h - 3, 9, 3, stone + ".b2")
    arch = m.render()
    glows = []
    ramp = PAL.ramps[c["glow"]]
    for n in range(c.get("glowFrames", 4)):
        g = Image(w, h)
        for y in range(h):
            for x in range(w):
                if m.get(x, y) is None and 7 <= x < w - 7 and (y >= 14 or (x + 0.5 - w / 2) ** 2 / (w / 2 - 7) ** 2 +
                                                             (y + 0.5 - 14) ** 2 / 100.0 <= 1) and y >= 4:
                    wave = math.sin((y * 0.5) - n * math.pi / 2 + x * 0.3)
                    t = 1 if wave > 0.6 else 2 if wave > -0.3 else 3
                    g.set(x, y, ramp[t], 150 + 25 * (t - 1))
        glows.append(g)
    return arch, glows


def fence(c, piece):
    m = Mat(T, T)
    wood = c["wood"]
    if piece == "H":
        m.rect(0, 6, T, 2, wood + ".r1")
        m.rect(0, 11, T, 2, wood + ".r2")
        m.rect(2, 3, 3, T - 3, wood + ".p1")
        m.rect(T - 5, 3, 3, T - 3, wood + ".p2")
    elif piece == "V":
        m.rect(6, 0, 4, T, wood + ".r")
        m.rect(5, 0, 6, 2, wood + ".c1")
        m.rect(5, T - 6, 6, 2, wood + ".c2")
    else:
        m.rect(6, 3, 4, T - 3, wood + ".p")
        m.rect(5, 2, 6, 2, wood + "^.c")
    return m.render()


def chest(c, opened):
    m = Mat(T, T)
    wood, band = c["wood"], c["band"]
    m.rect(1, 7, 14, 8, wood + ".b")
    m.rect(1, 10, 14, 1, band + ".m")
    m.rect(1, 7, 1, 8, band + ".l")
    m.rect(14, 7, 1, 8, band + ".r")
    if opened:
        m.rect(1, 2, 14, 4, wood + "~.lid")
        m.rect(2, 6, 12, 2, "=night")
        m.put(5, 6, "=" + c["gold"])
        m.put(9, 6, "=" + c["gold"])
        m.put(7, 5, "=ember")
    else:
        m.rect(1, 3, 14, 5, wood + ".lid")
        m.rect(1, 6, 14, 1, band + ".lb")
        m.rect(7, 8, 2, 3, band + "^.k")
    return m.render()


def build(out, recipe):
    for kind, k in recipe["sets"].items():
        sheet = Sheet("Sprites/Tiles/" + kind, T * 16)
        grounds = [ground(kind, k["ground"], v) for v in range(k["ground"].get("variants", 4))]
        for v, img in enumerate(grounds):
            sheet.add("Ground_%d" % v, img)
        for surf in ("Path", "Liquid", "Wall"):
            s = k.get(surf.lower())
            if not s:
                continue
            for mask in range(16):
                sheet.add("%s_%d" % (surf, mask), surface(kind, s, grounds[0], mask, surf))
            if surf == "Wall":
                for v in range(2):
                    sheet.add("WallFace_%d" % v, wall_face(kind, s, v))
        for p in k.get("props", []):
            sheet.add(p["name"], prop(kind, p), pivot=(0.5, 0.0))
        out.add_sheet(sheet)
    c = recipe["common"]
    sheet = Sheet("Sprites/Tiles/Common", T * 16)
    arch, glows = gate(c["gate"])
    sheet.add("Gate", arch, pivot=(0.5, 0.0))
    for n, g in enumerate(glows):
        sheet.add("GateGlow_%d" % n, g, pivot=(0.5, 0.0))
    for piece in ("H", "V", "Post"):
        sheet.add("Fence_" + piece, fence(c["fence"], piece), pivot=(0.5, 0.0))
    sheet.add("Chest_Closed", chest(c["chest"], False), pivot=(0.5, 0.0))
    sheet.add("Chest_Open", chest(c["chest"], True), pivot=(0.5, 0.0))
    out.add_sheet(sheet)
