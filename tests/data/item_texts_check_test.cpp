/*
 * Runs the check of the bag screens' texts over the shipped tables with a text lookup that denies
 * four chosen keys, and looks for the exact line each gap should produce.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "data/content_check.h"
#include "platform/data_folder.h"

namespace {

TEST(ContentCheck, BagScreenTextsMissingAreReported) {
  auto tables = std::make_unique<MasterTables>();
  ASSERT_TRUE(LoadMasterTables(platform::AssetsFolder::Current() + "/tables", *tables).empty());
  // One key for each way a text is needed: built from an item's type, named by a rune word's
  // effect, fixed in the screens, and an item's own StringId.
  const std::set<std::string> missing = {"Item_Type_Potion", "ExtraDamage", "Equip",
                                         tables->Items.Entities[0].StringId};
  // The flag makes row 0 need a description text, whose key is the item's StringId.
  tables->Items.Entities[0].Description = true;
  std::vector<std::string> problems;
  CheckItemScreenTexts(
      *tables, [&](const std::string&, const std::string& key) { return !missing.count(key); }, problems);
  // Searches for a whole line and ignores its position, so further problems in the list do not
  // fail the test.
  auto reported = [&](const std::string& line) {
    return std::find(problems.begin(), problems.end(), line) != problems.end();
  };
  EXPECT_TRUE(reported("Items row 0 column Type: no text Item_Type_Potion in string table LocalizationStringTable"));
  EXPECT_TRUE(reported("Items row 0 column Description: no text " + tables->Items.Entities[0].StringId +
                       " in string table LocalizationStringTable"));
  EXPECT_TRUE(reported("RuneWords row 1 column RuneWordEffectType: no text ExtraDamage in string table "
                       "LocalizationStringTable"));
  EXPECT_TRUE(reported("The bag screens: no text Equip in string table LocalizationStringTable"));
}

}  // namespace
