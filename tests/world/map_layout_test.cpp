/*
 * Checks how a text map becomes named tiles, blocked cells and props, and how malformed text is
 * refused. Both tests call MapLayout::Parse on inline JSON and need no world or scene. A parse
 * yields either a layout to inspect or nothing plus a reason in the error string.
 */
#include "world/map_layout.h"

#include <gtest/gtest.h>

namespace {

// Rows are listed from the top, so y here counts downward and (2, 1) is the upper path cell. The
// second prop names its own sheet before the colon.
const char* kSmall = R"({
  "tileset": "Sprites/Tiles/Field",
  "legend": {".": "Ground", "=": "Path", "~": "Liquid", "#": "Wall", " ": "Empty"},
  "rows": ["#####",
           "#.=.#",
           "#.=~ ",
           "#...#"],
  "props": [{"sprite": "Tree", "x": 1, "y": 3}, {"sprite": "Sprites/Tiles/Common:Gate", "x": 2, "y": 0}]
})";

TEST(MapLayout, SurfacesJoinTheirNeighboursAndWallsShowTheirFace) {
  std::string error;
  auto m = MapLayout::Parse(kSmall, &error);
  ASSERT_TRUE(m) << error;
  EXPECT_EQ(m->width, 5);
  EXPECT_EQ(m->height, 4);
  // The number after Path, Liquid and Wall adds up the sides that join: north 1, east 2, south 4,
  // west 8. Cell (0, 3) joins north, south and west, so 1 + 4 + 8 = 13.
  struct Case {
    int x, y;
    const char* tile;
  };
  for (const Case& c : {
           Case{2, 1, "Path_4"},      // path continues south only
           Case{2, 2, "Path_1"},      // and north only
           Case{3, 2, "Liquid_0"},    // alone
           Case{0, 0, "Wall_15"},     // outside counts as wall, and so do its wall neighbours
           Case{1, 0, "WallFace_1"},  // ground south of it: the face shows
           Case{0, 3, "Wall_13"},     // runs off the map to the south and west; ground to the east
           Case{4, 2, ""},            // empty
       })
    EXPECT_EQ(m->tile(c.x, c.y), c.tile) << c.x << "," << c.y;
  // Only the prefix is checked, since the ground variant depends on the cell.
  EXPECT_EQ(m->tile(1, 1).rfind("Ground_", 0), 0u);
  // Liquid, empty cells and anything off the map block movement; a path does not.
  EXPECT_TRUE(m->Blocked(3, 2));
  EXPECT_TRUE(m->Blocked(4, 2));
  EXPECT_FALSE(m->Blocked(2, 1));
  EXPECT_TRUE(m->Blocked(-1, 0));
  ASSERT_EQ(m->props.size(), 2u);
  // A prop without a sheet of its own takes the map's tileset.
  EXPECT_EQ(m->props[0].sheet, "Sprites/Tiles/Field");
  EXPECT_EQ(m->props[1].sheet, "Sprites/Tiles/Common");
  EXPECT_EQ(m->props[1].sprite, "Gate");

  // The same cells always get the same ground, and a wide field is mostly plain.
  std::string field = R"({"tileset": "T", "legend": {".": "Ground"}, "rows": [)";
  for (int r = 0; r < 20; ++r) field += std::string(r ? "," : "") + "\"" + std::string(20, '.') + "\"";
  field += "]}";
  // Parsing twice shows that the variants are derived from the input and not drawn at random.
  auto a = MapLayout::Parse(field), b = MapLayout::Parse(field);
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->tiles, b->tiles);
  int plain = 0;
  for (auto& t : a->tiles) plain += t == "Ground_0";
  // Of 20 x 20 = 400 cells more than half must be plain, but not all, so some variation has to
  // remain.
  EXPECT_GT(plain, 200);
  EXPECT_LT(plain, 400);
}

TEST(MapLayout, MalformedFilesAreRefusedWithAReason) {
  struct Case {
    const char* text;
    const char* reason;
  };
  // Each text has one fault. The first row sets the width, so in the fifth case the row with index
  // 1 is the one reported.
  const Case cases[] = {
      {"[]", "not a JSON object"},
      {R"({"legend": {}, "rows": ["."]})", "tileset"},
      {R"({"tileset": "T", "legend": {".": "Lava"}, "rows": ["."]})", "names no kind"},
      {R"({"tileset": "T", "legend": {"..": "Ground"}, "rows": ["."]})", "not one character"},
      {R"({"tileset": "T", "legend": {".": "Ground"}, "rows": ["..", "."]})", "row 1 is 1 wide"},
      {R"({"tileset": "T", "legend": {".": "Ground"}, "rows": [".x"]})", "symbol 'x'"},
      {R"({"tileset": "T", "legend": {".": "Ground"}, "rows": []})", "rows"},
      {R"({"tileset": "T", "legend": {".": "Ground"}, "rows": ["."], "props": [{"sprite": "Tree", "x": 3, "y": 0}]})",
       "outside the map"},
      {R"({"tileset": "T", "legend": {".": "Ground"}, "rows": ["."], "props": [{"sprite": "Tree"}]})", "expected"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(MapLayout::Parse(c.text, &error)) << c.text;
    // Matches part of the message, so its wording can grow as long as the reason stays in it.
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.text << " -> " << error;
  }
}

}  // namespace
