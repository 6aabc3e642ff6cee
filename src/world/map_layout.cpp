/*
 * Reads a map drawn as text into cell kinds, tile names and props. Parse first checks the JSON,
 * then turns every symbol into a kind, and only after that picks the tiles, because a tile depends
 * on its neighbours on all four sides. Props come last, since their cells are checked against the
 * finished size. The first problem ends the parse with a message and no partial layout.
 */
#include "world/map_layout.h"

#include <nlohmann/json.hpp>

namespace {

// Names must match exactly, case included; anything else gives nullopt, which Parse reports as a
// legend error.
std::optional<MapCellKind> KindNamed(const std::string& s) {
  static const std::map<std::string, MapCellKind> kinds = {{"Empty", MapCellKind::Empty},
                                                           {"Ground", MapCellKind::Ground},
                                                           {"Path", MapCellKind::Path},
                                                           {"Liquid", MapCellKind::Liquid},
                                                           {"Wall", MapCellKind::Wall}};
  auto it = kinds.find(s);
  if (it == kinds.end()) return std::nullopt;
  return it->second;
}

// Mostly plain ground, with a detailed variant in about one cell of four; the
// same cell always gets the same one.
int GroundVariant(int x, int y) {
  // Unsigned arithmetic, so large products wrap around in a defined way and a cell gets the same
  // result on each load.
  unsigned h = static_cast<unsigned>(x) * 73856093u ^ static_cast<unsigned>(y) * 19349663u;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  h ^= h >> 15;
  unsigned roll = h % 16;
  // Rolls 0 to 11 of 16 give the plain variant 0. Rolls 12, 13, 14 and 15 give 1, 2, 3 and 1, so
  // variant 1 turns up about twice as often as 2 or 3.
  return roll < 12 ? 0 : static_cast<int>(roll - 12) % 3 + 1;
}

}  // namespace

std::optional<MapLayout> MapLayout::Parse(const std::string& text, std::string* error) {
  auto fail = [&](const std::string& why) -> std::optional<MapLayout> {
    if (error) *error = why;
    return std::nullopt;
  };
  // The last argument turns exceptions off: malformed text comes back as a discarded value, tested
  // on the next line.
  auto j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) return fail("not a JSON object");
  if (!j.contains("tileset") || !j["tileset"].is_string()) return fail("tileset: expected a sprite sheet path");
  if (!j.contains("legend") || !j["legend"].is_object()) return fail("legend: expected an object of symbols");
  if (!j.contains("rows") || !j["rows"].is_array() || j["rows"].empty()) return fail("rows: expected a list of texts");

  std::map<char, MapCellKind> legend;
  for (auto& [symbol, kind] : j["legend"].items()) {
    // The size counts bytes, so a symbol outside ASCII, which takes several bytes in UTF-8, is
    // refused too.
    if (symbol.size() != 1) return fail("legend: symbol \"" + symbol + "\" is not one character");
    auto k = kind.is_string() ? KindNamed(kind.get<std::string>()) : std::nullopt;
    if (!k) return fail("legend: symbol \"" + symbol + "\" names no kind (Empty, Ground, Path, Liquid, Wall)");
    legend[symbol[0]] = *k;
  }
  MapLayout m;
  m.tileset = j["tileset"].get<std::string>();
  m.height = static_cast<int>(j["rows"].size());
  for (size_t r = 0; r < j["rows"].size(); ++r) {
    const auto& row = j["rows"][r];
    if (!row.is_string()) return fail("rows: row " + std::to_string(r) + " is not a text");
    const std::string& s = row.get_ref<const std::string&>();
    if (r == 0) m.width = static_cast<int>(s.size());
    // Equal widths are what make the index y * width + x valid for every cell. An empty first row
    // is refused here as well.
    if (static_cast<int>(s.size()) != m.width || m.width == 0)
      return fail("rows: row " + std::to_string(r) + " is " + std::to_string(s.size()) + " wide, row 0 is " +
                  std::to_string(m.width));
    for (size_t c = 0; c < s.size(); ++c) {
      auto it = legend.find(s[c]);
      if (it == legend.end())
        return fail("rows: row " + std::to_string(r) + " column " + std::to_string(c) + ": symbol '" +
                    std::string(1, s[c]) + "' is not in the legend");
      m.kinds.push_back(it->second);
    }
  }

  auto same = [&](int x, int y, MapCellKind k) {
    if (x < 0 || y < 0 || x >= m.width || y >= m.height) return true;
    return m.kind(x, y) == k;
  };
  // Every name starts empty, which is already the right value for Empty cells.
  m.tiles.resize(m.kinds.size());
  for (int y = 0; y < m.height; ++y)
    for (int x = 0; x < m.width; ++x) {
      MapCellKind k = m.kind(x, y);
      std::string& t = m.tiles[y * m.width + x];
      switch (k) {
        case MapCellKind::Empty: break;
        case MapCellKind::Ground: t = "Ground_" + std::to_string(GroundVariant(x, y)); break;
        case MapCellKind::Wall:
          // The cell below the last row counts as wall, so a wall on the bottom edge never shows
          // its face. One with floor below it does, alternating between the two faces along the
          // row.
          if (!same(x, y + 1, k)) {
            t = "WallFace_" + std::to_string((x + y) % 2);
            break;
          }
          [[fallthrough]];
        case MapCellKind::Path:
        case MapCellKind::Liquid: {
          // In the header's sample the path cell at column 3, row 1 has path to its east (2) and
          // south (4) but not north or west, so it becomes Path_6. A wall that gets here has wall
          // to its south, so its mask always includes 4.
          int mask = (same(x, y - 1, k) ? 1 : 0) | (same(x + 1, y, k) ? 2 : 0) | (same(x, y + 1, k) ? 4 : 0) |
                     (same(x - 1, y, k) ? 8 : 0);
          const char* name = k == MapCellKind::Path ? "Path_" : k == MapCellKind::Liquid ? "Liquid_" : "Wall_";
          t = name + std::to_string(mask);
          break;
        }
      }
    }

  if (j.contains("props")) {
    if (!j["props"].is_array()) return fail("props: expected a list");
    for (size_t i = 0; i < j["props"].size(); ++i) {
      const auto& p = j["props"][i];
      std::string where = "props: entry " + std::to_string(i);
      if (!p.is_object() || !p.contains("sprite") || !p["sprite"].is_string() || !p.contains("x") ||
          !p["x"].is_number_integer() || !p.contains("y") || !p["y"].is_number_integer())
        return fail(where + ": expected {\"sprite\": text, \"x\": column, \"y\": row}");
      MapProp prop;
      std::string s = p["sprite"].get<std::string>();
      // Splits at the last colon: "Sprites/Tiles/Common:Gate" gives that sheet and the sprite
      // Gate, while plain "Tree" comes from the map's own tile set. A text ending in a colon
      // leaves no sprite name and is refused below.
      auto colon = s.rfind(':');
      prop.sheet = colon == std::string::npos ? m.tileset : s.substr(0, colon);
      prop.sprite = colon == std::string::npos ? s : s.substr(colon + 1);
      prop.x = p["x"].get<int>();
      prop.y = p["y"].get<int>();
      if (prop.sprite.empty() || prop.x < 0 || prop.y < 0 || prop.x >= m.width || prop.y >= m.height)
        return fail(where + ": outside the map or without a sprite");
      m.props.push_back(prop);
    }
  }
  return m;
}

bool MapLayout::Blocked(int x, int y) const {
  // Must come before kind(), which indexes without a range check. Counting the outside as blocked
  // also keeps walkers from leaving the map.
  if (x < 0 || y < 0 || x >= width || y >= height) return true;
  MapCellKind k = kind(x, y);
  return k == MapCellKind::Wall || k == MapCellKind::Liquid || k == MapCellKind::Empty;
}
