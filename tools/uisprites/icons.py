"""Icons of items, magics, buffs, currencies, actions and menus, the slot
overlays, and the shop pictures (recipes/icons.json, recipes/shop.json). The
table rows decide which icons exist: every Icon they name is drawn."""
import json
import os

from pack import Sheet
from raster import PAL, Image, Mat
from ui import clear_corners, rgba


def table(tables, name):
    with open(os.path.join(tables, name + ".json")) as f:
        return json.load(f)["Entities"]


class Painter:
    def __init__(self, recipe):
        self.r = recipe
        self.shapes = recipe["shapes"]

    def resolve(self, value, tier, material):
        if value == "$tier":
            return self.r["tiers"][tier or "Normal"]
        if value == "$material":
            return material or "steel"
        return value

    def icon(self, binds, tier=None, material=None, where="?"):
        """binds: role letter -> ramp (or '=colour'), plus 'shape' and an optional 'glyph'."""
        if binds.get("shape") not in self.shapes:
            raise KeyError("%s: no icon shape %s" % (where, binds.get("shape")))
        rows = [list(r) for r in self.shapes[binds["shape"]]]
        glyph = binds.get("glyph")
        if glyph:
            gx, gy = (len(rows[0]) - len(glyph[0])) // 2, (len(rows) - len(glyph)) // 2
            for y, line in enumerate(glyph):
                for x, ch in enumerate(line):
                    if ch != ".":
                        rows[gy + y][gx + x] = ch
        roles = dict(self.r["roles"])
        roles.update({k: v for k, v in binds.items() if len(k) == 1})
        outline = binds.get("outline", True)
        mapping = {}
        for letter in {ch for row in rows for ch in row if ch != "."}:
            role = letter.upper()
            if role not in roles:
                raise KeyError("%s: role %s has no colour" % (where, role))
            value = self.resolve(roles[role], tier, material)
            if value.startswith("="):
                mapping[letter] = value
            else:
                mapping[letter] = value + ("~" if letter.islower() else "") + "." + role
        m = Mat(len(rows[0]), len(rows))
        m.pattern(0, 0, ["".join(r) for r in rows], mapping)
        return m.render(outline=outline)

    def material_of(self, string_id):
        for prefix, ramp in self.r["materials"].items():
            if string_id.startswith(prefix):
                return ramp
        return None


def slot_sprites(r):
    """Tier frames, focus, cooldown and buff backgrounds: frames drawn from rules."""
    s = r["slot"]
    out = []
    for tier, ramp in r["tiers"].items():
        tones = PAL.ramps[ramp]
        img = Image(20, 20)
        img.rect(0, 0, 20, 20, rgba(s["frame"]))
        img.rect(1, 1, 18, 18, tones[3])
        img.rect(2, 2, 17, 17, tones[1])
        img.rect(2, 2, 16, 16, tones[2])
        img.rect(3, 3, 14, 14, rgba(s["fill"]))
        out.append(("Tier_" + tier, clear_corners(img)))
    img = Image(20, 20)
    for i in range(20):
        for (x, y) in ((i, 0), (i, 19), (0, i), (19, i)):
            if i < 6 or i > 13:
                img.set(x, y, rgba(s["focus"]))
    for (x, y) in ((1, 1), (18, 1), (1, 18), (18, 18)):
        img.set(x, y, rgba(s["focus"]))
    out.append(("Focus", img))
    img = Image(16, 16)
    img.rect(0, 0, 16, 16, rgba(s["cooldown"]))
    out.append(("Cooldown", img))
    for name, ramp in s["buffs"].items():
        tones = PAL.ramps[ramp]
        img = Image(18, 18)
        img.rect(0, 0, 18, 18, "ink")
        img.rect(1, 1, 16, 16, tones[2])
        img.rect(2, 2, 15, 15, tones[0])
        img.rect(2, 2, 14, 14, tones[1])
        out.append((name, clear_corners(img)))
    return out


def build(out, recipe, shop, tables):
    p = Painter(recipe)
    items = Sheet("Sprites/Icons/Item", 256)
    for row in table(tables, "Items"):
        name = row["Icon"]
        if name in items.names():
            continue
        binds = dict(recipe["types"].get(row["Type"], {"shape": "Ore"}))
        binds.update(recipe["items"].get(name, {}))
        if row["Type"] == "MagicBook" and "E" not in recipe["items"].get(name, {}):
            taught = [m for m in table(tables, "Magics") if m["Book"] == row["StringId"]]
            if taught and taught[0]["Icon"] in recipe["magics"]:
                binds["E"] = recipe["magics"][taught[0]["Icon"]]["X"]
        img = p.icon(binds, row["Tier"], p.material_of(row["StringId"]), "Items " + name)
        items.add(name, img, alias="Sprites/Icons/Item/" + name)
    out.add_sheet(items)

    magic = Sheet("Sprites/Icons/Magic", 256)
    wanted = [m["Icon"] for m in table(tables, "Magics")] + [b["Icon"] for b in table(tables, "MagicBuffs")]
    for name in wanted:
        if name in magic.names():
            continue
        if name not in recipe["magics"]:
            raise KeyError("no icon recipe for magic icon %s" % name)
        magic.add(name, p.icon(recipe["magics"][name], where="Magics " + name), alias="Sprites/Icons/Magic/" + name)
    out.add_sheet(magic)

    for path, entries in recipe["sheets"].items():
        sheet = Sheet(path, 256)
        for name, binds in entries.items():
            alias = binds.get("alias", path + "/" + name)
            sheet.add(name, p.icon(binds, where=path + "/" + name), alias=alias)
        if path == "Sprites/Icons/Slot":
            for name, img in slot_sprites(recipe):
                sheet.add(name, img, alias=path + "/" + name)
        out.add_sheet(sheet)

    # Shop pictures: icons laid out on a larger canvas.
    sheet = Sheet("Sprites/Shop", 256)
    wanted = [r["Icon"] for r in table(tables, "PremiumShops")]
    for name in wanted:
        if name in sheet.names():
            continue
        if name not in shop["pictures"]:
            raise KeyError("no shop picture recipe for %s" % name)
        pic = shop["pictures"][name]
        img = Image(shop["size"], shop["size"])
        for layer in pic:
            binds = dict(layer)
            x, y = binds.pop("at")
            img.blit(p.icon(binds, where="Shop " + name), x, y)
        sheet.add(name, img, alias="Sprites/Shop/" + name)
    out.add_sheet(sheet)
