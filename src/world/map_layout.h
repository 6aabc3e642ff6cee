#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

// A map drawn as rows of symbols over one tile set, resolved to tile names.
// The file (JSON, rows top first, one 16x16 tile per symbol):
//
// {
//   "tileset": "Sprites/Tiles/Field",
//   "legend": {".": "Ground", "=": "Path", "~": "Liquid", "#": "Wall", " ": "Empty"},
//   "rows": ["#########",
//            "#..==...#",
//            "#..=~~..#"],
//   "props": [{"sprite": "Tree", "x": 2, "y": 1},
//             {"sprite": "Sprites/Tiles/Common:Gate", "x": 4, "y": 0}]
// }
//
// Ground cells take Ground_0 .. Ground_3, mostly the plain one, chosen by the
// cell so a map always looks the same. Path, Liquid and Wall cells take
// <Kind>_<mask>, the mask adding N=1, E=2, S=4, W=8 for each neighbour of the
// same kind (outside the map counts as the same kind, so surfaces run off the
// edge). A wall cell with no wall to its south shows the wall's face
// (WallFace_0 or _1) instead. Props stand with their bottom centre on the
// bottom edge of their cell; x counts columns from the left, y rows from the
// top like the rows do. A prop sprite is a name in the tile set or
// "sheet:name". Wall, Liquid and Empty cells block walking.
enum class MapCellKind { Empty, Ground, Path, Liquid, Wall };

struct MapProp {
  std::string sheet;
  std::string sprite;
  int x = 0, y = 0;  // cell, rows counted from the top
};

struct MapLayout {
  std::string tileset;
  int width = 0, height = 0;
  std::vector<MapCellKind> kinds;  // row-major, top row first
  std::vector<std::string> tiles;  // tile name per cell, "" for Empty
  std::vector<MapProp> props;

  // Nullopt (and *error set) when the text is not a layout.
  static std::optional<MapLayout> Parse(const std::string& text, std::string* error = nullptr);

  MapCellKind kind(int x, int y) const { return kinds[y * width + x]; }
  const std::string& tile(int x, int y) const { return tiles[y * width + x]; }
  bool Blocked(int x, int y) const;
};
