"""Characters built from parts: people and other upright figures, four-legged
beasts, crawling bugs, slimes, walking trees and serpents. Every figure faces
left, stands with its feet on the ground line and has the same twelve frames,
so one animator controller drives every body of its kind."""
import math

from raster import Mat

FRAMES = ["Idle_0", "Idle_1", "Run_0", "Run_1", "Run_2", "Run_3",
          "Attack_0", "Attack_1", "Attack_2", "Hit_0", "Dead_0", "Dead_1"]

W, H = 96, 80        # working canvas
CX, GY = 48, 72      # feet centre (a pixel edge) and the ground line


def dirv(angle):
    """Angles in degrees: 0 points down, 90 forward (left), 180 up, -90 back."""
    a = math.radians(angle)
    return -math.sin(a), math.cos(a)


def along(x, y, angle, d):
    dx, dy = dirv(angle)
    return x + dx * d, y + dy * d


def pose_of(frame):
    kind, i = frame.split("_")
    return kind, int(i)


def rotate_cw(m, x0, y0, x1, y1):
    """The part of m inside the box, turned a quarter clockwise (up becomes right),
    as a new canvas lying on the ground line with its old feet at the centre."""
    src = Mat(x1 - x0, y1 - y0)
    for y in range(y0, y1):
        for x in range(x0, x1):
            src.m[(y - y0) * src.w + (x - x0)] = m.get(x, y)
    hh = src.h
    rot = src.transformed(lambda x, y: (y, hh - 1 - x), w=src.h, h=src.w)
    out = Mat(W, H)
    # Feet (the old bottom) end up on the left; lay it so the body centre stays near CX.
    out.blit(rot, CX - rot.w // 2, GY - rot.h)
    return out


def settle(m):
    """Drops everything so its lowest pixel rests on the ground line."""
    b = m.bounds()
    return m if b is None else m.shifted(0, GY - b[3])


# --- weapons and held things -------------------------------------------------

def weapon(m, kind, hx, hy, angle, look, phase=None):
    """Draws what the hand at (hx, hy) holds, pointing along angle."""
    blade, trim, grip = look.get("blade", "steel"), look.get("trim", "gold"), look.get("grip", "leather")
    glow = look.get("glow", "flame")
    size = look.get("weaponSize", 1.0)
    if kind in (None, "none", "claws"):
        return
    if kind == "sword" or kind == "greatsword" or kind == "dagger":
        length = {"sword": 8, "greatsword": 12, "dagger": 4}[kind] * size
        bx, by = along(hx, hy, angle, 2)
        ex, ey = along(hx, hy, angle, 2 + length)
        m.line(bx, by, ex, ey, blade + ".w", width=2 if kind == "greatsword" else 1)
        gx0, gy0 = along(bx, by, angle + 90, 1.5)
        gx1, gy1 = along(bx, by, angle - 90, 1.5)
        m.line(gx0, gy0, gx1, gy1, trim + ".g")
        px, py = along(hx, hy, angle, -1)
        m.put(px, py, trim + ".g")
    elif kind in ("axe", "greataxe"):
        length = (8 if kind == "axe" else 12) * size
        ex, ey = along(hx, hy, angle, length)
        sx, sy = along(hx, hy, angle, -1)
        m.line(sx, sy, ex, ey, grip + ".w")
        head = 3 if kind == "axe" else 5
        c1 = along(ex, ey, angle, 1)
        c2 = along(ex, ey, angle, -head)
        o1 = along(c1[0], c1[1], angle + 90, head)
        o2 = along(c2[0], c2[1], angle + 90, head)
        m.poly([c1, o1, o2, c2], blade + ".h")
    elif kind in ("club", "bigclub"):
        length = (7 if kind == "club" else 11) * size
        ex, ey = along(hx, hy, angle, length)
        m.line(hx, hy, ex, ey, grip + ".w", width=2)
        m.ellipse(ex + 0.5, ey + 0.5, 2 if kind == "club" else 3, 2 if kind == "club" else 3, grip + ".h")
    elif kind == "hammer" or kind == "warhammer":
        length = (6 if kind == "hammer" else 10) * size
        ex, ey = along(hx, hy, angle, length)
        sx, sy = along(hx, hy, angle, -1)
        m.line(sx, sy, ex, ey, grip + ".w")
        hw = 2 if kind == "hammer" else 3
        a1 = along(ex, ey, angle + 90, hw)
        a2 = along(ex, ey, angle - 90, hw)
        b1 = along(a1[0], a1[1], angle, 2 + (kind == "warhammer"))
        b2 = along(a2[0], a2[1], angle, 2 + (kind == "warhammer"))
        m.poly([a1, b1, b2, a2], blade + ".h")
    elif kind in ("staff", "wand", "spear", "scythe", "orbstaff", "trident"):
        length = {"staff": 13, "orbstaff": 13, "wand": 6, "spear": 14, "scythe": 14, "trident": 14}[kind] * size
        back = {"staff": 4, "orbstaff": 4, "wand": 0, "spear": 5, "scythe": 4, "trident": 5}[kind]
        sx, sy = along(hx, hy, angle, -back)
        ex, ey = along(hx, hy, angle, length)
        m.line(sx, sy, ex, ey, grip + ".w")
        if kind == "spear":
            tx, ty = along(ex, ey, angle, 3)
            m.line(ex, ey, tx, ty, blade + ".h")
            l1 = along(ex, ey, angle + 90, 1)
            l2 = along(ex, ey, angle - 90, 1)
            m.poly([l1, (tx, ty), l2], blade + ".h")
        elif kind == "trident":
            for off in (-2, 0, 2):
                bx, by = along(ex, ey, angle + 90, off)
                tx, ty = along(bx, by, angle, 3)
                m.line(bx, by, tx, ty, blade + ".h")
            l1 = along(ex, ey, angle + 90, 2)
            l2 = along(ex, ey, angle - 90, 2)
            m.line(l1[0], l1[1], l2[0], l2[1], blade + ".h")
        elif kind == "scythe":
            for i in range(7):
                px, py = along(ex, ey, angle - 90, i)
                px, py = along(px, py, angle, -i * i / 12.0)
                m.put(px, py, blade + ".h")
                qx, qy = along(px, py, angle, -1)
                if i < 5:
                    m.put(qx, qy, blade + ".h")
        elif kind in ("staff", "orbstaff"):
            r = 1.6 if kind == "staff" else 2.2
            ox, oy = along(ex, ey, angle, r)
            m.ellipse(ox, oy, r, r, glow + "^" if phase == "cast" else glow + ".o")
            if phase == "cast":
                for a in (0, 90, 180, 270):
                    px, py = along(ox, oy, a + 45, r + 2)
                    m.put(px, py, "=ember")
        elif kind == "wand":
            tx, ty = along(ex, ey, angle, 1)
            for a in (0, 90, 180, 270):
                px, py = along(tx, ty, a, 1)
                m.put(px, py, "=" + look.get("star", "gold"))
            m.put(tx, ty, "=ember")
    elif kind == "bow":
        pull = {"rest": 0, "draw": 3, "loose": 0}.get(phase or "rest", 0)
        span = 6 * size
        tip1 = along(hx, hy, angle + 90, span)
        tip2 = along(hx, hy, angle - 90, span)
        prev = None
        for i in range(-6, 7):
            t = i / 6.0
            off = 2.5 * (1 - t * t)
            px, py = along(hx, hy, angle + 90, span * t)
            px, py = along(px, py, angle, off - 1)
            if prev:
                m.line(prev[0], prev[1], px, py, grip + ".b")
            prev = (px, py)
        nock = along(hx, hy, angle, -1 - pull)
        m.line(tip1[0], tip1[1], nock[0], nock[1], "=silver")
        m.line(tip2[0], tip2[1], nock[0], nock[1], "=silver")
        if phase == "draw" or phase == "rest":
            ax, ay = along(nock[0], nock[1], angle, 10 if phase == "draw" else 8)
            m.line(nock[0], nock[1], ax, ay, "brown!.a")
            m.put(ax, ay, "=" + look.get("arrowTip", "silver"))
    elif kind == "shield":
        sw, sh = look.get("shieldSize", (5, 7))
        m.rect(hx - sw // 2 - 1, hy - sh // 2, sw, sh, look.get("shield", "blue") + ".s")
        m.rect(hx - sw // 2, hy - sh // 2 + 1, sw - 2, 1, trim + "!.s2")
        m.put(hx - 1, hy, trim + "!.s2")
    elif kind == "flask":
        m.rect(hx - 2, hy - 1, 4, 4, look.get("potion", "green") + ".f")
        m.rect(hx - 1, hy - 3, 2, 2, "=ice")
        m.put(hx - 1, hy - 4, "=wood")
    elif kind == "letter":
        m.rect(hx - 3, hy - 2, 5, 4, "=white")
        m.line(hx - 3, hy - 2, hx - 1, hy, "=stone")
        m.line(hx + 1, hy - 2, hx - 1, hy, "=stone")
    elif kind == "coins":
        m.ellipse(hx - 0.5, hy + 1, 2.5, 2.5, "brown.c")
        m.rect(hx - 2, hy - 2, 3, 1, "=gold")
    elif kind == "key":
        m.line(hx, hy, hx - 4, hy, "gold!.k")
        m.ellipse(hx + 1.5, hy + 0.5, 1.5, 1.5, "gold.k")
        m.put(hx - 4, hy + 1, "gold!.k")
        m.put(hx - 3, hy + 1, "gold!.k")
    elif kind == "orb":
        m.ellipse(hx - 0.5, hy - 1.5, 2.5, 2.5, look.get("orb", "purple") + ".o")
        m.put(hx - 1, hy - 3, "=white")
    elif kind == "book":
        m.rect(hx - 3, hy - 2, 5, 4, look.get("book", "red") + ".bk")
        m.rect(hx - 3, hy + 1, 5, 1, "=cream")


# --- people and other upright figures ----------------------------------------

BUILDS = {
    # head w, h; torso w, h; legs h, w; arm width, length
    "small": dict(hw=8, hh=7, tw=6, th=4, lh=3, lw=2, aw=2, al=4),
    "normal": dict(hw=9, hh=8, tw=8, th=6, lh=5, lw=3, aw=2, al=6),
    "tall": dict(hw=8, hh=8, tw=8, th=8, lh=6, lw=3, aw=2, al=7),
    "stocky": dict(hw=9, hh=8, tw=10, th=6, lh=4, lw=4, aw=3, al=6),
    "large": dict(hw=10, hh=9, tw=14, th=10, lh=7, lw=5, aw=4, al=10),
    "huge": dict(hw=12, hh=10, tw=18, th=13, lh=10, lw=6, aw=5, al=13),
}

ATTACKS = {
    # front arm angle, weapon angle, lean, phase; three frames
    "slash": [(200, 190, 1, None), (100, 95, -1, None), (40, 30, -1, None)],
    "thrust": [(60, 85, 1, None), (90, 90, -2, None), (75, 85, -1, None)],
    "shoot": [(90, 90, 0, "rest"), (90, 90, 0, "draw"), (92, 90, 1, "loose")],
    "cast": [(165, 170, 1, None), (105, 110, -1, "cast"), (60, 60, -1, None)],
    "claw": [(170, 170, 1, None), (85, 85, -2, None), (30, 30, -1, None)],
    "bash": [(190, 170, 1, None), (120, 120, -1, None), (60, 60, -1, None)],
}


def humanoid_pose(frame, look):
    kind, i = pose_of(frame)
    p = dict(bob=0, lean=0, legs=((0, 0), (0, 0)), arm=15, arm_b=-15, wangle=None, phase=None,
             eyes="open", mouth=look.get("mouth"), wing=0, kneel=False, lying=False, hurt=False)
    if kind == "Idle":
        p["bob"] = i
        p["arm"] = 12 - i * 4
        p["arm_b"] = -12 + i * 4
        p["wing"] = i
    elif kind == "Run":
        step = [(-2, 1), (0, 0), (2, 0), (0, 0)][i]
        other = [(2, 0), (0, 1), (-2, 1), (0, 1)][i]
        p["legs"] = (other, step)   # back leg, front leg
        p["bob"] = -1 if i in (1, 3) else 0
        swing = [45, 10, -30, 10][i]
        p["arm"] = swing
        p["arm_b"] = -swing
        p["lean"] = -1 if look.get("hunch") else 0
        p["wing"] = i % 2
    elif kind == "Attack":
        a, wa, lean, phase = ATTACKS[look.get("attack", "slash")][i]
        p["arm"], p["wangle"], p["lean"], p["phase"] = a, wa, lean, phase
        if look.get("attack") == "shoot":
            p["arm_b"] = [80, 100, -40][i]
        elif look.get("attack") == "cast" and look.get("twoHands"):
            p["arm_b"] = a - 10
        else:
            p["arm_b"] = -25
        p["legs"] = ((1, 0), (-2, 0)) if i == 1 else ((0, 0), (0, 0))
        p["mouth"] = look.get("attackMouth", p["mouth"])
        p["wing"] = 2 if i == 1 else 1
    if look.get("armsForward") and kind in ("Idle", "Run"):
        p["arm"] = 80 + (p["bob"] * 5)
        p["arm_b"] = 75 + (p["bob"] * 5)
    if kind == "Hit":
        p["lean"] = 2
        p["arm"] = 60
        p["arm_b"] = -70
        p["eyes"] = "shut"
        p["hurt"] = True
        p["legs"] = ((1, 0), (1, 0))
    elif kind == "Dead":
        p["eyes"] = "shut"
        p["arm"] = 20
        p["arm_b"] = -20
        if i == 0:
            p["kneel"] = True
            p["lean"] = -1
            p["arm"] = 0
        else:
            p["lying"] = True
    return p


def _head(m, look, b, x0, y0, p):
    hw, hh = b["hw"], b["hh"]
    skin = look.get("skin", "skin")
    face = look.get("face", "skin")
    style = look.get("head", "round")
    if style == "skull":
        m.rect(x0, y0, hw, hh - 1, "bone")
        m.rect(x0 + 1, y0 + hh - 1, hw - 3, 1, "bone")
    elif style == "block":
        m.rect(x0, y0, hw, hh, skin + ".hd")
    else:
        m.rect(x0, y0, hw, hh, face + ".hd")
        m.clear(x0, y0)
        m.clear(x0 + hw - 1, y0)
        m.clear(x0, y0 + hh - 1)
        m.clear(x0 + hw - 1, y0 + hh - 1)
    if look.get("snout"):
        m.rect(x0 - 2, y0 + hh - 4, 3, 3, face + ".hd")
    # Ears stick out at the back of the head.
    ears = look.get("ears")
    if ears == "pointy":
        m.rect(x0 + hw - 1, y0 + 3, 2, 2, face + ".ear")
        m.put(x0 + hw + 1, y0 + 2, face + ".ear")
    elif ears == "long":
        # Long pointed ears that stick out backwards at eye height.
        m.rect(x0 + hw - 1, y0 + 3, 3, 2, face + ".ear")
        m.rect(x0 + hw + 2, y0 + 2, 2, 2, face + ".ear")
        m.put(x0 + hw + 4, y0 + 1, face + ".ear")
    # Hair and hats.
    hair = look.get("hair")
    if hair:
        style_h, col = hair
        if style_h in ("short", "long", "spiky", "pony", "bob"):
            m.rect(x0, y0 - 1, hw, 3, col + ".hr")
            m.rect(x0 + hw - 3, y0, 3, 5 if style_h != "bob" else 6, col + ".hr")
            m.put(x0, y0 + 2, col + ".hr")
            if style_h == "long":
                m.rect(x0 + hw - 3, y0 + 4, 4, hh, col + ".hr")
            if style_h == "spiky":
                for sx in range(x0, x0 + hw, 2):
                    m.put(sx, y0 - 2, col + ".hr")
                m.put(x0 - 1, y0, col + ".hr")
            if style_h == "pony":
                m.rect(x0 + hw, y0 + 1, 2, 2, col + ".hr")
                m.rect(x0 + hw + 1, y0 + 3, 2, 5, col + ".hr")
            if style_h == "bob":
                m.rect(x0 + hw - 1, y0 + 2, 2, hh - 2, col + ".hr")
        elif style_h == "bald":
            m.rect(x0 + hw - 2, y0 + 3, 2, 2, col + ".hr")
    beard = look.get("beard")
    if beard:
        blen = look.get("beardLength", 3)
        m.rect(x0, y0 + hh - 3, hw - 2, blen, beard + ".bd")
        m.rect(x0 + 1, y0 + hh - 3 + blen, hw - 4, 1 + blen // 3, beard + ".bd")
        m.rect(x0 + 1, y0 + hh - 4, 3, 1, beard + ".bd")
    hat = look.get("hat")
    if hat:
        kind, col = hat[0], hat[1]
        if kind == "wizard":
            m.rect(x0 - 2, y0, hw + 4, 2, col + ".ht")
            m.poly([(x0 + 0.5, y0 + 0.5), (x0 + hw - 0.5, y0 + 0.5), (x0 + hw + 3, y0 - 9), (x0 + hw + 1, y0 - 8)], col + ".ht")
            if len(hat) > 2:
                m.rect(x0, y0 - 1, hw, 1, hat[2] + "!.hb")
        elif kind == "witch":
            m.rect(x0 - 3, y0 + 1, hw + 6, 1, col + ".ht")
            m.rect(x0 - 2, y0, hw + 4, 1, col + ".ht")
            m.poly([(x0 + 1, y0 + 0.5), (x0 + hw - 1, y0 + 0.5), (x0 + hw + 4, y0 - 7), (x0 + hw + 2, y0 - 8)], col + ".ht")
            if len(hat) > 2:
                m.rect(x0 + 1, y0 - 1, hw - 2, 1, hat[2] + "!.hb")
        elif kind == "cap":
            m.rect(x0, y0 - 1, hw, 3, col + ".ht")
            m.rect(x0 - 2, y0 + 1, 3, 1, col + ".ht")
        elif kind == "tophat":
            m.rect(x0 - 1, y0 + 1, hw + 2, 1, col + ".ht")
            m.rect(x0 + 1, y0 - 4, hw - 2, 5, col + ".ht")
            if len(hat) > 2:
                m.rect(x0 + 1, y0, hw - 2, 1, hat[2] + "!.hb")
        elif kind == "helmet":
            m.rect(x0 - 1, y0 - 1, hw + 2, 4, col + ".ht")
            m.rect(x0 + hw - 3, y0 + 3, 4, 3, col + ".ht")
            m.rect(x0 + 1, y0 + 3, 1, 2, col + ".ht")
            if len(hat) > 2:
                # A plume or crest on top.
                m.rect(x0 + 2, y0 - 3, 4, 2, hat[2] + ".pl")
                m.rect(x0 + 5, y0 - 2, 3, 2, hat[2] + ".pl")
        elif kind == "hood":
            m.rect(x0 - 1, y0 - 1, hw + 2, 3, col + ".ht")
            m.rect(x0 + hw - 4, y0 - 1, 5, hh + 1, col + ".ht")
            m.rect(x0 - 1, y0, 2, hh - 2, col + ".ht")
            m.rect(x0 + hw - 2, y0 + hh - 2, 4, 3, col + ".ht")
        elif kind == "crown":
            m.rect(x0 + 1, y0 - 2, hw - 2, 2, col + ".ht")
            for sx in range(x0 + 1, x0 + hw - 1, 2):
                m.put(sx, y0 - 3, col + ".ht")
            m.put(x0 + hw // 2, y0 - 1, "=red")
        elif kind == "bandana":
            m.rect(x0, y0 - 1, hw, 3, col + ".ht")
            m.rect(x0 + hw, y0 + 1, 2, 1, col + ".ht")
            m.rect(x0 + hw + 1, y0 + 2, 1, 2, col + ".ht")
        elif kind == "goggles":
            m.rect(x0, y0 + 2, hw, 1, "leather!.gg")
            m.rect(x0, y0 + 2, 3, 2, col + ".gg")
            m.rect(x0 + 4, y0 + 2, 2, 2, col + ".gg")
    horns = look.get("horns")
    if horns:
        col = horns + ".hn"
        for base in (x0 + 1, x0 + hw - 3):
            out = -1 if base == x0 + 1 else 1
            m.rect(base, y0 - 1, 2, 1, col)
            m.put(base + (0 if out < 0 else 1), y0 - 2, col)
            m.put(base + (0 if out < 0 else 1) + out, y0 - 3, col)
    if look.get("bigHorns"):
        col = look["bigHorns"]
        # Thick horns that sweep out and up from the corners of the head.
        m.poly([(x0 - 0.5, y0 + 1.5), (x0 + 3.5, y0 + 0.5), (x0 + 0.5, y0 - 3.5), (x0 - 2.5, y0 - 7.5),
                (x0 - 3.5, y0 - 2.5)], col + ".hn")
        m.poly([(x0 + hw + 0.5, y0 + 1.5), (x0 + hw - 3.5, y0 + 0.5), (x0 + hw - 0.5, y0 - 3.5),
                (x0 + hw + 2.5, y0 - 7.5), (x0 + hw + 3.5, y0 - 2.5)], col + ".hn2")
    # Face: eyes near the front (left), a mouth below.
    ey = y0 + hh - 4 - look.get("eyeUp", 0)
    ex = x0 + 1 + (1 if look.get("snout") else 0)
    ec = "=" + look.get("eyes", "ink")
    if style == "skull" or look.get("hollowEyes"):
        m.rect(ex, ey - 1, 2, 2, "=night")
        m.rect(ex + 3, ey - 1, 2, 2, "=night")
        if look.get("eyes"):
            m.put(ex, ey, ec)
            m.put(ex + 3, ey, ec)
    elif p["eyes"] == "shut":
        m.put(ex, ey, "=ink")
        m.put(ex + 3, ey, "=ink")
        if not look.get("snout"):
            m.put(ex - 1, ey, "=ink")
    else:
        m.rect(ex, ey - 1, 1, 2, ec)
        m.rect(ex + 3, ey - 1, 1, 2, ec)
        if look.get("eyeShine"):
            m.put(ex, ey - 1, "=white")
            m.put(ex + 3, ey - 1, "=white")
    mouth = p.get("mouth")
    if mouth == "fangs":
        m.put(ex, ey + 2, "=white")
        m.put(ex + 2, ey + 2, "=white")
    elif mouth == "open":
        m.rect(ex, ey + 2, 3, 1, "=blood")
    elif mouth == "teeth":
        m.rect(ex, ey + 2, 4, 1, "=cream")
    elif p["hurt"] and style != "skull" and not beard:
        m.rect(ex + 1, ey + 2, 2, 1, "=blood")
    if style == "skull":
        m.rect(ex, ey + 2, 4, 1, "=night")
        m.put(ex + 1, ey + 2, "bone!")
        m.put(ex + 3, ey + 2, "bone!")


def humanoid(look, frame):
    b = dict(BUILDS[look.get("build", "normal")])
    b.update(look.get("dims", {}))
    p = humanoid_pose(frame, look)
    m = Mat(W, H)
    top, legs_m, boots = look.get("top", "blue"), look.get("legs", "brown"), look.get("boots", "leather")
    skin = look.get("skin", "skin")
    sleeve = look.get("sleeve", top)
    hands = look.get("hands", skin)
    lh = b["lh"]
    if p["kneel"]:
        lh = max(1, lh // 2)
    body_y = GY - lh + p["bob"] + (1 if p["kneel"] else 0)   # hip line
    tw, th = b["tw"], b["th"]
    lean = p["lean"]
    tx0 = CX - tw // 2 + lean
    ty0 = body_y - th
    hw, hh = b["hw"], b["hh"]
    hx0 = CX - hw // 2 + lean - (1 if look.get("hunch") else 0) - (1 if p["kneel"] else 0)
    hy0 = ty0 - hh + 1 + (1 if look.get("hunch") else 0) + (1 if p["kneel"] else 0)
    shoulder_f = (tx0 + 1, ty0 + 1)
    shoulder_b = (tx0 + tw - 2, ty0 + 1)

    # Wings and capes go behind everything.
    wings = look.get("wings")
    if wings:
        col, span = wings
        flap = [0, -2, 2][p["wing"] % 3]
        wx, wy = tx0 + tw - 1, ty0 + 1
        m.poly([(wx, wy), (wx + span, wy - span // 2 + flap), (wx + span + 1, wy + 2 + flap),
                (wx + span // 2, wy + span // 2 + 1), (wx, wy + th - 1)], col + "~.wg")
        for k in range(1, 3):
            fx, fy = wx + span * k // 3, wy + (span // 2) * k // 3 + 2
            m.line(wx + 1, wy + 1, fx, fy, col + "~.wr")
    cape = look.get("cape")
    if cape:
        flutter = 1 if frame.startswith("Run") and pose_of(frame)[1] % 2 == 0 else 0
        m.poly([(tx0 + tw - 3, ty0), (tx0 + tw, ty0), (tx0 + tw + 2 + flutter, body_y + lh - 2),
                (tx0 + tw - 3, body_y + lh - 2)], cape + "~.cp")
    tail = look.get("tail")
    if tail:
        m.line(tx0 + tw - 1, body_y - 1, tx0 + tw + 3, body_y - 4 + p["wing"], tail + ".tl")
        m.put(tx0 + tw + 4, body_y - 5 + p["wing"], tail + ".tl")

    # Back arm, drawn behind the body.
    bx, by = along(*shoulder_b, p["arm_b"], b["al"])
    m.line(shoulder_b[0], shoulder_b[1], bx, by, sleeve + "~.ab", width=b["aw"])
    m.rect(bx, by, b["aw"], b["aw"], hands + "~.hb")
    offhand = look.get("offhand")

    # Legs.
    robe = look.get("robe")
    (bdx, blift), (fdx, flift) = p["legs"]
    lw = b["lw"]
    for (dx, lift, xoff, mark) in ((bdx, blift, 0, "~"), (fdx, flift, -lw, "")):
        lx = CX + xoff + dx + (0 if mark else 0)
        ly = body_y
        m.rect(lx, ly, lw, lh - lift, legs_m + mark + ".lg" + mark)
        bh = min(2, lh - lift)
        m.rect(lx - (1 if not look.get("noToes") else 0), GY - lift - bh, lw + (1 if not look.get("noToes") else 0), bh,
               boots + mark + ".bt" + mark)

    # Torso, armour and belt.
    if robe:
        rl = look.get("robeLength", lh - 1)
        flare = 1 if not p["kneel"] else 2
        m.poly([(tx0, ty0), (tx0 + tw, ty0), (tx0 + tw + flare, body_y + rl), (tx0 - flare, body_y + rl)], robe + ".rb")
        if look.get("robeTrim"):
            m.rect(tx0 - flare, body_y + rl - 1, tw + 2 * flare, 1, look["robeTrim"] + "!.rt")
    m.rect(tx0, ty0, tw, th, top + ".t")
    if look.get("armor"):
        m.rect(tx0, ty0, tw, th - 2, look["armor"] + ".ar")
        m.rect(tx0 + 1, ty0 + th - 2, tw - 2, 1, look["armor"] + ".ar")
    if look.get("apron"):
        m.rect(tx0 + 1, ty0 + 2, tw - 3, th - 2 + min(lh - 1, 3), look["apron"] + ".ap")
    if look.get("vest"):
        m.rect(tx0, ty0, 2, th, look["vest"] + ".vs")
        m.rect(tx0 + tw - 2, ty0, 2, th, look["vest"] + ".vs")
    if look.get("belt"):
        m.rect(tx0, body_y - 1, tw, 1, look["belt"] + "!.bl")
        if look.get("buckle"):
            m.put(tx0 + 2, body_y - 1, "=" + look["buckle"])
    if look.get("sash"):
        m.line(tx0 + tw - 1, ty0, tx0, body_y - 1, look["sash"] + "!.sh")
    if look.get("satchel"):
        m.rect(tx0 + tw - 2, body_y - 3, 4, 4, look["satchel"] + ".sc")
        m.line(tx0, ty0, tx0 + tw - 1, body_y - 3, look["satchel"] + "!.ss")
    if look.get("ribs"):
        for ry in range(ty0 + 1, body_y - 1, 2):
            m.rect(tx0 + 1, ry, tw - 2, 1, "=night")
    if look.get("wraps"):
        for ry in range(ty0 + 1, body_y + lh - 1, 2):
            m.rect(tx0 - (1 if ry > body_y else 0), ry, tw, 1, look["wraps"] + "!.wp")
    if look.get("cracks"):
        m.line(tx0 + 2, ty0 + 2, tx0 + 4, ty0 + 5, "=shadow")
        m.line(tx0 + tw - 4, ty0 + th - 3, tx0 + tw - 2, ty0 + th - 1, "=shadow")
        m.put(tx0 + tw // 2, ty0 + th // 2, "=" + look.get("core", "sky"))
    if look.get("fur"):
        m.rect(tx0 - 1, ty0, tw + 2, 2, look["fur"] + ".fr")
        m.rect(tx0, body_y - 1, tw, 2, look["fur"] + ".fr")
    if look.get("collar"):
        m.rect(tx0 + 1, ty0, tw - 2, 1, look["collar"] + "!.cl")
    if look.get("shoulders"):
        m.rect(tx0 - 1, ty0, 3, 2, look["shoulders"] + ".sp")
        m.rect(tx0 + tw - 2, ty0, 3, 2, look["shoulders"] + ".sp")

    # Head.
    _head(m, look, b, hx0, hy0, p)

    # What the back hand holds shows in front of the body (a shield, a book).
    if offhand and not (p["lying"] or p["kneel"]):
        weapon(m, offhand, tx0 + tw // 2, ty0 + th // 2 + 1, 0, look)

    # Front arm and what it holds.
    sh = (shoulder_f[0], shoulder_f[1])
    fx, fy = along(sh[0], sh[1], p["arm"], b["al"])
    held = look.get("weapon")
    if p["kneel"] or p["lying"]:
        held = None if look.get("dropWeapon", True) else held
    # At rest a weapon points up and a little forward, a bow stands upright.
    wangle = p["wangle"]
    if wangle is None:
        wangle = {"bow": 90, "shield": 0}.get(held, look.get("restAngle", 165))
    behind = held in ("staff", "orbstaff", "spear", "trident", "scythe") and p["wangle"] is None
    if behind:
        weapon(m, held, int(fx), int(fy), wangle, look, p["phase"])
    m.line(sh[0], sh[1], fx, fy, sleeve + ".af", width=b["aw"])
    m.rect(fx, fy, b["aw"], b["aw"], hands + ".hf")
    if not behind:
        weapon(m, held, int(fx), int(fy), wangle, look, p["phase"])

    if p["lying"]:
        bnd = m.bounds()
        m = rotate_cw(m, bnd[0], bnd[1], bnd[2], GY)
        if look.get("weapon") and look.get("dropWeapon", True) and look["weapon"] not in ("claws", "none"):
            weapon(m, look["weapon"], CX - 8, GY - 2, 90, look)
    elif p["kneel"] and look.get("weapon") not in (None, "claws", "none") and look.get("dropWeapon", True):
        weapon(m, look["weapon"], CX - b["tw"] // 2 - 5, GY - 1, 90, look)
    return settle(m) if p["lying"] else m


# --- four-legged beasts ----------------------------------------------------------

def quadruped(look, frame):
    kind, i = pose_of(frame)
    m = Mat(W, H)
    bl, bh, lh = look.get("bodyL", 12), look.get("bodyH", 6), look.get("legH", 4)
    hs = look.get("headS", 5)
    body, belly = look.get("body", "grey"), look.get("belly", look.get("body", "grey"))
    bob, lunge, head_dy, jaw = 0, 0, 0, 0
    legs = [(0, 0)] * 4          # (dx, lift) back-far, back-near, front-far, front-near
    tail_up, wing = 0, 0
    if kind == "Idle":
        bob = i
        tail_up = i
        wing = i
    elif kind == "Run":
        bob = [0, -1, 0, -1][i]
        gait = [(-2, 0), (0, 1), (2, 0), (0, 1)]
        legs = [gait[(i + 2) % 4], gait[i], gait[(i + 1) % 4], gait[(i + 3) % 4]]
        tail_up = i % 2
        wing = [0, 1, 2, 1][i]
    elif kind == "Attack":
        lunge = [1, -3, -1][i]
        head_dy = [-1, 1, 0][i]
        jaw = [0, 2, 1][i]
        bob = [1, 0, 0][i]
        legs = [(0, 0), (0, 0), (-1, 0), (-2, 1)] if i == 1 else legs
        wing = [2, 0, 1][i]
    elif kind == "Hit":
        lunge = 2
        head_dy = -2
        legs = [(1, 0), (1, 0), (1, 0), (1, 0)]
    elif kind == "Dead":
        bob = 2 if i == 0 else lh
    x0 = CX - bl // 2 + lunge
    y1 = GY - lh + bob          # body bottom
    y0 = y1 - bh
    dead_flat = kind == "Dead" and i == 1
    # Wings behind: a bony arm to the tip, fingers fanning back, a scalloped skin.
    if look.get("wings"):
        col, span = look["wings"]
        flap = [-span // 3, 0, span // 3][wing % 3] if not dead_flat else span // 2
        rx, ry = x0 + bl // 2 - 1, y0 + 1
        tx, ty = rx + span // 3, ry - span + flap
        ends = [(rx + span, ry - span // 3 + flap // 2), (rx + span * 2 // 3 + 1, ry + 1), (rx + 3, ry + 2)]
        m.poly([(rx, ry), (tx, ty)] + ends, col + "~.wg")
        for k, (ex, ey) in enumerate(ends[:-1]):
            nx, ny = ends[k + 1]
            m.put((ex + nx) // 2, (ey + ny) // 2, None)
            m.put((ex + nx) // 2 - 1, (ey + ny) // 2, None)
        m.line(rx, ry, tx, ty, col + ".wr")
        for ex, ey in ends[:-1]:
            m.line(tx, ty, ex, ey, col + ".wr")
    # Tail.
    tail = look.get("tail")
    if tail:
        tk, tcol = tail
        tx, ty = x0 + bl - 1, y0 + 1
        if tk == "bushy":
            m.ellipse(tx + 3, ty - 1 - tail_up, 3, 2, tcol + ".tl")
        elif tk == "puff":
            m.ellipse(tx + 1.5, ty + 1, 2, 2, tcol + ".tl")
        elif tk == "long":
            for k in range(8):
                m.rect(tx + k, ty + 2 - k // 2 - (tail_up if k > 4 else 0), 2, 2, tcol + ".tl")
            if look.get("tailTip"):
                m.poly([(tx + 8, ty - 4), (tx + 11, ty - 5), (tx + 9, ty - 1)], look["tailTip"] + ".tt")
    # Far legs.
    lw = look.get("legW", 2)
    positions = [x0 + bl - lw - 1, x0 + 1]
    for idx, (dx, lift) in enumerate(legs):
        near = idx % 2 == 1
        lx = (positions[0] if idx < 2 else positions[1]) + dx + (0 if near else 1)
        if dead_flat:
            m.rect(lx, GY - 2 - (0 if near else 1), lw + 2, 1, body + ("" if near else "~") + ".lg%d" % idx)
            continue
        mark = "" if near else "~"
        m.rect(lx, y1 - 1, lw, GY - y1 + 1 - lift, body + mark + ".lg%d" % idx)
        m.rect(lx - 1, GY - 1 - lift, lw + 1, 1, look.get("paws", body) + mark + ".pw%d" % idx)
    # Body and belly.
    m.ellipse(x0 + bl / 2, y0 + bh / 2, bl / 2 + 0.5, bh / 2 + 0.5, body + ".bd")
    if belly != body:
        for yy in range(y1 - max(2, bh // 3), y1):
            for xx in range(x0 + 1, x0 + bl - 1):
                if m.get(xx, yy) == body + ".bd":
                    m.put(xx, yy, belly + ".bl")
    if look.get("mane"):
        m.ellipse(x0 + 2.5, y0 + 1.5, 3, 3, look["mane"] + ".mn")
    if look.get("spikes"):
        for k in range(x0 + 2, x0 + bl - 1, 3):
            m.put(k, y0 - 1, look["spikes"] + "!.sp")
    if look.get("plates"):
        for k in range(x0 + 2, x0 + bl - 2, 3):
            m.rect(k, y0, 2, 1, look["plates"] + "!.pl")
    # Neck and head at the front (left).
    neck = look.get("neck", 0)
    hx = x0 - hs + 2 - (neck // 2)
    hy = y0 - hs // 2 - neck + head_dy + (2 if dead_flat else 0)
    if neck:
        m.poly([(x0 + 1, y0 + 2), (x0 + 4, y0), (hx + hs, hy + 1), (hx + hs - 2, hy + hs)], body + ".nk")
    m.rect(hx, hy, hs + 1, hs, body + ".hd")
    snout = look.get("snout", 3)
    m.rect(hx - snout + 1, hy + hs - 3, snout, 3 - (1 if jaw else 0), look.get("muzzle", body) + ".sn")
    if jaw:
        m.rect(hx - snout + 2, hy + hs - 1 + jaw - 1, snout - 1, 1, look.get("muzzle", body) + ".jw")
        m.rect(hx - snout + 2, hy + hs - 1, snout - 1, jaw - 1 if jaw > 1 else 1, "=blood")
        if look.get("fangs", True):
            m.put(hx - snout + 2, hy + hs - 1, "=white")
    ears = look.get("ears", "pointy")
    ecol = look.get("earCol", body)
    if ears == "pointy":
        m.rect(hx + hs - 2, hy - 2, 2, 2, ecol + ".er")
        m.put(hx + hs - 2, hy - 3, ecol + ".er")
    elif ears == "long":
        m.rect(hx + hs - 2, hy - 6, 2, 6, ecol + ".er")
        m.rect(hx + hs, hy - 5, 2, 5, ecol + "~.er2")
    if look.get("horn"):
        m.line(hx, hy, hx - 2, hy - 4, look["horn"] + ".hn")
    if look.get("horns"):
        m.line(hx + hs - 1, hy, hx + hs + 2, hy - 3, look["horns"] + ".hn")
        m.line(hx + hs - 3, hy, hx + hs - 3, hy - 3, look["horns"] + ".hn2")
    eye = "=" + look.get("eyes", "ink")
    if kind == "Dead" or kind == "Hit":
        m.put(hx + 1, hy + 2, "=ink")
        m.put(hx + 2, hy + 2, "=ink")
    else:
        m.rect(hx + 1, hy + 1, 1, 2, eye)
        if look.get("eyeShine"):
            m.put(hx + 1, hy + 1, "=white")
    m.put(hx - snout + 1, hy + hs - 3, "=ink")   # nose
    return settle(m)


# --- crawling bugs ----------------------------------------------------------

def crawler(look, frame):
    kind, i = pose_of(frame)
    m = Mat(W, H)
    bl, bh = look.get("bodyL", 12), look.get("bodyH", 6)
    nlegs = look.get("legs", 4)        # pairs
    body, legc = look.get("body", "grey"), look.get("legCol", look.get("body", "grey"))
    lift = 3
    rear, lunge, strike, flipped = 0, 0, 0, False
    phase = 0
    if kind == "Idle":
        lift = 3 + i
    elif kind == "Run":
        phase = i
    elif kind == "Attack":
        rear = [2, 0, 1][i]
        lunge = [1, -3, -1][i]
        strike = [0, 2, 1][i]
    elif kind == "Hit":
        lunge = 2
        lift = 2
    elif kind == "Dead":
        lift = 1 if i == 0 else 0
        flipped = i == 1
    x0 = CX - bl // 2 + lunge
    y1 = GY - lift
    y0 = y1 - bh
    # Tail (scorpions) arcs up over the back and strikes forward.
    if look.get("stinger") and not flipped:
        seg = look.get("tailSeg", 9)
        pts = []
        for k in range(seg):
            t = k / (seg - 1)
            ang = math.pi * (0.05 + t * (0.9 + 0.1 * strike))
            rx, ry = bl * 0.45, bh * 1.6 + strike
            pts.append((x0 + bl - 1 - rx * (1 - math.cos(ang)) * 0.9 + rx * 0.6, y0 + 1 - ry * math.sin(ang)))
        for k, (px, py) in enumerate(pts):
            m.ellipse(px, py, 1.9 - k * 0.08, 1.7 - k * 0.05, body + ".tl%d" % (k % 3))
        sx, sy = pts[-1]
        m.poly([(sx - 1, sy), (sx - 4, sy + 2), (sx - 1, sy + 2)], look["stinger"] + ".st")
    # Legs: far ones first (darker), then near.
    step = [(0, 1), (1, 0), (0, 1), (1, 0)][phase]
    for near in (False, True):
        for k in range(nlegs):
            gx = x0 + 1 + k * (bl - 2) / max(1, nlegs - 1)
            up = (step[0] if (k + near) % 2 else step[1]) if kind == "Run" else 0
            reach = look.get("reach", 2)
            side = -1 if k < nlegs / 2 else 1
            knee_x = gx + side * reach + (1 if not near else 0)
            knee_y = y0 - (2 if look.get("highKnees") else -1) - up
            foot_x = knee_x + side * (reach + (1 if look.get("highKnees") else 0))
            foot_y = GY - 1 - up
            mat = legc + ("" if near else "~") + ".l%d%d" % (near, k)
            if flipped:
                knee_y = GY - bh - 3 - (k % 2)
                m.line(gx, GY - bh // 2, knee_x, knee_y, mat)
                m.line(knee_x, knee_y, foot_x, knee_y - 2, mat)
                continue
            m.line(gx, y0 + bh // 2, knee_x, knee_y, mat)
            m.line(knee_x, knee_y, foot_x, foot_y, mat)
    # Body: a big back part and a small head at the front.
    if flipped:
        m.ellipse(x0 + bl / 2 + 1, GY - bh / 2, bl / 2, bh / 2, body + ".bd")
    else:
        m.ellipse(x0 + bl / 2 + 1, y0 + bh / 2 - rear / 2, bl / 2, bh / 2 + rear / 3, body + ".bd")
        if look.get("shell"):
            m.line(x0 + bl / 2 + 1, y0 - rear / 2, x0 + bl / 2 + 1, y1 - 1, look["shell"] + "!.sl")
        if look.get("marks"):
            m.rect(x0 + bl // 2, y0 + 1, 2, 2, look["marks"] + "!.mk")
            m.put(x0 + bl // 2 + 3, y0 + 2, look["marks"] + "!.mk")
    hs = look.get("headS", 4)
    hx = x0 - hs + 2
    hy = (GY - hs if flipped else y0 + bh // 2 - hs // 2 - rear)
    m.ellipse(hx + hs / 2, hy + hs / 2, hs / 2 + 0.3, hs / 2, look.get("headCol", body) + ".hd")
    if look.get("pincers") and not flipped:
        open_ = strike
        pc = look["pincers"]
        for side in (-1, 1):
            bx, by = hx - 1, hy + hs // 2 + side * (1 + open_)
            m.line(hx + 1, hy + hs // 2, bx - 2, by, pc + ".pa%d" % side)
            m.rect(bx - 5, by - 1, 4, 2, pc + ".pc%d" % side)
            m.put(bx - 6, by - side, pc + ".pc%d" % side)
    if look.get("fangs") and not flipped:
        m.put(hx, hy + hs, "=" + look["fangs"])
        m.put(hx + 2, hy + hs, "=" + look["fangs"])
        if strike:
            m.put(hx, hy + hs + 1, "=" + look["fangs"])
    if look.get("horn") and not flipped:
        m.line(hx + 1, hy, hx - 2 - strike, hy - 3, look["horn"] + ".hn")
    eyes = look.get("eyes", "red")
    if kind in ("Dead", "Hit"):
        m.put(hx + 1, hy + 1, "=ink")
    else:
        for k in range(look.get("eyeCount", 1)):
            m.put(hx + 1 + k * 2, hy + 1, "=" + eyes)
    return settle(m) if not flipped else m


# --- slimes -----------------------------------------------------------------

def blob(look, frame):
    kind, i = pose_of(frame)
    m = Mat(W, H)
    rw, rh = look.get("w", 12) / 2, look.get("h", 9) / 2
    sx, sy, air, dx = 1.0, 1.0, 0, 0
    eyes = "open"
    if kind == "Idle":
        sx, sy = (1.0, 1.0) if i == 0 else (1.08, 0.9)
    elif kind == "Run":
        sx, sy, air = [(1.15, 0.8, 0), (0.9, 1.15, 2), (0.95, 1.05, 4), (1.1, 0.85, 1)][i]
        dx = [0, -1, -1, 0][i]
    elif kind == "Attack":
        sx, sy, dx = [(1.15, 0.85, 1), (1.2, 0.95, -4), (1.0, 1.0, -1)][i]
        air = [0, 2, 0][i]
    elif kind == "Hit":
        sx, sy, dx = 1.2, 0.75, 2
        eyes = "shut"
    elif kind == "Dead":
        sx, sy = [(1.3, 0.6), (1.6, 0.3)][i]
        eyes = "shut"
    w, h = rw * sx, rh * sy
    cx, cy = CX + dx, GY - air - h
    body = look.get("body", "green")
    # A dome: round top, flat bottom.
    m.ellipse(cx, cy + h * 0.15, w, h * 1.15, body + ".b", only=lambda x, y: y < GY - air)
    if look.get("core"):
        m.ellipse(cx + w * 0.2, cy + h * 0.3, max(1, w * 0.3), max(1, h * 0.3), look["core"] + "!.c")
    m.put(cx - w * 0.5, cy - h * 0.55, "=white")
    m.put(cx - w * 0.5 + 1, cy - h * 0.55, "=white")
    if kind != "Dead" or i == 0:
        big = rw >= 8
        ey = int(cy - h * 0.1)
        ex = int(cx - w * 0.5)
        gap = 5 if big else 4
        eh = 3 if big else 2
        for k in (0, gap):
            if eyes == "shut":
                m.rect(ex + k, ey, 2 if big else 1, 1, "=ink")
            else:
                m.rect(ex + k, ey - eh + 1, 2 if big else 1, eh, "=ink")
                if big:
                    m.put(ex + k, ey - eh + 1, "=white")
        if kind == "Attack" and i == 1:
            m.rect(ex + 1, ey + 2, gap - 1, 1 + big, "=blood")
    if look.get("crown") and not (kind == "Dead" and i == 1):
        top = cy - h * 1.0
        cw = max(5, int(w))
        x0 = int(cx - cw / 2)
        m.rect(x0, top - 2, cw, 3, look["crown"] + ".cr")
        for k in range(x0, x0 + cw, 2):
            m.put(k, top - 3, look["crown"] + ".cr")
        m.put(x0 + cw // 2, top - 1, "=red")
    return m


# --- walking trees -------------------------------------------------------------

def tree(look, frame):
    kind, i = pose_of(frame)
    m = Mat(W, H)
    tw, th = look.get("trunkW", 8), look.get("trunkH", 12)
    cr = look.get("crown", 8)
    bark, leaf = look.get("bark", "brown"), look.get("leaf", "green")
    sway, arm, lean, roots = 0, 20, 0, 0
    if kind == "Idle":
        sway = i
    elif kind == "Run":
        roots = i
        sway = [0, 1, 0, -1][i]
    elif kind == "Attack":
        arm = [160, 80, 20][i]
        lean = [1, -2, -1][i]
    elif kind == "Hit":
        lean = 2
        arm = 60
    x0 = CX - tw // 2 + lean
    y0 = GY - th
    # Roots as feet.
    for k, dx in enumerate((-3, 0, 3)):
        up = 1 if (kind == "Run" and (k + roots) % 2) else 0
        m.rect(CX + dx - 1 + lean // 2, GY - 2 - up, 3, 2, bark + ".rt%d" % k)
    m.rect(x0, y0, tw, th - 1, bark + ".tr")
    for k in range(2, th - 2, 3):
        m.put(x0 + tw - 2, y0 + k, bark + "~.ln")
        m.put(x0 + 2, y0 + k + 1, bark + "~.ln")
    # Branch arms.
    sx, sy = x0 + 1, y0 + th // 3
    ex, ey = along(sx, sy, arm, look.get("armL", 7))
    m.line(sx, sy, ex, ey, bark + ".ar", width=2)
    m.ellipse(ex, ey, 2, 2, leaf + ".al")
    bx, by = x0 + tw - 2, y0 + th // 3
    m.line(bx, by, bx + 4, by - 3, bark + "~.ab", width=2)
    # Leafy crown.
    ccx, ccy = CX + lean + sway + 1, y0 - cr * 0.45
    for (ox, oy, r, mk) in ((0, 0, cr, ""), (-cr * 0.5, cr * 0.25, cr * 0.6, ".2"), (cr * 0.55, cr * 0.2, cr * 0.6, ".3"),
                            (-cr * 0.2, -cr * 0.45, cr * 0.55, ".4")):
        m.ellipse(ccx + ox, ccy + oy, r, r * 0.8, leaf + mk)
    if look.get("fruit"):
        for (ox, oy) in ((-3, 1), (2, -2), (4, 2)):
            m.put(ccx + ox, ccy + oy, "=" + look["fruit"])
    # Face in the trunk.
    fy = y0 + th // 3 + 1
    eyes = look.get("eyes", "gold")
    if kind in ("Hit", "Dead"):
        m.rect(x0 + 1, fy, 2, 1, "=ink")
        m.rect(x0 + 4, fy, 2, 1, "=ink")
    else:
        m.rect(x0 + 1, fy - 1, 2, 2, "=night")
        m.rect(x0 + 4, fy - 1, 2, 2, "=night")
        m.put(x0 + 1, fy, "=" + eyes)
        m.put(x0 + 4, fy, "=" + eyes)
    m.rect(x0 + 2, fy + 3, 3, 1 + (kind == "Attack"), "=night")
    if kind == "Dead":
        b = m.bounds()
        if i == 0:
            m = m.transformed(lambda x, y: (x - (GY - y) // 4, y))
        else:
            m = rotate_cw(m, b[0], b[1], b[2], GY)
        return settle(m)
    return m


# --- serpents ----------------------------------------------------------------

def serpent(look, frame):
    """A wyrm: a thick body that rises from the tail (right) to a big head (left)."""
    kind, i = pose_of(frame)
    m = Mat(W, H)
    length, thick = look.get("length", 24), look.get("thick", 6)
    body, belly = look.get("body", "sand"), look.get("belly", "bone")
    phase, lunge, rear, jaw, flat = 0.0, 0, look.get("rear", 8), 0, False
    if kind == "Idle":
        phase = i * 0.8
        rear += i
    elif kind == "Run":
        phase = i * math.pi / 2
    elif kind == "Attack":
        lunge = [3, -5, -2][i]
        rear = [rear + 3, rear - 4, rear - 1][i]
        jaw = [1, 4, 2][i]
    elif kind == "Hit":
        lunge = 3
        rear += 3
    elif kind == "Dead":
        flat = True
        rear = [4, 0][i]
    n = max(8, length // 2)
    pts = []
    for k in range(n):
        t = k / (n - 1)                     # 0 at the tail, 1 at the neck
        x = CX + length / 2 - t * length + lunge * t * t
        r = thick / 2 * (0.35 + 0.65 * t)
        wave = 0 if flat else math.sin(t * 6 + phase) * 1.2 * (1 - t)
        lift = rear * t ** 2.2
        pts.append((x, GY - r - lift - wave, r))
    for k, (x, y, r) in enumerate(pts):
        m.ellipse(x, y, r + 0.6, r, body + ".s%d" % (k % 2))
    for k, (x, y, r) in enumerate(pts):
        if not flat and r > 2:
            m.rect(x - 1, y + r - 1.5, 2, 1, belly + "!.bl")
        if look.get("plates") and k % 2 == 0 and k < n - 1:
            m.rect(x - 1, y - r - 0.5, 2, 1, look["plates"] + "!.pl")
    hx, hy, hr = pts[-1]
    hs = look.get("headS", 6)
    top = hy - hs * 0.6
    x0 = int(hx - hs)
    # Skull, snout and lower jaw; the mouth opens downwards.
    m.rect(x0, top, hs + 2, hs * 0.6 + 1, body + ".hd")
    m.rect(x0 - 2, top + 1, 3, hs * 0.45, body + ".hd")
    jy = hy + 1 + jaw
    m.rect(x0 - 1, jy, hs, 2, body + ".jw")
    if jaw:
        m.rect(x0, hy + 1, hs - 2, jaw, "=blood")
        for k in range(x0 - 1, x0 + hs - 3, 2):
            m.put(k + 1, hy + 1, "=white")
            m.put(k + 2, jy - 1, "=white")
    if look.get("horns"):
        hc = look["horns"]
        m.line(x0 + hs - 1, top, x0 + hs + 3, top - 3, hc + ".hn")
        m.line(x0 + hs, top + 1, x0 + hs + 4, top - 2, hc + ".hn")
        m.line(x0 + hs - 4, top, x0 + hs - 3, top - 3, hc + ".hn2")
    ey = int(top + 2)
    if kind in ("Dead", "Hit"):
        m.rect(x0 + 1, ey, 2, 1, "=ink")
    else:
        m.rect(x0 + 1, ey - 1, 2, 2, "=" + look.get("eyes", "red"))
        m.put(x0 + 1, ey - 1, "=ember")
    return settle(m)


# --- four-way walkers ----------------------------------------------------------

WALK_DIRS = ["Down", "Up", "Left", "Right"]


def walker(look, direction, i):
    """A person seen from the front, the back or the side, in a four-step walk."""
    if direction in ("Left", "Right"):
        m = humanoid(dict(look, weapon=None, offhand=None), "Run_%d" % i if i else "Idle_0")
        return m.flipped() if direction == "Right" else m
    b = dict(BUILDS[look.get("build", "normal")])
    b.update(look.get("dims", {}))
    m = Mat(W, H)
    top, legs_m, boots = look.get("top", "blue"), look.get("legs", "brown"), look.get("boots", "leather")
    skin = look.get("skin", "skin")
    face = look.get("face", skin)
    hands = look.get("hands", skin)
    sleeve = look.get("sleeve", top)
    lift = [(0, 0), (1, 0), (0, 0), (0, 1)][i]
    bob = -1 if i in (1, 3) else 0
    lh, tw, th, hw, hh, lw, aw = b["lh"], b["tw"], b["th"], b["hw"], b["hh"], b["lw"], b["aw"]
    body_y = GY - lh + bob
    tx0, ty0 = CX - tw // 2, body_y - th
    hx0, hy0 = CX - hw // 2, ty0 - hh + 1
    cape = look.get("cape")
    # Legs side by side, one lifted a step.
    for k, (x, up) in enumerate(((CX - lw - 0, lift[0]), (CX, lift[1]))):
        m.rect(x, body_y, lw, lh - up, legs_m + ".lg%d" % k)
        m.rect(x, GY - up - min(2, lh - up), lw, min(2, lh - up), boots + ".bt%d" % k)
    if look.get("robe"):
        rl = look.get("robeLength", lh - 1)
        m.poly([(tx0, ty0), (tx0 + tw, ty0), (tx0 + tw + 1, body_y + rl), (tx0 - 1, body_y + rl)], look["robe"] + ".rb")
    m.rect(tx0, ty0, tw, th, top + ".t")
    if look.get("armor"):
        m.rect(tx0, ty0, tw, th - 2, look["armor"] + ".ar")
    if look.get("belt"):
        m.rect(tx0, body_y - 1, tw, 1, look["belt"] + "!.bl")
    # Arms at the sides, swinging a pixel with the steps.
    swing = [0, 1, 0, -1][i]
    for k, (x, dy) in enumerate(((tx0 - aw, swing), (tx0 + tw, -swing))):
        m.rect(x, ty0 + 1, aw, b["al"] - 1 + dy, sleeve + ".a%d" % k)
        m.rect(x, ty0 + b["al"] + dy, aw, 1, hands + ".h%d" % k)
    if cape and direction == "Up":
        m.rect(tx0, ty0, tw, th + lh - 2, cape + ".cp")
    # Head: the face from the front, hair all over it from the back.
    m.rect(hx0, hy0, hw, hh, face + ".hd")
    for cx, cy in ((hx0, hy0), (hx0 + hw - 1, hy0), (hx0, hy0 + hh - 1), (hx0 + hw - 1, hy0 + hh - 1)):
        m.clear(cx, cy)
    hair = look.get("hair")
    hat = look.get("hat")
    hcol = hair[1] if hair else None
    if hair and hair[0] != "bald":
        m.rect(hx0, hy0 - 1, hw, 3, hcol + ".hr")
        m.rect(hx0, hy0, 1, 4, hcol + ".hr")
        m.rect(hx0 + hw - 1, hy0, 1, 4, hcol + ".hr")
        if hair[0] in ("long", "pony", "bob"):
            m.rect(hx0 - 1, hy0 + 2, 1, hh - 1, hcol + ".hr")
            m.rect(hx0 + hw, hy0 + 2, 1, hh - 1, hcol + ".hr")
        if direction == "Up":
            m.rect(hx0, hy0, hw, hh - 1, hcol + ".hr")
    if hat:
        kind, col = hat[0], hat[1]
        if kind in ("wizard", "witch"):
            brim = 3 if kind == "witch" else 2
            m.rect(hx0 - brim, hy0, hw + 2 * brim, 2, col + ".ht")
            m.poly([(hx0 + 0.5, hy0 + 0.5), (hx0 + hw - 0.5, hy0 + 0.5), (CX + 1, hy0 - 9), (CX - 1, hy0 - 9)], col + ".ht")
            if len(hat) > 2:
                m.rect(hx0, hy0 - 1, hw, 1, hat[2] + "!.hb")
        elif kind in ("helmet", "cap", "hood", "bandana", "tophat"):
            m.rect(hx0 - (kind == "helmet" or kind == "hood"), hy0 - 1, hw + 2 * (kind in ("helmet", "hood")), 3,
                   col + ".ht")
            if kind == "hood":
                m.rect(hx0 - 1, hy0, 2, hh, col + ".ht")
                m.rect(hx0 + hw - 1, hy0, 2, hh, col + ".ht")
            if kind == "tophat":
                m.rect(hx0 + 1, hy0 - 5, hw - 2, 5, col + ".ht")
            if direction == "Up":
                m.rect(hx0, hy0, hw, hh - 2, col + ".ht")
        elif kind == "crown":
            m.rect(hx0 + 1, hy0 - 2, hw - 2, 2, col + ".ht")
    if direction == "Down":
        ey = hy0 + hh - 4
        ec = "=" + look.get("eyes", "ink")
        m.rect(hx0 + 2, ey - 1, 1, 2, ec)
        m.rect(hx0 + hw - 3, ey - 1, 1, 2, ec)
        if look.get("beard"):
            m.rect(hx0 + 1, hy0 + hh - 2, hw - 2, look.get("beardLength", 3), look["beard"] + ".bd")
    return m


def draw_walker(look):
    """Frames <Dir>_0-3 for the four directions, one size, feet at the pivot."""
    mats = [(d, i, walker(look, d, i)) for d in WALK_DIRS for i in range(4)]
    imgs = [(("%s_%d" % (d, i)), mt.render()) for d, i, mt in mats]
    boxes = [im.bounds() for _, im in imgs]
    half = max(max(CX - b[0] for b in boxes), max(b[2] - CX for b in boxes))
    y0 = min(b[1] for b in boxes)
    frames = [(n, im.crop(CX - half, y0, 2 * half, GY + 1 - y0)) for n, im in imgs]
    return frames, (0.5, 0.0)


RIGS = {"humanoid": humanoid, "quadruped": quadruped, "crawler": crawler, "blob": blob, "tree": tree,
        "serpent": serpent}


def draw(look, recolour=None):
    """The twelve frames of a figure as images of one size, and the pivot."""
    draw_fn = RIGS[look["rig"]]
    mats = []
    for f in FRAMES:
        mt = draw_fn(look, f)
        if recolour:
            mt.recolour(recolour)
        mats.append(mt)
    imgs = [mt.render() for mt in mats]
    boxes = [im.bounds() for im in imgs]
    x0 = min(b[0] for b in boxes)
    y0 = min(b[1] for b in boxes)
    x1 = max(b[2] for b in boxes)
    # Keep the feet centre in the middle where the figure allows, for a tidy pivot.
    half = max(CX - x0, x1 - CX)
    if look.get("centre", True) and 2 * half <= 64:
        x0, x1 = CX - half, CX + half
    y1 = GY + 1
    frames = [im.crop(x0, y0, x1 - x0, y1 - y0) for im in imgs]
    pivot = ((CX - x0) / float(x1 - x0), 0.0)
    return frames, pivot
