/*
 * Loads table packs from disk and checks both the loaded rows and the exact wording of the
 * problems found in damaged ones. Most failure tests work the same way: copy the fixture pack to a
 * temporary folder, swap in one altered file, then run the loader or the content check on the
 * copy. Later tests start from the shipped assets, confirm that these give no problems, and then
 * break texts on disk or sprite names in the loaded rows. Row numbers in the expected messages
 * count from 0, so "Items row 3" is Entities[3].
 */
#include "data/tables.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>
#include <sstream>

#include "data/content_check.h"
#include "platform/data_folder.h"
#include "platform/files.h"
#include "platform/temp_folder.h"

namespace {

// Shared input that no test may write to. Altered packs are made in temporary copies, so the cases
// do not depend on the order they run in.
const std::string kPack = std::string(QM_TEST_FIXTURES) + "/data/pack";

// The last values and the counts are pinned, so adding an enum value means updating the numbers
// here as well.
TEST(Enums, NamesRoundTripAndLastValue) {
  EXPECT_EQ(EnumHelper::GetLastEnumValue<Tier>(), Tier::Legendary);
  EXPECT_EQ(EnumHelper::GetLastEnumValue<ConstantName>(), ConstantName::RuneWordMaxLevel);
  EXPECT_EQ(EnumCount<ConstantName>(), 31);
  EXPECT_EQ(EnumCount<PopupMessage>(), 37);
  EXPECT_EQ(EnumCount<OptionType>(), 40);
  EXPECT_EQ(EnumName(EquipSlot::Finger1), "Finger1");
  EXPECT_EQ(static_cast<int>(EquipSlot::Chest), 4);
  EXPECT_EQ(ParseEnum<QuestMissionType>("CompleteSetGear"), QuestMissionType::CompleteSetGear);
  EXPECT_FALSE(ParseEnum<Tier>("legendary"));  // case-sensitive
  // A number that matches no enumerator gives an empty name rather than a failure.
  EXPECT_EQ(EnumName(static_cast<Tier>(9)), "");
}

// Lookup goes by the row's name, not its position. QuickslotMaxCount appears twice, with 6 and
// then 99, and the earlier row gives 6. A constant without a row, such as StageMaxCount, gives an
// empty result.
TEST(GetConstant, FirstRowWithTheNameWinsInAnyOrder) {
  GameConstant table;
  table.Entities = {{"InventoryMaxCount", 30}, {"QuickslotMaxCount", 6}, {"WarehouseMaxCount", 20},
                    {"QuickslotMaxCount", 99}};
  EXPECT_EQ(FindConstant(table, ConstantName::QuickslotMaxCount), 6);
  EXPECT_EQ(FindConstant(table, ConstantName::WarehouseMaxCount), 20);
  EXPECT_FALSE(FindConstant(table, ConstantName::StageMaxCount));
}

TEST(Tables, FixturePackLoadsEveryTable) {
  auto tables = std::make_unique<MasterTables>();
  auto errors = LoadMasterTables(kPack, *tables);
  // The streamed message is evaluated only when the expectation fails, so front() is never called
  // on an empty list.
  EXPECT_TRUE(errors.empty()) << errors.front();
  EXPECT_EQ(MasterTableNames().size(), 38u);
  const ItemEntity* potion = FindByStringId(tables->Items.Entities, "SmallHealthPotion");
  ASSERT_TRUE(potion);
  EXPECT_TRUE(potion->Overlap);
  EXPECT_FLOAT_EQ(potion->Weight, 0.5f);
  // This compares addresses: both lookups must return a pointer to the same row inside the table,
  // not to a copy.
  EXPECT_EQ(FindById(tables->Items.Entities, potion->Id), potion);
  EXPECT_EQ(FindAll(tables->Maps.Entities, [](const MapEntity& m) { return m.DefaultUnlock; }).size(), 2u);
}

// Copies the fixture pack with one file replaced.
void CopyPackWith(const platform::TempFolder& dir, const std::string& file, const std::string& text) {
  for (const auto& entry : std::filesystem::directory_iterator(kPack))
    std::filesystem::copy_file(entry.path(), dir / entry.path().filename().string());
  // Empty text stands for a missing file, as in the first Shops.json case below. Otherwise the
  // temporary stream closes at the end of the statement, so the text is on disk before the pack is
  // loaded.
  if (text.empty()) std::filesystem::remove(dir / file);
  else std::ofstream(dir / file) << text;
}

// Returns the fixture file's text with only the first match replaced, so replaceFrom must first
// occur in the row that the expected message names. If it is not found, the expectation fails and
// replace() then throws std::out_of_range, so no case runs on an unedited pack.
std::string Row(const std::string& table, const std::string& replaceFrom, const std::string& replaceTo) {
  std::ifstream in(kPack + "/" + table);
  std::stringstream text;
  text << in.rdbuf();
  std::string s = text.str();
  auto at = s.find(replaceFrom);
  EXPECT_NE(at, std::string::npos) << replaceFrom;
  return s.replace(at, replaceFrom.size(), replaceTo);
}

TEST(Tables, BadFilesNameTableRowAndColumn) {
  struct Case {
    const char* file;
    std::string text;
    const char* message;
  };
  // The "Shops: file " entries pin only the start of the message and leave the details of the read
  // or parse failure open. 1e39 in the last case fits a double but exceeds the float maximum of
  // about 3.4e38, so it parses as JSON and is refused only at the column.
  const std::vector<Case> cases = {
      {"Shops.json", "", "Shops: file "},
      {"Shops.json", "{\"Entities\": [", "Shops: file "},
      {"Shops.json", "{\"Rows\": []}", "Shops: file "},
      {"Items.json", Row("Items.json", "\"Weight\": 0.5", "\"Weight\": \"heavy\""),
       "Items row 2 column Weight: expected a number, found a string"},
      {"Items.json", Row("Items.json", "\"Overlap\": true", "\"Overlap\": 1"),
       "Items row 2 column Overlap: expected true or false, found an integer"},
      {"Maps.json", Row("Maps.json", "\"Level\": 0, ", ""), "Maps row 0 column Level: missing"},
      {"Maps.json", Row("Maps.json", "\"Level\": 0", "\"Level\": 0, \"Levle\": 1"), "Maps row 0 column Levle: unknown column"},
      {"Shops.json", "{\"Entities\": [[1]]}", "Shops row 0: expected an object of columns, found a list"},
      {"Shops.json", "1e408", "Shops: file "},  // no double holds it
      {"Items.json", Row("Items.json", "\"Weight\": 0.5", "\"Weight\": 1e39"),
       "Items row 2 column Weight: number out of range, found a number"},
  };
  for (const auto& c : cases) {
    platform::TempFolder dir;
    CopyPackWith(dir, c.file, c.text);
    auto tables = std::make_unique<MasterTables>();
    auto errors = LoadMasterTables(dir.str(), *tables);
    // One fault must give exactly one error: a file that fails to load must not set off follow-on
    // errors from the other tables.
    ASSERT_EQ(errors.size(), 1u) << c.message;
    // rfind with position 0 tests for a prefix, because it can match only at the start of the
    // string.
    EXPECT_EQ(errors[0].rfind(c.message, 0), 0u) << errors[0];
    std::stringstream report;  // the content check reports it too, and ends normally
    EXPECT_EQ(RunContentCheck(dir.str(), report), 1) << c.message;
    EXPECT_NE(report.str().find(c.message), std::string::npos) << report.str();
  }
}

// Baseline for the broken packs below: since the unedited fixture returns 0, a result of 1 there
// comes from the edit alone.
TEST(ContentCheck, FixtureAndShippedPacksAreSound) {
  for (const std::string& dir : {kPack, platform::AssetsFolder::Current() + "/tables"}) {
    std::stringstream report;
    EXPECT_EQ(RunContentCheck(dir, report), 0) << report.str();
  }
}

TEST(ContentCheck, BrokenPackFailsNamingTableRowAndColumn) {
  struct Case {
    const char* file;
    std::string from, to;
    const char* message;
  };
  // Some faults are reported away from the edited file: renaming a MagicBullets row is blamed on
  // the Magics row that needs it. The two ItemBoxes cases separate two rules. Lowering Rare from
  // 50 to 40 makes the weights 990. Moving those 10 to Epic restores 1000, so the sum passes and
  // the missing Epic potion is what gets reported.
  const std::vector<Case> cases = {
      {"Crafts.json", "\"ResultItem\": \"WoodenSword\"", "\"ResultItem\": \"WoodenSwrd\"",
       "Crafts row 0 column ResultItem: \"WoodenSwrd\" is not an Items StringId"},
      {"Maps.json", "\"Monster0\": \"Slime\"", "\"Monster0\": \"Slim\"",
       "Maps row 1 column Monster0: \"Slim\" is not a Monsters StringId"},
      {"Items.json", "\"Tier\": \"Uncommon\"", "\"Tier\": \"uncommon\"",
       "Items row 13 column Tier: \"uncommon\" is not a Tier name"},
      {"GameConstants.json", "\"QuickslotMaxCount\"", "\"QuickSlotMaxCount\"",
       "GameConstants row 8 column Name: \"QuickSlotMaxCount\" is not a ConstantName name"},
      {"MagicBullets.json", "\"StringId\": \"FireBolt\"", "\"StringId\": \"FireBall\"",
       "Magics row 0 column StringId: \"FireBolt\" has no MagicBullets row"},
      {"Items.json", "\"StringId\": \"Whetstone\"", "\"StringId\": \"WhetStone\"",
       "Items: no row with StringId \"Whetstone\" (column StringId)"},
      {"Maps.json", "\"Background\": \"Cave\"", "\"Background\": \"Cavern\"",
       "Maps row 2 column Background: \"Cavern\" is not a BGM name"},
      {"Quests.json", "\"RewardTarget2\": \"SlimeCave\"", "\"RewardTarget2\": \"Nowhere\"",
       "Quests row 0 column RewardTarget2: \"Nowhere\" is not a Maps StringId"},
      {"GameEventTriggers.json", "\"EventActionValue\": \"Forge\"", "\"EventActionValue\": \"Smithy\"",
       "GameEventTriggers row 2 column EventActionValue: \"Smithy\" is not an NPCType name"},
      {"Items.json", "\"Id\": 2, \"StringId\": \"ClothArmor\"", "\"Id\": 1, \"StringId\": \"ClothArmor\"",
       "Items row 1 column Id: \"1\" repeats row 0"},
      {"ExpTables.json", "\"Level\": 2,", "\"Level\": 4,",
       "ExpTables row 1 column Level: 4 where level 2 belongs"},
      {"ExpTables.json", "\"MaxExp\": 250", "\"MaxExp\": 0", "ExpTables row 1 column MaxExp: 0 is not above 0"},
      {"ItemBoxes.json", "\"Rare\": 50", "\"Rare\": 40",
       "ItemBoxes row 0 column Normal: the five weights add up to 990, not 1000"},
      {"ItemBoxes.json", "\"Rare\": 50, \"Epic\": 0", "\"Rare\": 40, \"Epic\": 10",
       "ItemBoxes row 0 column Epic: no item of Type \"Potion\" and Tier \"Epic\" to draw"},
  };
  for (const auto& c : cases) {
    platform::TempFolder dir;
    CopyPackWith(dir, c.file, Row(c.file, c.from, c.to));
    std::stringstream report;
    EXPECT_EQ(RunContentCheck(dir.str(), report), 1) << c.message;
    // The message is searched for anywhere in the report, so further problems caused by the same
    // edit do not fail the case.
    EXPECT_NE(report.str().find(c.message), std::string::npos) << "wanted: " << c.message << "\ngot:\n" << report.str();
  }
}

}  // namespace

TEST(ContentCheck, TextsMissingInALanguageOrForARowAreReported) {
  const std::string assets = platform::AssetsFolder::Current();
  auto tables = std::make_unique<MasterTables>();
  ASSERT_TRUE(LoadMasterTables(assets + "/tables", *tables).empty());
  platform::TempFolder strings;
  std::filesystem::create_directories(strings / "tables");
  std::filesystem::copy_file(assets + "/strings/locales.json", strings / "locales.json");
  for (const char* t : {"LocalizationStringTable", "ItemName", "RuneName", "MonsterName"})
    std::filesystem::copy_file(assets + "/strings/tables/" + t + ".json", strings / ("tables/" + std::string(t) + ".json"));
  // The copied files must be complete before anything is removed, otherwise the count of two at
  // the end would prove nothing.
  EXPECT_TRUE(CheckTexts(*tables, strings.str()).empty());

  // Rewrites one string table on disk, because CheckTexts is given the folder and not the parsed
  // JSON. An ASSERT inside the lambda leaves only the lambda, not the test.
  auto edit = [&](const char* table, auto&& change) {
    std::string file = strings / ("tables/" + std::string(table) + ".json");
    auto j = nlohmann::json::parse(*platform::Files::Current().ReadAllText(file));
    change(j);
    ASSERT_TRUE(platform::Files::Current().Write(file, j.dump()));
  };
  const std::string monster = tables->Monsters.Entities[0].StringId;
  // Two different gaps: here the whole key goes, so a table row has no text at all. The next edit
  // keeps the key and drops a single language.
  edit("MonsterName", [&](nlohmann::json& j) { j.erase(monster); });
  edit("LocalizationStringTable", [](nlohmann::json& j) { j["NoGold"].erase("ja"); });
  auto problems = CheckTexts(*tables, strings.str());
  EXPECT_NE(std::find(problems.begin(), problems.end(), "Strings table LocalizationStringTable key NoGold: no ja text"),
            problems.end());
  EXPECT_NE(std::find(problems.begin(), problems.end(),
                      "Monsters row 0 column StringId: no text " + monster + " in string table MonsterName"),
            problems.end());
  // The erased monster name counts once, not once per language.
  EXPECT_EQ(problems.size(), 2u);
}

TEST(ContentCheck, ALocaleListOfTheWrongShapeIsReported) {
  auto tables = std::make_unique<MasterTables>();
  ASSERT_TRUE(LoadMasterTables(kPack, *tables).empty());
  struct Case {
    const char* locales;
    const char* problem;
  };
  // The list is tested at three levels: the shape of an entry, the type of "Locales", and the
  // top-level value. For the last one only the "Strings: " prefix is fixed.
  const Case cases[] = {
      {R"({"Locales": ["ko", "en"]})", "Strings: locales.json entry 0: expected {\"Code\": text, \"Name\": text}"},
      {R"({"Locales": [{"Code": "ko", "Name": 5}]})", "Strings: locales.json entry 0: expected {\"Code\": text, \"Name\": text}"},
      {R"({"Locales": {"ko": "Korean"}})", "Strings: locales.json: \"Locales\" is not a list"},
      {R"(["ko"])", "Strings: "},
  };
  for (const auto& c : cases) {
    platform::TempFolder strings;
    ASSERT_TRUE(platform::Files::Current().Write(strings / "locales.json", c.locales));
    auto problems = CheckTexts(*tables, strings.str());
    ASSERT_FALSE(problems.empty()) << c.locales;
    // The folder holds nothing but locales.json, so other problems may follow. The locale problem
    // has to come first.
    EXPECT_EQ(problems[0].rfind(c.problem, 0), 0u) << problems[0];
  }
}

TEST(ContentCheck, SpritePathsOfTheRowsMustLoad) {
  const std::string assets = platform::AssetsFolder::Current();
  auto tables = std::make_unique<MasterTables>();
  ASSERT_TRUE(LoadMasterTables(assets + "/tables", *tables).empty());
  // Comparing with an empty list, rather than testing empty(), makes a failure print the sprite
  // paths that are missing.
  EXPECT_EQ(CheckSprites(*tables, assets), std::vector<std::string>{});

  // Only the rows in memory change, and the art folder stays as it is. The four edits give five
  // problems, because a friend's StringId is used for two sprites.
  tables->Items.Entities[3].Icon = "NoSuchIcon";
  tables->MagicBuffs.Entities[1].Icon = "Nowhere";
  tables->Friends.Entities[0].StringId = "Stranger";
  // An empty icon name is not skipped: it is looked up like the others, and the reported path ends
  // at the slash.
  tables->PremiumShops.Entities[2].Icon = "";
  const std::vector<std::string> want = {
      "Items row 3 column Icon: no sprite Sprites/Icons/Item/NoSuchIcon",
      "MagicBuffs row 1 column Icon: no sprite Sprites/Icons/Magic/Nowhere",
      "PremiumShops row 2 column Icon: no sprite Sprites/Shop/",
      "Friends row 0 column StringId: no sprite Sprites/Friend/Stranger",
      "Friends row 0 column StringId: no sprite Sprites/Body/Friend/Stranger",
  };
  // The whole list is compared, so order matters too: PremiumShops is reported before Friends
  // although it was edited after it.
  EXPECT_EQ(CheckSprites(*tables, assets), want);
  // A folder without the art reports the icons the rules load by a fixed path too.
  platform::TempFolder empty;
  // Such icons belong to no row, which is why the message starts with "Sprites:" instead of a
  // table, row and column.
  auto bare = CheckSprites(*tables, empty.str());
  EXPECT_NE(std::find(bare.begin(), bare.end(), "Sprites: no sprite Sprites/Icons/Currency/Gold"), bare.end());
}
