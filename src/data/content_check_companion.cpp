/*
 * Tests each Friends row against the Characters table and for an empty Magic0, collecting one line
 * per failed test.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "data/content_check.h"

std::vector<std::string> CheckCompanionContent(const MasterTables& t) {
  std::vector<std::string> problems;
  const auto& friends = t.Friends.Entities;
  for (size_t i = 0; i < friends.size(); ++i) {
    const FriendEntity& f = friends[i];
    // Rows count from 0, so the first entity is reported as "Friends row 0".
    const std::string where = "Friends row " + std::to_string(i) + " column ";
    const bool styled = std::any_of(t.Characters.Entities.begin(), t.Characters.Entities.end(),
                                    [&](const CharacterEntity& c) { return c.AttackType == f.AttackType; });
    if (!styled)
      problems.push_back(where + "AttackType: no Characters row fights with \"" + f.AttackType +
                         "\" (the companion's health, mana and reach come from it)");
    // Runs even when the attack type failed, so one row can add two lines; a non-empty Magic0 is
    // not looked up here.
    if (f.Magic0.empty()) problems.push_back(where + "Magic0: empty, the companion's magic is required");
  }
  return problems;
}
