/*
 * Breaks one value at a time in the shipped tables and compares everything CheckMagicContent
 * reports with the one line expected. The cases cover durations and intervals that must be above
 * zero, the buff duration with its own rule, and the magics that the "Buff" type may not name.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/content_check.h"
#include "data/tables.h"

namespace {

std::unique_ptr<MasterTables> ShippedTables() {
  auto t = std::make_unique<MasterTables>();
  // EXPECT instead of ASSERT, because a fatal check cannot be used in a function that returns a
  // value.
  EXPECT_TRUE(LoadMasterTables(std::string(QM_ASSETS_DIR) + "/tables", *t).empty());
  return t;
}

TEST(MagicContentCheck, TimesThatRunARoutineMustBeAboveZeroAndBuffMagicsCannotShapeOrSummon) {
  // A change to freshly loaded tables and the single problem it must cause.
  struct Case {
    std::function<void(MasterTables&)> breakIt;
    std::string problem;  // "" = still sound
  };
  const std::vector<Case> cases = {
      {[](MasterTables&) {}, ""},
      {[](MasterTables& t) { t.MagicDotDamageCircles.Entities[0].DotInterval = 0; },
       "MagicDotDamageCircles row 0 column DotInterval: must be above 0"},
      {[](MasterTables& t) { t.MagicDotDamageCircles.Entities[0].Duration = -2; },
       "MagicDotDamageCircles row 0 column Duration: must be above 0"},
      {[](MasterTables& t) { t.MagicMultiDamageCircles.Entities[0].DamageInterval = 0; },
       "MagicMultiDamageCircles row 0 column DamageInterval: must be above 0"},
      {[](MasterTables& t) { t.MagicWaveDotDamageCircles.Entities[0].DotInterval = -0.5f; },
       "MagicWaveDotDamageCircles row 0 column DotInterval: must be above 0"},
      {[](MasterTables& t) { t.MagicMultiFireballs.Entities[0].FireInterval = 0; },
       "MagicMultiFireballs row 0 column FireInterval: must be above 0"},
      {[](MasterTables& t) { t.MagicOrbitalDamages.Entities[0].Duration = 0; },
       "MagicOrbitalDamages row 0 column Duration: must be above 0"},
      {[](MasterTables& t) { t.MagicBuffs.Entities[7].Duration = 0; },
       "MagicBuffs row 7 column Duration: must not be 0 (below 0 is permanent)"},
      {[](MasterTables& t) { t.MagicBuffs.Entities[7].Duration = -1; }, ""},
      {[](MasterTables& t) {
         // The type stays "Buff" and the StringId alone changes, so the problem comes from the
         // pair of them.
         t.Magics.Entities[2].StringId = "ShapeChange";  // row 2 is the "Buff" magic Haste
       },
       "Magics row 2 column StringId: a \"Buff\" magic cannot be \"ShapeChange\""},
  };
  for (const Case& c : cases) {
    // Loaded anew for each case, so that no earlier change adds a second problem.
    auto t = ShippedTables();
    // The last case relies on this row's type; if the shipped rows move, this stops the test with
    // a clear reason.
    ASSERT_EQ(t->Magics.Entities[2].Type, "Buff");
    c.breakIt(*t);
    const auto problems = CheckMagicContent(*t);
    // The message below is evaluated on failure only, so front() is not called on an empty list.
    // In the other branch the whole list is compared, so an extra problem fails the case too.
    if (c.problem.empty())
      EXPECT_TRUE(problems.empty()) << problems.front();
    else
      EXPECT_EQ(problems, std::vector<std::string>{c.problem});
  }
}

}  // namespace
