/*
 * Checks that the mission refresh time fits within a day and that areas reached by teleport fit
 * the panel. One pass over Maps gathers the rows of each Area into a record with the first row,
 * the map count and three flags. A second pass judges the finished records, since a later row can
 * still change the count or a flag.
 */
#include <map>
#include <string>
#include <vector>

#include "data/content_check.h"
#include "data/enums.h"

// The mission board's and the teleport panel's limits on content.
std::vector<std::string> CheckTravelContent(const MasterTables& tables) {
  std::vector<std::string> problems;
  const auto& constants = tables.GameConstants.Entities;
  for (size_t i = 0; i < constants.size(); ++i)
    // The board's countdown shows hours of one day.
    if (constants[i].Name == EnumName(ConstantName::MissionRefreshTime) &&
        (constants[i].Value < 0 || constants[i].Value >= 86'400))
      problems.push_back("GameConstants row " + std::to_string(i) +
                         " column Value: MissionRefreshTime must be from 0 to 86399 seconds, found " +
                         std::to_string(constants[i].Value));

  // The panel has one drop preview, one slot per dungeon difficulty and
  // StageMaxCount stage slots: an area that the portal serves fits in them.
  const int stageSlots = FindConstant(tables.GameConstants, ConstantName::StageMaxCount).value_or(0);
  struct Area {
    size_t firstRow = 0;
    int maps = 0;
    bool teleportable = false, wholeField = false, dungeon = false;
  };
  std::map<std::string, Area> areas;
  // std::map sorts by name; this list keeps the order of the table for the report.
  std::vector<std::string> order;
  const auto& maps = tables.Maps.Entities;
  for (size_t i = 0; i < maps.size(); ++i) {
    // Makes a record only for an Area not met before, so firstRow is set once.
    auto [it, fresh] = areas.try_emplace(maps[i].Area);
    if (fresh) {
      it->second.firstRow = i;
      order.push_back(maps[i].Area);
    }
    Area& a = it->second;
    ++a.maps;
    // One teleportable map is enough to put the whole area under the limits.
    a.teleportable |= maps[i].Teleportable;
    a.wholeField |= maps[i].Type == "WholeField";
    a.dungeon |= maps[i].Type == "Dungeon";
  }
  for (const std::string& name : order) {
    const Area& a = areas[name];
    if (!a.teleportable) continue;
    // A whole-field map decides first, then a dungeon map. With StageMaxCount at 5, a field area
    // of 5 maps passes and one of 6 is reported; without that constant the limit is 0.
    const int limit = a.wholeField ? 1 : a.dungeon ? EnumCount<DungeonDifficulty>() : stageSlots;
    const char* what = a.wholeField ? "a whole-field area holds one map" : a.dungeon ? "a dungeon area holds one map per difficulty" : "a field area holds at most StageMaxCount maps";
    if (a.maps > limit)
      problems.push_back("Maps row " + std::to_string(a.firstRow) + " column Area: \"" + name + "\" has " +
                         std::to_string(a.maps) + " maps; " + what + " (" + std::to_string(limit) + ")");
    const MapEntity& first = maps[a.firstRow];
    // Names one column at a time: if both are empty, Boss is reported and Monster0 follows once
    // Boss is filled.
    if (first.Type == "WholeField" && (first.Boss.empty() || first.Monster0.empty()))
      problems.push_back("Maps row " + std::to_string(a.firstRow) + " column " +
                         (first.Boss.empty() ? "Boss" : "Monster0") +
                         ": the drop preview of a whole-field area needs its boss and its first monster");
  }
  return problems;
}
