/*
 * Checks the monster, map and dungeon tables against each other and returns one line of text per
 * problem, so an empty list means that nothing was found. CheckMonsterContent needs the tables
 * alone; CheckMonsterSprites also takes a sprite path checker, which the caller owns. Neither
 * stops at the first problem. Rows are named by their position in Entities, counted from 0, not by
 * an Id.
 */
#include <string>
#include <vector>

#include "data/content_check.h"
#include "engine/render/sprite_atlas.h"

namespace {

// The rig layouts a monster's look may be built in.
constexpr const char* kRigLayouts[] = {"Velkit", "Dorrow", "Tamberly"};
// A dungeon's MonsterType picks its monsters by one of these flags.
constexpr std::pair<const char*, bool MonsterEntity::*> kKinds[] = {{"Undead", &MonsterEntity::Undead},
                                                                     {"Demon", &MonsterEntity::Demon},
                                                                     {"ToughSkinned", &MonsterEntity::ToughSkinned},
                                                                     {"Poison", &MonsterEntity::Poison}};

// Callers append the reason directly, so the closing space belongs to this text: row 2 gives
// "Monsters row 2 column Prefab: ".
std::string At(const char* table, size_t row, const char* column) {
  return std::string(table) + " row " + std::to_string(row) + " column " + column + ": ";
}

}  // namespace

std::vector<std::string> CheckMonsterContent(const MasterTables& tables) {
  std::vector<std::string> problems;
  const auto& monsters = tables.Monsters.Entities;
  for (size_t i = 0; i < monsters.size(); ++i) {
    bool known = false;
    // The comparison is exact, case included: "velkit" is no layout.
    for (const char* layout : kRigLayouts) known = known || monsters[i].PrefabType == layout;
    if (!known)
      problems.push_back(At("Monsters", i, "PrefabType") + "\"" + monsters[i].PrefabType +
                         "\" is no rig layout (Velkit, Dorrow, Tamberly)");
    if (monsters[i].Prefab.empty()) problems.push_back(At("Monsters", i, "Prefab") + "empty, expected a look's name");
  }

  // A field map that is to hold monsters needs one to draw: an empty pool makes none.
  const auto& maps = tables.Maps.Entities;
  for (size_t i = 0; i < maps.size(); ++i) {
    const MapEntity& m = maps[i];
    // One filled slot of the five is enough, and a map whose MonsterNumber is 0 may leave them all
    // empty.
    const bool named = !(m.Monster0.empty() && m.Monster1.empty() && m.Monster2.empty() && m.Monster3.empty() &&
                         m.Monster4.empty());
    if (m.MonsterNumber > 0 && !named)
      problems.push_back(At("Maps", i, "MonsterNumber") + std::to_string(m.MonsterNumber) +
                         " monsters but none of Monster0 to Monster4 names one");
  }

  const auto& dungeons = tables.MapDungeons.Entities;
  for (size_t i = 0; i < dungeons.size(); ++i) {
    const MapDungeonEntity& d = dungeons[i];
    int levels = 0;
    // The comparison adds 1 for a match and 0 otherwise, so levels ends as the number of maps in
    // this dungeon's Area.
    for (const MapEntity& m : maps) levels += m.Area == d.StringId;
    if (levels != 3)
      problems.push_back(At("MapDungeons", i, "StringId") + "\"" + d.StringId + "\" needs three maps (Easy, Normal, " +
                         "Hard) with that Area, found " + std::to_string(levels));
    for (const MapEntity& m : maps)
      if (m.Area == d.StringId && m.Type != "Dungeon")
        problems.push_back(At("MapDungeons", i, "StringId") + "map " + m.StringId + " of the dungeon is not of Type Dungeon");
    for (auto [kind, flag] : kKinds) {
      // The four names differ, so at most one kind passes this line and a dungeon gets at most one
      // problem from the loop.
      if (d.MonsterType != kind) continue;
      bool any = false;
      for (const MonsterEntity& m : monsters) any = any || m.*flag;
      if (!any) problems.push_back(At("MapDungeons", i, "MonsterType") + "no monster has the " + kind + " flag");
    }
    // The first entry spells out std::pair so that the list's element type can be deduced; the
    // bare braces convert to it. The pointers lead into d, so no string is copied.
    for (auto [column, reward] : {std::pair{"EasyReward", &d.EasyReward}, {"NormalReward", &d.NormalReward},
                                  {"HardReward", &d.HardReward}})
      if (reward->empty()) problems.push_back(At("MapDungeons", i, column) + "empty, expected the clear's reward item");
  }
  return problems;
}

// The path joins layout and look: PrefabType "Velkit" with Prefab "Wolf" needs
// "Sprites/Body/Monster/Velkit/Wolf". The problem is filed under Prefab even if PrefabType is the
// wrong half, which is why the line carries the whole path.
std::vector<std::string> CheckMonsterSprites(const MasterTables& tables, engine::SpritePathCheck& sprites) {
  std::vector<std::string> problems;
  const auto& monsters = tables.Monsters.Entities;
  for (size_t i = 0; i < monsters.size(); ++i) {
    // The look templates are made from the body sheets: a row without one has no look.
    const std::string path = "Sprites/Body/Monster/" + monsters[i].PrefabType + "/" + monsters[i].Prefab;
    if (!sprites.Resolves(path)) problems.push_back(At("Monsters", i, "Prefab") + "no body sheet " + path);
  }
  return problems;
}
