/*
 * Looks up the sprite paths that table rows and a fixed list ask for, and reports those that do
 * not resolve under the given assets folder. One path checker serves the whole run, the monsters'
 * body sheets included. The rows lambda walks a table and hands each value to need, which builds
 * the path and tests it.
 */
#include <string>
#include <vector>

#include "data/content_check.h"
#include "engine/render/sprite_atlas.h"

namespace {

// Icons the rules load by a fixed path rather than from a table row.
constexpr const char* kFixedSprites[] = {
    "Sprites/Icons/Currency/Gold",     "Sprites/Icons/Currency/Gem",  "Sprites/Icons/Action/Dialog",
    "Sprites/Icons/Action/TresureBox", "Sprites/Icons/Action/Attack", "Sprites/Icons/Action/Gate",
    "Sprites/Icons/icon_itemicon_map", "Sprites/Character/Sword",
};

}  // namespace

std::vector<std::string> CheckSprites(const MasterTables& tables, const std::string& assetsDir) {
  engine::SpritePathCheck sprites(assetsDir);
  std::vector<std::string> problems;
  auto need = [&](const char* table, size_t row, const char* column, const std::string& folder,
                  const std::string& value) {
    // Folder and value are joined as they are, so the folder has to end in a slash.
    std::string path = folder + value;
    if (!sprites.Resolves(path))
      problems.push_back(std::string(table) + " row " + std::to_string(row) + " column " + column + ": no sprite " +
                         path);
  };
  // The value argument picks the sprite's name out of a row, which lets one loop serve tables with
  // different row types.
  auto rows = [&](const char* table, const auto& entities, const char* column, const std::string& folder, auto value) {
    for (size_t i = 0; i < entities.size(); ++i) need(table, i, column, folder, value(entities[i]));
  };
  rows("Items", tables.Items.Entities, "Icon", "Sprites/Icons/Item/", [](auto& r) { return r.Icon; });
  rows("Magics", tables.Magics.Entities, "Icon", "Sprites/Icons/Magic/", [](auto& r) { return r.Icon; });
  rows("MagicBuffs", tables.MagicBuffs.Entities, "Icon", "Sprites/Icons/Magic/", [](auto& r) { return r.Icon; });
  rows("PremiumShops", tables.PremiumShops.Entities, "Icon", "Sprites/Shop/", [](auto& r) { return r.Icon; });
  // The StringId is itself the sprite's name here, so renaming a row means renaming its sprite. A
  // companion needs two, for example "Sprites/Friend/Cat" and "Sprites/Body/Friend/Cat".
  rows("ShapeChanges", tables.ShapeChanges.Entities, "StringId", "Sprites/ShapeChange/",
       [](auto& r) { return r.StringId; });
  rows("Friends", tables.Friends.Entities, "StringId", "Sprites/Friend/", [](auto& r) { return r.StringId; });
  // The loop keeps the returned list alive until it ends, so its lines can be moved out.
  for (std::string& line : CheckMonsterSprites(tables, sprites)) problems.push_back(std::move(line));
  // The body sheet the companion's template is made from.
  rows("Friends", tables.Friends.Entities, "StringId", "Sprites/Body/Friend/", [](auto& r) { return r.StringId; });
  for (const char* path : kFixedSprites)
    if (!sprites.Resolves(path)) problems.push_back(std::string("Sprites: no sprite ") + path);
  return problems;
}
