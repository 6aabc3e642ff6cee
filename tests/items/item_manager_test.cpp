#include "items/item_manager.h"

#include <gtest/gtest.h>

#include <climits>

#include "data/database_manager.h"
#include "data/record_json.h"
#include "platform/data_folder.h"
#include "platform/settings.h"
#include "platform/temp_folder.h"
#include "support/harness.h"

namespace {

constexpr int kSword = 1, kPotion = 3, kBone = 17;  // the potion stacks to 99, the sword not at all

class ItemStore : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::DataFolder::SetCurrent(dir.str());
    platform::Settings::Open(dir.str());
    DatabaseManager::tablesFolder = std::string(QM_TEST_FIXTURES) + "/data/pack";
    db = tw.world().CreateGameObject("DatabaseManager")->AddComponent<DatabaseManager>();
    tw.Step();
    db->LoadUserData();
  }
  void TearDown() override { DatabaseManager::tablesFolder.clear(); }
  std::string SavedFile() { return platform::Files::Current().ReadAllText(db->userDataFilePath).value_or(""); }

  platform::TempFolder dir;
  testing_support::TestWorld tw;
  DatabaseManager* db = nullptr;
};

std::vector<int> Numbers(const std::vector<ItemData>& list) {
  std::vector<int> n;
  for (const auto& e : list) n.push_back(e.Number);
  return n;
}

TEST_F(ItemStore, StacksTopUpOnlyTheLastEntryOfTheId) {
  struct Case {
    std::vector<ItemData> before;
    int itemId, number;
    std::vector<int> after;  // Number of every bag entry
  };
  const ItemData p40{kPotion, 40}, p95{kPotion, 95}, p99{kPotion, 99}, sword{kSword, 1};
  const std::vector<Case> cases = {
      {{p95}, kPotion, 10, {99, 6}},
      {{p95}, kPotion, 4, {99}},
      {{p99}, kPotion, 10, {99, 10}},
      {{}, kPotion, 250, {99, 99, 52}},
      {{p40, p99}, kPotion, 5, {40, 99, 5}},
      {{p40, sword}, kPotion, 5, {45, 1}},
      {{p99}, kPotion, 198, {99, 99, 99}},
      {{sword}, kSword, 3, {1, 1, 1, 1}},
  };
  for (const auto& c : cases) {
    db->userData.inventoryData = c.before;
    ItemManager::Instance()->AddItem(c.itemId, c.number, 0, -1, 0, -1, 0, ItemInvenType::Inventory, false);
    EXPECT_EQ(Numbers(db->userData.inventoryData), c.after) << "add " << c.number << " to " << c.before.size();
  }
}

TEST_F(ItemStore, NewEntriesCarryTheGivenFieldsAndTheToppedUpOneKeepsItsOwn) {
  db->userData.warehouseData = {{kPotion, 98, 0, -1, 0, -1, 0}};
  ItemManager::Instance()->AddItem(kPotion, 3, 2, -1, 1, 5, 3, ItemInvenType::Warehouse, false);
  EXPECT_EQ(ToJson(Serialization<ItemData>(db->userData.warehouseData)),
            "{\"target\":[{\"Id\":3,\"Number\":99,\"Enchant\":0,\"EquipSlot\":-1,\"BrokenLevel\":0,\"Rune\":-1,"
            "\"RuneUpgrade\":0},{\"Id\":3,\"Number\":2,\"Enchant\":2,\"EquipSlot\":-1,\"BrokenLevel\":1,\"Rune\":5,"
            "\"RuneUpgrade\":3}]}");
}

TEST_F(ItemStore, SaveNowOrAtTheNextFlush) {
  ItemManager::Instance()->AddItem(kBone, 1, 0, -1, 0, -1, 0, ItemInvenType::Inventory, true);
  EXPECT_TRUE(db->userDataDirty);
  EXPECT_EQ(SavedFile().find("\"Id\":17"), std::string::npos);
  ItemManager::Instance()->AddItem(kBone, 1, 0, -1, 0, -1, 0, ItemInvenType::Inventory, false);
  EXPECT_FALSE(db->userDataDirty);
  EXPECT_NE(SavedFile().find("{\"Id\":17,\"Number\":2,"), std::string::npos);
}

TEST_F(ItemStore, UnknownItemChangesAndSavesNothing) {
  const std::string before = SavedFile();
  const auto bag = db->userData.inventoryData.size();
  ItemManager::Instance()->AddItem(999, 5, 0, -1, 0, -1, 0, ItemInvenType::Inventory, true);
  EXPECT_EQ(db->userData.inventoryData.size(), bag);
  EXPECT_FALSE(db->userDataDirty);
  EXPECT_EQ(SavedFile(), before);
}

// What a grant may not do to the bag or the file: take units away, wrap a
// count, fill memory, or divide by a stack size of 0.
TEST_F(ItemStore, GrantsThatCannotBeHeldAreRefusedWhole) {
  struct Case {
    const char* name;
    std::vector<ItemData> before;
    int itemId, number;
    int stackSize;  // the potion's OverlapMaxNumber for this case
    std::vector<int> after;  // empty: refused, the bag as before
  };
  const int top = INT_MAX;
  const std::vector<Case> cases = {
      {"zero", {{kPotion, 40}}, kPotion, 0, 99, {}},
      {"negative lowers nothing", {{kPotion, 40}}, kPotion, -50, 99, {}},
      {"stack size below 1", {}, kPotion, 5, 0, {}},
      {"millions of stacks", {}, kPotion, top, 99, {}},
      {"a stack for every unit", {}, kSword, 5000, 99, {}},
      {"near the 32-bit limit", {{kPotion, top - 5}}, kPotion, 10, top, {top, 5}},
      {"huge count, huge stacks", {{kPotion, 7}}, kPotion, top, top, {top, 7}},
      {"a thousand swords", {}, kSword, ItemManager::MaxEntriesPerGrant, 99,
       std::vector<int>(ItemManager::MaxEntriesPerGrant, 1)},
  };
  ItemEntity* potion = const_cast<ItemEntity*>(FindById(db->Items.Entities, kPotion));
  for (const auto& c : cases) {
    potion->OverlapMaxNumber = c.stackSize;
    db->userData.inventoryData = c.before;
    ASSERT_TRUE(db->SaveUserData());
    const std::string file = SavedFile();
    tw.ClearLogs();
    ItemManager::Instance()->AddItem(c.itemId, c.number, 0, -1, 0, -1, 0, ItemInvenType::Inventory, false);
    if (c.after.empty()) {
      EXPECT_EQ(Numbers(db->userData.inventoryData), Numbers(c.before)) << c.name;
      EXPECT_EQ(SavedFile(), file) << c.name;
      EXPECT_FALSE(db->userDataDirty) << c.name;
      EXPECT_FALSE(tw.logs().empty()) << c.name;
    } else {
      EXPECT_EQ(Numbers(db->userData.inventoryData), c.after) << c.name;
      EXPECT_NE(SavedFile(), file) << c.name;
    }
  }
}

}  // namespace
