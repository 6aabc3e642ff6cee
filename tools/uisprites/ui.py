"""Widget, window and HUD sprites from the rows of recipes/ui.json."""
from pack import Sheet
from raster import CLEAR, Image, Mat, colour


def rgba(c):
    """"name" or "name@alpha" -> an RGBA colour of the palette."""
    if "@" in c:
        name, alpha = c.split("@")
        return colour(name, int(alpha))
    return colour(c)


def clear_corners(img):
    for x, y in ((0, 0), (img.w - 1, 0), (0, img.h - 1), (img.w - 1, img.h - 1)):
        img.px[y * img.w + x] = CLEAR
    return img


def box(r):
    w, h = r["w"], r["h"]
    img = Image(w, h)
    img.rect(0, 0, w, h, rgba(r["outline"]))
    img.rect(1, 1, w - 2, h - 2, rgba(r["light"]))
    img.rect(2, 2, w - 3, h - 3, rgba(r["shade"]))
    inset = r.get("inset", 2)
    img.rect(2, 2, w - 4, h - 4, rgba(r["fill"]))
    if inset > 2:
        img.rect(inset, inset, w - 2 * inset, h - 2 * inset, rgba(r["fill"]))
    return img if r.get("square") else clear_corners(img)


def window(r):
    size = r["w"]
    img = Image(size, size)
    ring_colours = {0: "outline", 3: "wood", 4: "woodDark", 6: "outline", 7: "edge"}
    for y in range(size):
        for x in range(size):
            ring = min(x, y, size - 1 - x, size - 1 - y)
            lower_right = x + y >= size - 1
            if ring == 1:
                c = r["trimShade"] if (x == size - 2 or y == size - 2) else r["trim"]
            elif ring == 2:
                c = r["wood"] if lower_right else r["woodLight"]
            elif ring == 5:
                c = r["trimShade"] if lower_right else r["trim"]
            elif ring in ring_colours:
                c = r[ring_colours[ring]]
            else:
                c = r["fill"]
            img.set(x, y, rgba(c))
    # Rounded outer corners and a rivet in each corner of the wooden band.
    for cx, cy in ((0, 0), (size - 1, 0), (0, size - 1), (size - 1, size - 1)):
        sx, sy = (1 if cx == 0 else -1), (1 if cy == 0 else -1)
        img.px[cy * size + cx] = CLEAR
        img.set(cx + sx, cy + sy, rgba(r["outline"]))
        rx, ry = cx + 3 * sx, cy + 3 * sy
        img.set(rx, ry, rgba(r["trim"]))
        img.set(rx + sx, ry, rgba(r["trimShade"]))
        img.set(rx, ry + sy, rgba(r["trimShade"]))
    return img


def button(r):
    w, h = r["w"], r["h"]
    img = Image(w, h)
    for y in range(h):
        for x in range(w):
            if min(x, y, w - 1 - x, h - 1 - y) == 0:
                c = r["outline"]
            elif y == 1 or x == 1:
                c = r["light"] if y < h - 3 else r["shadow"]
            elif y >= h - 3:
                c = r["shadow"]
            else:
                c = r["body"]
            img.set(x, y, rgba(c))
    return clear_corners(img)


def ring(r):
    img = Image(r["w"], r["h"])
    outer = r["outer"]
    if r.get("outline"):
        img.disc(r["w"] / 2, r["h"] / 2, outer, rgba(r["outline"]))
        outer -= 1
    img.disc(r["w"] / 2, r["h"] / 2, outer, rgba(r["rim"]))
    img.disc(r["w"] / 2, r["h"] / 2, r["inner"], rgba(r["fill"]))
    return img


def knob(r):
    img = Image(r["w"], r["h"])
    img.disc(r["w"] / 2, r["h"] / 2, r["r"], rgba(r["rim"]))
    img.disc(r["w"] / 2 - 1, r["h"] / 2 - 1, r["r"] - 3, rgba(r["fill"]))
    return img


def solid(r):
    img = Image(r["w"], r["h"])
    img.rect(0, 0, r["w"], r["h"], rgba(r["colour"]))
    return img


def pattern_image(rows, colours, outline=True):
    """Letters of `rows` as materials (ramp names, shaded and outlined) or
    "=colour" flat palette colours."""
    m = Mat(len(rows[0]), len(rows))
    m.pattern(0, 0, rows, colours)
    return m.render(outline=outline)


def pattern(r):
    return pattern_image(r["rows"], r["colours"], r.get("outline", True))


def bar(r):
    """A bar frame: outline, a dark well and a lit top edge; the fill goes inside."""
    w, h = r["w"], r["h"]
    img = Image(w, h)
    img.rect(0, 0, w, h, rgba(r["outline"]))
    img.rect(1, 1, w - 2, h - 2, rgba(r["rim"]))
    img.rect(2, 2, w - 4, h - 4, rgba(r["well"]))
    img.rect(2, 1, w - 4, 1, rgba(r["light"]))
    if r.get("cap"):
        # A coloured cap at the left end tells the bars apart at a glance.
        img.rect(1, 1, 3, h - 2, rgba(r["cap"]))
        img.rect(1, 1, 3, 1, rgba(r["capLight"]))
    return clear_corners(img)


def fill(r):
    w, h = r["w"], r["h"]
    img = Image(w, h)
    img.rect(0, 0, w, h, rgba(r["colour"]))
    img.rect(0, 0, w, 1, rgba(r["light"]))
    img.rect(0, h - 1, w, 1, rgba(r["shade"]))
    return img


KINDS = {"box": box, "window": window, "button": button, "ring": ring, "knob": knob, "solid": solid,
         "pattern": pattern, "bar": bar, "fill": fill}


def build(out, recipe):
    for path, sheet_recipe in recipe["sheets"].items():
        sheet = Sheet(path, sheet_recipe.get("width", 128))
        for r in sheet_recipe["sprites"]:
            img = KINDS[r["kind"]](r)
            sheet.add(r["name"], img, border=r.get("border"))
        out.add_sheet(sheet)
