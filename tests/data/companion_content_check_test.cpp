/*
 * Loads the tables from the assets folder afresh for each case, breaks one thing and compares the
 * whole list of problems, so an extra report fails as much as a missing one.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "data/content_check.h"
#include "data/tables.h"

namespace {

TEST(CompanionContentCheck, EveryCompanionHasItsCharactersRowAndItsMagic) {
  struct Case {
    std::function<void(MasterTables&)> breakIt;
    std::vector<std::string> problems;
  };
  const std::vector<Case> cases = {
      {[](MasterTables&) {}, {}},
      {[](MasterTables& t) { std::erase_if(t.Characters.Entities, [](auto& c) { return c.AttackType == "Bow"; }); },
       {"Friends row 1 column AttackType: no Characters row fights with \"Bow\" (the companion's health, mana and "
        "reach come from it)"}},
      {[](MasterTables& t) { t.Friends.Entities[0].Magic0.clear(); },
       {"Friends row 0 column Magic0: empty, the companion's magic is required"}},
  };
  for (const Case& c : cases) {
    MasterTables t;
    ASSERT_TRUE(LoadMasterTables(std::string(QM_ASSETS_DIR) + "/tables", t).empty());
    // Rows in the messages count from zero, so row 1 is the bow companion. Should the table be
    // reordered, this stops the test before the messages mislead.
    ASSERT_EQ(t.Friends.Entities.at(1).AttackType, "Bow");
    c.breakIt(t);
    EXPECT_EQ(CheckCompanionContent(t), c.problems);
  }
}

}  // namespace
