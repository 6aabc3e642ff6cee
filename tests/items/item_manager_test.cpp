/*
 * Checks the item service that owns every change to bag and warehouse: granting, removing, moving,
 * wearing and using items, and the saves that go with them. The Items fixture starts a data
 * manager over a fresh folder, empties both lists and records file steps, log lines and popups, so
 * a test can tell how often and what was written. ItemsInPlay adds a scene, a hero and scripted
 * random draws for effects that need them. Most tests are tables: each row sets the lists afresh,
 * makes one call and compares ids, counts or slots in order. Entries are followed by handles,
 * because positions shift whenever something is removed.
 */
#include "items/item_manager.h"

#include <gtest/gtest.h>

#include <climits>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/database_manager.h"
#include "data/record_json.h"
#include "engine/ui/rect_transform.h"
#include "platform/data_folder.h"
#include "platform/faulty_files.h"
#include "platform/settings.h"
#include "platform/temp_folder.h"
#include "progression/quest_manager.h"
#include "support/harness.h"
#include "ui/popup_manager.h"
#include "world/actors/player.h"
#include "world/buff/base_buff.h"
#include "world/buff/buff_manager.h"
#include "world/buff/buff_templates.h"
#include "world/buff/player_buff.h"
#include "world/game_manager.h"
#include "world/main_scene.h"

namespace {

// Ids of the fixture pack.
constexpr int kSword = 1, kArmor = 2, kPotion = 3, kAntidote = 4, kKey = 6, kWhetstone = 13, kMagicBook = 14, kBox = 15,
              kStarterPackage = 16, kBone = 17, kWolfBook = 18, kBearBook = 19, kGreatSword = 21, kShield = 22,
              kCopperRing = 23, kSilverRing = 24, kBow = 25, kSmallRed = 28, kLargeRed = 30, kGapPackage = 31,
              kEmptyPackage = 32, kFriendScroll = 7, kReturningStone = 8, kShapeScroll = 9;
// ItemData keeps its slot as a plain integer, so the slots are converted once here and can be
// written directly into the tables.
constexpr int kRight = static_cast<int>(EquipSlot::RightHand), kLeft = static_cast<int>(EquipSlot::LeftHand),
              kChest = static_cast<int>(EquipSlot::Chest), kFinger0 = static_cast<int>(EquipSlot::Finger0),
              kFinger1 = static_cast<int>(EquipSlot::Finger1);

// Builds an unworn, undamaged single unit by default; a slot of -1 means not worn. Enchant and
// rune keep the record's own defaults, 0 and -1.
ItemData Entry(int id, int number = 1, int equipSlot = -1, int broken = 0) {
  ItemData e;
  e.Id = id;
  e.Number = number;
  e.EquipSlot = equipSlot;
  e.BrokenLevel = broken;
  return e;
}

// A started data manager over a fresh data folder with every file step
// recorded, the item service, and the windows it opens recorded by name and
// arguments.
class Items : public ::testing::Test {
 protected:
  // The order matters: folder, settings and table path have to be set before the data manager is
  // created and stepped, since it starts from them. Both lists are emptied and saved so that the
  // file agrees with memory. The save counter and the logs are reset last, which keeps the
  // preparation's own writes and messages out of every test's counts.
  void SetUp() override {
    platform::DataFolder::SetCurrent(dir.str());
    platform::Settings::Open(dir.str());
    DatabaseManager::tablesFolder = std::string(QM_TEST_FIXTURES) + "/data/pack";
    db = tw.world().CreateGameObject("DatabaseManager")->AddComponent<DatabaseManager>();
    tw.Step();
    db->LoadUserData();
    db->userData.inventoryData.clear();
    db->userData.warehouseData.clear();
    ASSERT_TRUE(db->SaveUserData());
    im = ItemManager::Instance();
    CountSavesFromHere();
    tw.ClearLogs();
  }
  // The table path is static and outlives the fixture, so it is cleared for whatever test runs
  // next in this process.
  void TearDown() override { DatabaseManager::tablesFolder.clear(); }

  std::vector<ItemData>& bag() { return db->userData.inventoryData; }
  std::vector<ItemData>& warehouse() { return db->userData.warehouseData; }
  std::string SavedFile() { return platform::Files::Current().ReadAllText(db->userDataFilePath).value_or(""); }
  // Sets the starting point for Saves. Call it again after a save made as preparation, or that
  // save is counted with those of the call under test.
  void CountSavesFromHere() { stepsBefore_ = files->steps().size(); }
  // Main-save writes since the last CountSavesFromHere.
  int Saves() const {
    int n = 0;
    // A save takes several file steps. Matching just the two names that write the main save's
    // contents counts one save once and leaves out the other steps.
    for (size_t i = stepsBefore_; i < files->steps().size(); ++i)
      if (files->steps()[i] == "Write UserData.txt.tmp" || files->steps()[i] == "Overwrite UserData.txt.next") ++n;
    return n;
  }
  std::vector<std::string> Logged(engine::LogLevel level) const {
    std::vector<std::string> out;
    for (const auto& line : tw.logs())
      if (line.level == level) out.push_back(line.text);
    return out;
  }
  // Gives a reference into the live table, so a test can change a rule for the service by editing
  // the row. It finds the first row with the Id and throws if there is none. Adding rows to the
  // table may move them and end the reference.
  ItemEntity& Row(int id) {
    for (auto& row : db->Items.Entities)
      if (row.Id == id) return row;
    throw std::runtime_error("no fixture row " + std::to_string(id));
  }

  // The reward and notification windows, recorded instead of drawn.
  void RecordWindows() {
    // Tests that expect a window call this first. Each of the three slots gets a bare object
    // instead of a real window and a callback that writes its arguments down as text, in the order
    // of opening.
    tw.world().CreateGameObject("PopupHolder");
    auto& registry = PopupRegistry::Of(tw.world());
    auto window = [](engine::Transform* parent) { return engine::CreateUIObject("Window", parent); };
    // The window receives id, enchant and number in that order, but the text puts the number
    // first: three potions without enchant become "reward 3 x3 +0".
    registry.Register(popup_slots::ItemReward, window, [this](engine::GameObject&, int id, int enchant, int number) {
      windows.push_back(fmt::format("reward {} x{} +{}", id, number, enchant));
    });
    registry.Register(popup_slots::MultiItemReward, window, [this](engine::GameObject&, std::vector<ItemData> list) {
      std::string text = "rewards";
      for (const auto& e : list) text += fmt::format(" {} x{} +{}", e.Id, e.Number, e.Enchant);
      windows.push_back(text);
    });
    registry.Register(popup_slots::Notification, window,
                      [this](engine::GameObject&, std::string message) { windows.push_back(message); });
  }

  // Members are destroyed in reverse order: the world goes first, while the recorded files and the
  // temporary folder it may still write to exist. Moving tw above them would break that.
  platform::TempFolder dir;
  std::shared_ptr<platform::FaultyFiles> files = std::make_shared<platform::FaultyFiles>();
  platform::ScopedFiles useFiles{files};
  testing_support::TestWorld tw;
  DatabaseManager* db = nullptr;
  ItemManager* im = nullptr;
  std::vector<std::string> windows;

 private:
  size_t stepsBefore_ = 0;
};

// This and the two functions below reduce a list to one field per entry, so that a single
// comparison covers the contents, the length and the order.
std::vector<int> Numbers(const std::vector<ItemData>& list) {
  std::vector<int> n;
  for (const auto& e : list) n.push_back(e.Number);
  return n;
}
std::vector<int> Ids(const std::vector<ItemData>& list) {
  std::vector<int> n;
  for (const auto& e : list) n.push_back(e.Id);
  return n;
}
std::vector<int> Slots(const std::vector<ItemData>& list) {
  std::vector<int> n;
  for (const auto& e : list) n.push_back(e.EquipSlot);
  return n;
}

// ---- entry handles ----

TEST(ItemHandles, ACopyIsANewEntryAndAMoveKeepsItsIdentityAndNothingIsSaved) {
  std::vector<ItemData> list = {Entry(kSword), Entry(kPotion, 5), Entry(kBone, 7)};
  // The handles are taken from the vector and not from the values that filled it: building the
  // list copies those, and a copy has a new identity.
  const ItemHandle potion = list[1].handle(), bone = list[2].handle();
  EXPECT_TRUE(potion);
  EXPECT_NE(potion, bone);

  const ItemData copy = list[1];
  EXPECT_NE(copy.handle(), potion);
  EXPECT_EQ(IndexOfEntry(list, copy.handle()), -1);

  // Erasing moves the later entries forward and the growth moves them all to new storage. Both
  // have to use moves, which carry the handle along; a copy at either place would make every
  // stored handle stale.
  list.erase(list.begin());            // positions shift
  list.reserve(list.capacity() + 10);  // storage moves
  EXPECT_EQ(IndexOfEntry(list, potion), 0);
  EXPECT_EQ(IndexOfEntry(list, bone), 1);

  // Assigning a copy over an entry counts as replacing it, so the old handle finds nothing even
  // though id and number are the same as before.
  list[0] = copy;  // replaced in place by other contents: the old entry is gone
  EXPECT_EQ(IndexOfEntry(list, potion), -1);
  EXPECT_EQ(IndexOfEntry(list, ItemHandle{}), -1);

  // The handle lives in memory only: the saved form has just the seven data fields.
  EXPECT_EQ(ToJson(list[1]),
            "{\"Id\":17,\"Number\":7,\"Enchant\":0,\"EquipSlot\":-1,\"BrokenLevel\":0,\"Rune\":-1,\"RuneUpgrade\":0}");
}

TEST_F(Items, TheShownListFollowsTheBagOrKeepsItsPositions) {
  bag() = {Entry(kSword), Entry(kPotion, 3), Entry(kBone, 2)};
  const ItemHandle potion = bag()[1].handle();

  // In this mode the shown list is the bag itself, so the added key appears at position 3 without
  // a refresh.
  im->curItemData.FollowInventory();
  im->AddItem(kKey, 1, 0, -1, 0, -1, 0, ItemInvenType::Inventory, true);  // a drop while the panel is open
  EXPECT_EQ(im->curItemData.size(), 4);
  EXPECT_EQ(im->curItemData.entry(3)->Id, kKey);

  // Assign fixes a list of handles instead: potion, bones and key, without the sword. From here on
  // shown positions and bag positions differ, and inventoryIndex translates between them.
  im->curItemData.Assign(ItemManager::InventoryHandles([&](const ItemData& e) { return !im->IsGear(e.Id); }));
  ASSERT_EQ(im->curItemData.size(), 3);
  EXPECT_EQ(im->curItemData.at(0), potion);
  bag().erase(bag().begin());  // an auto-use elsewhere shifts the bag
  EXPECT_EQ(im->curItemData.inventoryIndex(0), 0);
  EXPECT_EQ(im->curItemData.entry(1)->Id, kBone);
  im->RemoveItem(potion, 3);
  // A removed entry leaves a hole instead of closing the gap, so the positions after it, and marks
  // made on them, keep their meaning. Callers therefore have to expect a null entry and an index
  // of -1 inside the valid range. A position past the end gives an empty handle.
  EXPECT_EQ(im->curItemData.size(), 3);  // the position stays, its entry is gone
  EXPECT_EQ(im->curItemData.entry(0), nullptr);
  EXPECT_EQ(im->curItemData.inventoryIndex(0), -1);
  EXPECT_EQ(im->curItemData.at(7), ItemHandle{});
}

// ---- the store ----

TEST_F(Items, StacksTopUpOnlyTheLastEntryOfTheId) {
  struct Case {
    std::vector<ItemData> before;
    int itemId, number;
    std::vector<int> after;  // Number of every bag entry
  };
  const ItemData p40 = Entry(kPotion, 40), p95 = Entry(kPotion, 95), p99 = Entry(kPotion, 99),
                 p120 = Entry(kPotion, 120), sword = Entry(kSword);
  // Potions stack to 99 and swords to 1. Adding 10 to 95 fills 4 and leaves 6 for a new entry.
  // With 40 and 99 the last potion stack is full, so 5 start a new one and the 40 stays as it is.
  // An oversized 120 plus 10 is 130, split into 99 and 31.
  const std::vector<Case> cases = {
      {{p95}, kPotion, 10, {99, 6}},
      {{p95}, kPotion, 4, {99}},
      {{p99}, kPotion, 10, {99, 10}},
      {{}, kPotion, 250, {99, 99, 52}},
      {{p40, p99}, kPotion, 5, {40, 99, 5}},
      {{p40, sword}, kPotion, 5, {45, 1}},
      {{p99}, kPotion, 198, {99, 99, 99}},
      {{sword}, kSword, 3, {1, 1, 1, 1}},
      // A stack above the size (an older table) is brought down to it and no unit is lost.
      {{p120}, kPotion, 10, {99, 31}},
      {{p120}, kPotion, 200, {99, 99, 99, 23}},
  };
  for (const auto& c : cases) {
    bag() = c.before;
    // The arguments after the count are enchant, equip slot, broken level, rune and rune upgrade,
    // then the list to add to. The final flag puts off the save; false writes at once.
    im->AddItem(c.itemId, c.number, 0, -1, 0, -1, 0, ItemInvenType::Inventory, false);
    EXPECT_EQ(Numbers(bag()), c.after) << "add " << c.number << " to " << c.before.size() << " entries";
  }
}

// What a grant may not do to the bag or the file: take units away, wrap a
// count, fill memory, or divide by a stack size of 0.
TEST_F(Items, GrantsThatCannotBeHeldAreRefusedWhole) {
  struct Case {
    const char* name;
    std::vector<ItemData> before;
    int itemId, number;
    int stackSize;           // the potion's OverlapMaxNumber for this case
    std::vector<int> after;  // empty: refused, the bag as before
  };
  const int top = INT_MAX;
  // A grant is refused when the count is below 1, the stack size is below 1 or it would need too
  // many new entries: INT_MAX potions at 99 each would be over 21 million stacks. Near the limit
  // the sum may not overflow: INT_MAX - 5 plus 10 fills the stack with 5 and starts one with the
  // other 5.
  const std::vector<Case> cases = {
      {"zero", {{kPotion, 40}}, kPotion, 0, 99, {}},
      {"negative lowers nothing", {{kPotion, 40}}, kPotion, -50, 99, {}},
      {"stack size below 1", {}, kPotion, 5, 0, {}},
      {"millions of stacks", {}, kPotion, top, 99, {}},
      {"a stack for every unit", {}, kSword, 5000, 99, {}},
      {"near the 32-bit limit", {{kPotion, top - 5}}, kPotion, 10, top, {top, 5}},
      {"huge count, huge stacks", {{kPotion, 7}}, kPotion, top, top, {top, 7}},
      {"a thousand swords",
       {},
       kSword,
       ItemManager::MaxEntriesPerGrant,
       99,
       std::vector<int>(ItemManager::MaxEntriesPerGrant, 1)},
  };
  // The row is changed in place for every case. The pointer stays good because no rows are added
  // to the table in this test.
  ItemEntity* potion = &Row(kPotion);
  for (const auto& c : cases) {
    potion->OverlapMaxNumber = c.stackSize;
    // The starting bag is saved first, so the file text can be compared before and after the call.
    db->userData.inventoryData = c.before;
    ASSERT_TRUE(db->SaveUserData());
    const std::string file = SavedFile();
    tw.ClearLogs();
    ItemManager::Instance()->AddItem(c.itemId, c.number, 0, -1, 0, -1, 0, ItemInvenType::Inventory, false);
    // An empty result means refused. Then bag, file and dirty flag must all be untouched, and
    // something must be in the log, so that a lost grant can be traced.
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

TEST_F(Items, NewEntriesCarryTheGivenFieldsAndTheToppedUpOneKeepsItsOwn) {
  warehouse() = {{kPotion, 98, 0, -1, 0, -1, 0}};
  // One of the three units fills the 98 to 99, and that entry keeps its enchant of 0 and no rune.
  // The remaining two form a new entry, and that one carries the given enchant, wear and rune.
  im->AddItem(kPotion, 3, 2, -1, 1, 5, 3, ItemInvenType::Warehouse, false);
  EXPECT_EQ(ToJson(Serialization<ItemData>(warehouse())),
            "{\"target\":[{\"Id\":3,\"Number\":99,\"Enchant\":0,\"EquipSlot\":-1,\"BrokenLevel\":0,\"Rune\":-1,"
            "\"RuneUpgrade\":0},{\"Id\":3,\"Number\":2,\"Enchant\":2,\"EquipSlot\":-1,\"BrokenLevel\":1,\"Rune\":5,"
            "\"RuneUpgrade\":3}]}");
}

TEST_F(Items, SaveNowOrAtTheNextFlushAndAnUnknownItemChangesNothing) {
  // An id without a row is ignored without a log line, and the dirty flag stays off even though
  // the call asked for a deferred save.
  im->AddItem(999, 5, 0, -1, 0, -1, 0, ItemInvenType::Inventory, true);
  EXPECT_TRUE(bag().empty());
  EXPECT_FALSE(db->userDataDirty);
  EXPECT_EQ(Saves(), 0);
  EXPECT_TRUE(tw.logs().empty());

  im->AddItem(kBone, 1, 0, -1, 0, -1, 0, ItemInvenType::Inventory, true);
  EXPECT_TRUE(db->userDataDirty);
  EXPECT_EQ(Saves(), 0);
  // The saving call writes the whole state, so the unit from the deferred call before it is in the
  // file as well: the number is 2.
  im->AddItem(kBone, 1, 0, -1, 0, -1, 0, ItemInvenType::Inventory, false);
  EXPECT_FALSE(db->userDataDirty);
  EXPECT_NE(SavedFile().find("{\"Id\":17,\"Number\":2,"), std::string::npos);
}

TEST_F(Items, InstanceIsMadeOnceAndFoundAgain) {
  EXPECT_EQ(im->gameObject()->name, "ItemManager");
  EXPECT_EQ(ItemManager::Instance(), im);
}

TEST_F(Items, RemoveItemTakesUnitsAndRefusesBadCountsAndPositions) {
  struct Case {
    const char* name;
    int index, number;
    std::vector<int> ids, numbers;
    bool saved;
  };
  // Asking for more than the stack holds takes the stack and no more: 9 from 5 removes that entry
  // and leaves its neighbours alone. A count below 1 or a position outside the list changes
  // nothing and writes nothing.
  const std::vector<Case> cases = {
      {"some units", 1, 2, {kSword, kPotion, kBone}, {1, 3, 4}, true},
      {"the whole stack", 1, 5, {kSword, kBone}, {1, 4}, true},
      {"more than the stack", 1, 9, {kSword, kBone}, {1, 4}, true},
      {"a negative count", 1, -3, {kSword, kPotion, kBone}, {1, 5, 4}, false},
      {"a count of 0", 1, 0, {kSword, kPotion, kBone}, {1, 5, 4}, false},
      {"past the end", 3, 1, {kSword, kPotion, kBone}, {1, 5, 4}, false},
      {"before the start", -1, 1, {kSword, kPotion, kBone}, {1, 5, 4}, false},
  };
  for (const auto& c : cases) {
    bag() = {Entry(kSword), Entry(kPotion, 5), Entry(kBone, 4)};
    ASSERT_TRUE(db->SaveUserData());
    const std::string before = SavedFile();
    // Set after the preparing save, so a successful removal must show as exactly one write.
    CountSavesFromHere();
    im->RemoveItem(c.index, c.number);
    EXPECT_EQ(Ids(bag()), c.ids) << c.name;
    EXPECT_EQ(Numbers(bag()), c.numbers) << c.name;
    EXPECT_EQ(Saves(), c.saved ? 1 : 0) << c.name;
    if (!c.saved) EXPECT_EQ(SavedFile(), before) << c.name;
  }
}

TEST_F(Items, RemoveByIdTakesFromTheLastEntriesAndNeverTouchesOthers) {
  struct Case {
    const char* name;
    int number;
    std::vector<int> ids, numbers;
    bool shortfallWarned;
  };
  // Units come from the back of the bag. For 7 the last stack gives its 4 and disappears, then the
  // first gives 3 of its 5 and keeps 2. Asking for 12 takes the 9 there are and warns about the
  // missing 3, so a caller that needs the full amount has to count beforehand.
  const std::vector<Case> cases = {
      {"from the last stack", 3, {kPotion, kBone, kPotion}, {5, 2, 1}, false},
      {"7 from stacks of 5 and 4", 7, {kPotion, kBone}, {2, 2}, false},
      {"every unit", 9, {kBone}, {2}, false},
      {"more than the bag holds", 12, {kBone}, {2}, true},
  };
  for (const auto& c : cases) {
    bag() = {Entry(kPotion, 5), Entry(kBone, 2), Entry(kPotion, 4)};
    tw.ClearLogs();
    im->RemoveItemByItemId(kPotion, c.number);
    EXPECT_EQ(Ids(bag()), c.ids) << c.name;
    EXPECT_EQ(Numbers(bag()), c.numbers) << c.name;
    const auto warnings = Logged(engine::LogLevel::Warning);
    EXPECT_EQ(warnings.size(), c.shortfallWarned ? 1u : 0u) << c.name;
    if (c.shortfallWarned && !warnings.empty())
      EXPECT_EQ(warnings[0], "RemoveItemByItemId: 12 units of item 3 asked, 3 more than the bag held");
  }
  bag() = {Entry(kBone, 2)};
  im->RemoveItemByItemId(kPotion, 1);  // none at all
  EXPECT_EQ(Numbers(bag()), std::vector<int>{2});
}

TEST_F(Items, RemoveInWarehouse) {
  warehouse() = {Entry(kPotion, 5), Entry(kBone, 2)};
  im->RemoveItemInWarehouse(0, 2);
  EXPECT_EQ(Numbers(warehouse()), (std::vector<int>{3, 2}));
  im->RemoveItemInWarehouse(1, 2);
  EXPECT_EQ(Ids(warehouse()), std::vector<int>{kPotion});
  EXPECT_EQ(Saves(), 2);
  // A position past the end and a negative count: the number of saves stays at 2, so neither call
  // writes.
  im->RemoveItemInWarehouse(5, 1);
  im->RemoveItemInWarehouse(0, -1);
  EXPECT_EQ(Numbers(warehouse()), std::vector<int>{3});
  EXPECT_EQ(Saves(), 2);
}

TEST_F(Items, CountsAndWeightIncludeWornGear) {
  bag() = {Entry(kPotion, 99), Entry(kSword, 1, kRight), Entry(kPotion, 7), Entry(kBone, 3)};
  warehouse() = {Entry(kPotion, 50)};
  // The two bag stacks give 99 + 7 = 106; the 50 in the warehouse are not counted. The worn sword
  // does count, here and in the weight: 106 x 0.5 + 5 + 3 x 0.1 = 58.3.
  EXPECT_EQ(im->GetItemTotalCountInInventory(kPotion), 106);
  EXPECT_EQ(im->GetItemTotalCountInInventory(kSword), 1);
  EXPECT_EQ(im->GetItemTotalCountInInventory(kKey), 0);
  EXPECT_FLOAT_EQ(im->CalcTotalWeight(), 106 * 0.5f + 5 + 3 * 0.1f);
  // Of two rows with one Id, the first gives the weight.
  ItemEntity later = Row(kSword);
  later.Weight = 100;
  db->Items.Entities.push_back(later);
  EXPECT_FLOAT_EQ(im->CalcTotalWeight(), 106 * 0.5f + 5 + 3 * 0.1f);
  // 500 units of 0.1 weigh 50 exactly, as the capacity test needs.
  bag() = {Entry(kBone, 99), Entry(kBone, 99), Entry(kBone, 99), Entry(kBone, 99), Entry(kBone, 99), Entry(kBone, 5)};
  // An exact comparison on purpose. Five stacks of 99 and one of 5 are 500 units; rounding errors
  // piled up in the sum could land just under 50 and let a full bag take one more item.
  EXPECT_EQ(im->CalcTotalWeight(), 50.0f);
  // An entry without a row weighs nothing and is reported once.
  bag().push_back(Entry(999, 4));
  im->CalcTotalWeight();
  im->CalcTotalWeight();
  // The weight is computed twice above, yet the missing row is logged once. A sum that is asked
  // for again and again must not flood the log.
  EXPECT_EQ(Logged(engine::LogLevel::Error), std::vector<std::string>{"Item 999 has no Items row"});
}

TEST_F(Items, EntryLimitsGrowByExtensionsReadByTheirListType) {
  // The warehouse record comes first: records are found by type, not by position.
  db->userData.inventoryExtendData = {{static_cast<int>(ItemInvenType::Warehouse), 1},
                                      {static_cast<int>(ItemInvenType::Inventory), 2}};
  // Both lists begin at 30 entries and gain 5 for each extension: 30 + 2 x 5 = 40 and 30 + 5 = 35.
  // Reading the records by position would swap the two results.
  EXPECT_EQ(im->GetInventoryMaxCount(ItemInvenType::Inventory), 40);
  EXPECT_EQ(im->GetInventoryMaxCount(ItemInvenType::Warehouse), 35);
  // With 39 of 40 places used there is still room; the fortieth entry closes the bag. The limit is
  // therefore the largest size the bag may have, not the first one refused.
  bag().assign(39, Entry(kSword));
  EXPECT_TRUE(im->ItemSlotAvailable(ItemInvenType::Inventory));
  bag().push_back(Entry(kSword));
  EXPECT_FALSE(im->ItemSlotAvailable(ItemInvenType::Inventory));
  EXPECT_FALSE(im->ItemAcquisitionAvailable(ItemInvenType::Inventory));
  // The warehouse never refuses for weight, only for entries.
  warehouse().assign(34, Entry(kGreatSword));
  EXPECT_TRUE(im->ItemWeightAvailable(ItemInvenType::Warehouse));
  EXPECT_TRUE(im->ItemAcquisitionAvailable(ItemInvenType::Warehouse));
  warehouse().push_back(Entry(kGreatSword));
  EXPECT_FALSE(im->ItemAcquisitionAvailable(ItemInvenType::Warehouse));
  // A save without the records has bought nothing.
  db->userData.inventoryExtendData.clear();
  EXPECT_EQ(im->GetInventoryMaxCount(ItemInvenType::Inventory), 30);
}

TEST_F(Items, ExtensionCostsGrowInGemsAndStayFlatInGold) {
  // The gem price is 10 for each extension bought so far plus 10, held at 50 from the fifth on.
  // The warehouse has its own count of 0 and keeps the price of 10, whatever the bag has bought.
  const int gem[] = {10, 20, 30, 40, 50, 50};
  for (int count = 0; count < 6; ++count) {
    db->userData.inventoryExtendData = {{static_cast<int>(ItemInvenType::Inventory), count},
                                        {static_cast<int>(ItemInvenType::Warehouse), 0}};
    EXPECT_EQ(im->GetInventoryExtendCost(ItemInvenType::Inventory, CurrencyType::Gem), gem[count]) << count;
    EXPECT_EQ(im->GetInventoryExtendCost(ItemInvenType::Inventory, CurrencyType::Gold), 1000) << count;
    EXPECT_EQ(im->GetInventoryExtendCost(ItemInvenType::Warehouse, CurrencyType::Gem), 10) << count;
  }
}

TEST_F(Items, AnExtensionIsPaidCountedAndSaved) {
  db->userData.Gem = 100;
  db->userData.Gold = 5000;
  db->userData.inventoryExtendData = {{static_cast<int>(ItemInvenType::Inventory), 2}};
  im->InventoryExtend(ItemInvenType::Inventory, CurrencyType::Gem);
  EXPECT_EQ(db->userData.Gem, 100);  // no game manager, nothing to pay with: nothing bought
  EXPECT_EQ(db->userData.inventoryExtendData[0].ExtendCount, 2);

  tw.world().CreateGameObject("GameManager")->AddComponent<GameManager>();
  // Two extensions are already bought, so the third costs 30 gems and leaves 70 of 100. The same
  // call without a game manager had to leave both gems and count alone, as a count raised without
  // payment would be a free extension.
  im->InventoryExtend(ItemInvenType::Inventory, CurrencyType::Gem);
  EXPECT_EQ(db->userData.Gem, 70);
  EXPECT_EQ(db->userData.inventoryExtendData[0].ExtendCount, 3);
  // The first warehouse purchase of a save without its record makes it.
  im->InventoryExtend(ItemInvenType::Warehouse, CurrencyType::Gold);
  EXPECT_EQ(db->userData.Gold, 4000);
  ASSERT_EQ(db->userData.inventoryExtendData.size(), 2u);
  EXPECT_EQ(db->userData.inventoryExtendData[1].InventoryType, static_cast<int>(ItemInvenType::Warehouse));
  EXPECT_EQ(db->userData.inventoryExtendData[1].ExtendCount, 1);
  EXPECT_NE(SavedFile().find("\"inventoryExtendData\":[{\"InventoryType\":0,\"ExtendCount\":3},"
                             "{\"InventoryType\":1,\"ExtendCount\":1}]"),
            std::string::npos);
}

// ---- moves ----

TEST_F(Items, MovingToTheWarehouseTakesLaterEntriesFirstAndWritesOnce) {
  bag() = {Entry(kPotion, 3), Entry(kSword), Entry(kBone, 2), Entry(kArmor, 1, -1, 2), Entry(kKey)};
  warehouse() = {Entry(kBone, 98)};
  // The panel shows the bag without the key; marks are positions in that list.
  im->curItemData.Assign(ItemManager::InventoryHandles([](const ItemData& e) { return e.Id != kKey; }));
  // The marks are positions in the shown list, not in the bag. They are worked through from the
  // highest down, so removing one entry doesn't shift those still to come.
  im->invenToWarehouseItemList = {1, 3, 2, 3};  // a repeat counts once
  im->MoveItemFromInventoryToWarehouse();
  EXPECT_EQ(Ids(bag()), (std::vector<int>{kPotion, kKey}));
  // The armour (bag position 3) went first, then the bones (2), then the sword (1).
  EXPECT_EQ(Ids(warehouse()), (std::vector<int>{kBone, kArmor, kBone, kSword}));
  // The warehouse's 98 bones take one of the two and become 99, the other starts a new stack. The
  // key, which is not shown and not marked, stays in the bag.
  EXPECT_EQ(Numbers(warehouse()), (std::vector<int>{99, 1, 1, 1}));
  EXPECT_EQ(warehouse()[1].BrokenLevel, 2);
  EXPECT_TRUE(im->invenToWarehouseItemList.empty());
  // One write for the whole move, so no file ever holds a moved entry in both lists.
  EXPECT_EQ(Saves(), 1);
}

TEST_F(Items, MovedGearArrivesUnwornAndMarksOfGoneEntriesAreDropped) {
  bag() = {Entry(kPotion, 3), Entry(kSword, 1, kRight), Entry(kBone, 2), Entry(kShield, 1, kLeft), Entry(999)};
  im->curItemData.Assign(ItemManager::InventoryHandles());
  // Mark 9 lies past the end of the list and mark 4 names the entry without a row. The marks are
  // turned into entries through the handles, so the erase below makes no difference to which
  // pieces are moved.
  im->invenToWarehouseItemList = {1, 3, 9, 4};
  bag().erase(bag().begin());  // an auto-use emptied the first stack after the marks were made
  im->MoveItemFromInventoryToWarehouse();
  // An entry the warehouse cannot take (no Items row) is not lost on the way.
  EXPECT_EQ(Ids(bag()), (std::vector<int>{kBone, 999}));
  EXPECT_EQ(Ids(warehouse()), (std::vector<int>{kShield, kSword}));
  // The slot is reset on the way: gear in the warehouse that still carried a slot would count as
  // worn there.
  EXPECT_EQ(Slots(warehouse()), (std::vector<int>{-1, -1}));
}

TEST_F(Items, MovingIntoTheBagStacksEveryEntryAndWritesOnce) {
  warehouse() = {Entry(kPotion, 3), Entry(kSword), Entry(kBone, 2), Entry(kKey), Entry(999)};
  bag() = {Entry(kPotion, 98)};
  // These marks are warehouse positions. The repeated 2, the 7 and the -1 must do no harm, and 4
  // is the entry without a row, which stays where it is.
  im->warehouseToInvenItemList = {0, 2, 2, 7, -1, 4};
  im->MoveItemFromWarehouseToInventory();
  EXPECT_EQ(Ids(warehouse()), (std::vector<int>{kSword, kKey, 999}));
  EXPECT_EQ(Ids(bag()), (std::vector<int>{kPotion, kBone, kPotion}));
  // The bones go first as the later entry. Then three potions arrive at a stack of 98: one fills
  // it and two form a new stack at the end, giving 99, 2, 2.
  EXPECT_EQ(Numbers(bag()), (std::vector<int>{99, 2, 2}));
  EXPECT_TRUE(im->warehouseToInvenItemList.empty());
  EXPECT_EQ(Saves(), 1);
}

// ---- equipment ----

TEST_F(Items, HandRulesAndSlots) {
  struct Case {
    const char* name;
    std::vector<ItemData> before;
    int equip;               // bag position of the piece put on
    std::vector<int> after;  // EquipSlot of every entry
  };
  // A two-handed weapon needs both hands, so putting one on frees both, and putting on a shield
  // takes a two-handed bow off. Rings go to the first free finger, beginning with the first; when
  // both are taken the first finger's ring is replaced. Whatever is replaced stays in the bag with
  // slot -1.
  const std::vector<Case> cases = {
      {"two-handed sword over sword and shield",
       {Entry(kSword, 1, kRight), Entry(kShield, 1, kLeft), Entry(kGreatSword)},
       2,
       {-1, -1, kRight}},
      {"shield over a two-handed bow", {Entry(kBow, 1, kRight), Entry(kShield)}, 1, {-1, kLeft}},
      {"shield beside a one-handed sword", {Entry(kSword, 1, kRight), Entry(kShield)}, 1, {kRight, kLeft}},
      {"armour over armour", {Entry(kArmor, 1, kChest), Entry(kArmor)}, 1, {-1, kChest}},
      {"first ring", {Entry(kCopperRing), Entry(kSilverRing)}, 0, {kFinger0, -1}},
      {"second ring", {Entry(kCopperRing, 1, kFinger0), Entry(kSilverRing)}, 1, {kFinger0, kFinger1}},
      {"third ring replaces the first finger",
       {Entry(kCopperRing, 1, kFinger0), Entry(kSilverRing, 1, kFinger1), Entry(kCopperRing)},
       2,
       {-1, kFinger1, kFinger0}},
      {"only the second finger taken", {Entry(kSilverRing, 1, kFinger1), Entry(kCopperRing)}, 1, {kFinger1, kFinger0}},
  };
  for (const auto& c : cases) {
    bag() = c.before;
    // The call gets the entry's handle and finds its place itself, so nothing here depends on the
    // position staying the same.
    im->EquipGear(bag()[c.equip].handle());
    EXPECT_EQ(Slots(bag()), c.after) << c.name;
  }
}

TEST_F(Items, EquippingFollowsTheEntryNotItsPosition) {
  bag() = {Entry(kPotion, 2), Entry(kSword)};
  // The handle is taken while the sword is at position 1; the erase then moves it to 0. Equipping
  // by the old position would reach past the end of the list.
  const ItemHandle sword = bag()[1].handle();
  bag().erase(bag().begin());
  im->EquipGear(sword);
  EXPECT_EQ(Slots(bag()), std::vector<int>{kRight});
  EXPECT_EQ(Saves(), 1);

  const ItemData copy = bag()[0];
  im->UnequipGear(copy.handle());  // a copy is no bag entry: nothing changes
  EXPECT_EQ(Slots(bag()), std::vector<int>{kRight});
  im->UnequipGear(sword);
  EXPECT_EQ(Slots(bag()), std::vector<int>{-1});
  // Two saves: one for putting the sword on and one for taking it off. The call with the copy's
  // handle in between wrote nothing.
  EXPECT_EQ(Saves(), 2);

  bag().clear();
  im->EquipGear(sword);  // gone: nothing to put on
  EXPECT_EQ(Saves(), 2);
}

TEST_F(Items, UnequipBySlotTakesTheFirstHolderAndWritesNothingForAnEmptySlot) {
  bag() = {Entry(kBone, 3), Entry(kSword, 1, kRight), Entry(kShield, 1, kLeft)};
  // Nothing is worn on the head, so the call has nothing to change and must not cost a save.
  im->UnequipGear(EquipSlot::Head);
  EXPECT_EQ(Saves(), 0);
  im->UnequipGear(EquipSlot::RightHand);
  EXPECT_EQ(Slots(bag()), (std::vector<int>{-1, -1, kLeft}));
  EXPECT_EQ(Saves(), 1);
}

TEST_F(Items, TypeFamiliesAndSlots) {
  struct Case {
    const char* type;
    bool gear, weapon, armour;
    EquipSlot slot;
  };
  // Belts and rings are gear but neither weapon nor armour, and a shield counts as armour although
  // it goes into a hand. Types that are not gear answer Head as their slot, so the slot means
  // something only after IsGear has said yes.
  const std::vector<Case> cases = {
      {"Helmet", true, false, true, EquipSlot::Head},     {"Sword", true, true, false, EquipSlot::RightHand},
      {"Bow", true, true, false, EquipSlot::RightHand},   {"Staff", true, true, false, EquipSlot::RightHand},
      {"Shield", true, false, true, EquipSlot::LeftHand}, {"Shirt", true, false, true, EquipSlot::Inner},
      {"Armor", true, false, true, EquipSlot::Chest},     {"Cloak", true, false, true, EquipSlot::Back},
      {"Belt", true, false, false, EquipSlot::Waist},     {"Gloves", true, false, true, EquipSlot::Arms},
      {"Boots", true, false, true, EquipSlot::Foots},     {"Ring", true, false, false, EquipSlot::Finger0},
      {"Arrow", false, false, false, EquipSlot::Head},    {"Potion", false, false, false, EquipSlot::Head},
  };
  for (const auto& c : cases) {
    // One row is given each type in turn, which tests the type names without needing a fixture
    // item for each of them.
    Row(kBone).Type = c.type;
    EXPECT_EQ(im->IsGear(kBone), c.gear) << c.type;
    EXPECT_EQ(im->IsWeapon(kBone), c.weapon) << c.type;
    EXPECT_EQ(im->IsArmor(kBone), c.armour) << c.type;
    EXPECT_EQ(im->GetEquipSlot(kBone), c.slot) << c.type;
  }
  EXPECT_FALSE(im->IsGear(999));
}

TEST_F(Items, WhoMayWearWhatAndWhichButtonShows) {
  struct Case {
    const char* equipable;
    bool sword, bow, magic;
  };
  // An empty field lets everybody wear the piece, just like "All". A word that fits none of the
  // styles lets nobody wear it.
  const std::vector<Case> cases = {
      {"All", true, true, true},   {"", true, true, true},        {"Sword", true, false, false},
      {"Bow", false, true, false}, {"Magic", false, false, true}, {"Axe", false, false, false},
  };
  for (const auto& c : cases) {
    Row(kSword).Equipable = c.equipable;
    EXPECT_EQ(im->IsAvilableEquip(AttackType::Sword, kSword), c.sword) << c.equipable;
    EXPECT_EQ(im->IsAvilableEquip(AttackType::Bow, kSword), c.bow) << c.equipable;
    EXPECT_EQ(im->IsAvilableEquip(AttackType::Magic, kSword), c.magic) << c.equipable;
  }
  EXPECT_FALSE(im->IsAvilableEquip(AttackType::Sword, 999));

  // A worn piece can always come off, also after a shape change made it unusable.
  Row(kSword).Equipable = "Sword";
  // The worn check comes before the style check. In the other order a hero who changed shape could
  // never take off what has become unusable.
  EXPECT_EQ(im->GearButtonType(AttackType::Bow, Entry(kSword, 1, kRight)), ItemButtonType::Unequip);
  EXPECT_EQ(im->GearButtonType(AttackType::Bow, Entry(kSword)), ItemButtonType::None);
  EXPECT_EQ(im->GearButtonType(AttackType::Sword, Entry(kSword)), ItemButtonType::Equip);
  EXPECT_EQ(im->GearButtonType(AttackType::Sword, Entry(kPotion, 3)), ItemButtonType::None);
}

TEST_F(Items, IconsComeFromTheItemIconFolder) {
  Row(kSword).Icon = "NoSuchIcon";
  // A row whose picture doesn't exist and an id without a row give the same null, so a caller that
  // draws the icon has to handle it.
  EXPECT_EQ(im->GetItemIcon(kSword), nullptr);
  EXPECT_EQ(im->GetItemIcon(999), nullptr);
}

// ---- use and loot ----

TEST_F(Items, TierDrawsMatchTheRunningSum) {
  ItemBoxEntity box;
  // The weights add up to 1000, with running sums of 600, 850, 950, 990 and 1000. A tier is chosen
  // when the draw is below its sum: 599 is still Normal and 600 is Uncommon.
  box.Normal = 600, box.Uncommon = 250, box.Rare = 100, box.Epic = 40, box.Legendary = 10;
  const std::vector<std::pair<int, const char*>> draws = {
      {0, "Normal"}, {599, "Normal"}, {600, "Uncommon"}, {849, "Uncommon"},  {850, "Rare"},
      {949, "Rare"}, {950, "Epic"},   {989, "Epic"},     {990, "Legendary"}, {999, "Legendary"}};
  for (const auto& [r, tier] : draws) {
    tw.random().PushInt(r);
    EXPECT_EQ(im->DetermineItemTierByProbability(box), tier) << r;
  }
  EXPECT_TRUE(Logged(engine::LogLevel::Warning).empty());

  box.Rare = 0;  // the weights add up to 900
  // Without Rare the sums are 600, 850, 850, 890 and 900. A draw of 899 is the last one that finds
  // a tier; 900 passes every sum and falls back to Normal with a warning.
  tw.random().PushInt(899);
  EXPECT_EQ(im->DetermineItemTierByProbability(box), "Legendary");
  tw.random().PushInt(900);
  EXPECT_EQ(im->DetermineItemTierByProbability(box), "Normal");
  EXPECT_EQ(Logged(engine::LogLevel::Warning),
            std::vector<std::string>{"No tier matched the probability. Defaulting to 'Normal'."});
}

TEST_F(Items, ABoxGrantsOneItemOfItsTypeAndTierAndIsUsedUp) {
  RecordWindows();
  bag() = {Entry(kBox), Entry(kBone, 2)};
  tw.random().PushInt(960);  // past 700 + 250: Rare, whose only potion is the large red one
  // The first pushed number decides the tier and the second the candidate within it, so they have
  // to be pushed in this order. Even a single candidate takes a draw.
  tw.random().PushInt(0);
  im->UseItemAsInventory(0);
  // The box is gone from the front of the bag, and the potion it gave comes after the bones.
  EXPECT_EQ(Ids(bag()), (std::vector<int>{kBone, kLargeRed}));
  EXPECT_EQ(windows, std::vector<std::string>{"reward 30 x1 +0"});

  // Normal holds three potions in table order; the candidate draw picks the third.
  bag() = {Entry(kBox)};
  tw.random().PushInt(0);
  tw.random().PushInt(2);
  // Here the argument is an item id, while UseItemAsInventory above takes a position in the bag.
  // Passing one for the other would use a different item.
  im->UseItemAsQuickSlot(kBox);
  EXPECT_EQ(Ids(bag()), std::vector<int>{kSmallRed});
}

TEST_F(Items, ABoxThatFindsNothingIsKept) {
  RecordWindows();
  bag() = {Entry(kBox)};
  // No fixture item is a helmet of the Normal tier, so the box finds no candidate. It must stay in
  // the bag, because using it up would take a unit and give nothing for it.
  db->ItemBoxes.Entities[0].Type = "Helmet";
  tw.random().PushInt(0);
  im->UseItemAsInventory(0);
  EXPECT_EQ(Ids(bag()), std::vector<int>{kBox});
  EXPECT_EQ(Logged(engine::LogLevel::Error),
            std::vector<std::string>{"No items found for type 'Helmet' and tier 'Normal'."});

  tw.ClearLogs();
  // The second way to fail: the box's own row is missing. That is noticed before any tier is
  // drawn, so no number needs to be pushed.
  db->ItemBoxes.Entities.clear();
  im->UseItemAsQuickSlot(kBox);
  EXPECT_EQ(Ids(bag()), std::vector<int>{kBox});
  EXPECT_EQ(Logged(engine::LogLevel::Error),
            std::vector<std::string>{"Box with ID 'NormalBox' not found in database."});
  EXPECT_TRUE(windows.empty());
}

TEST_F(Items, PackagesSkipGapsAndShowOneOrSeveralRewards) {
  RecordWindows();
  auto& starter = db->ItemPackages.Entities[0];
  struct Case {
    const char* name;
    int package;
    std::vector<int> ids, numbers;  // the bag after the use
    std::vector<std::string> windows;
  };
  // Empty slots between filled ones are skipped without ending the list. Several rewards share one
  // window, a single one gets the plain reward window, and a package with nothing in it is kept
  // with a warning.
  const std::vector<Case> cases = {
      {"gaps between filled slots",
       kGapPackage,
       {kPotion, kBone, kShield},
       {2, 5, 1},
       {"rewards 3 x2 +0 17 x5 +0 22 x1 +2"}},
      {"one item", kStarterPackage, {kPotion}, {3}, {"reward 3 x3 +0"}},
      {"nothing in it: kept", kEmptyPackage, {kEmptyPackage}, {1}, {}},
  };
  // A count of 0 makes a slot count as empty, which turns the starter package into the case with
  // one reward.
  starter.Item1Count = 0;  // the starter keeps only its potions
  for (const auto& c : cases) {
    bag() = {Entry(c.package)};
    windows.clear();
    im->UseItemAsInventory(0);
    EXPECT_EQ(Ids(bag()), c.ids) << c.name;
    EXPECT_EQ(Numbers(bag()), c.numbers) << c.name;
    EXPECT_EQ(windows, c.windows) << c.name;
  }
  EXPECT_EQ(Logged(engine::LogLevel::Warning),
            std::vector<std::string>{"Package 'EmptyPackage' holds no items; nothing used"});

  const auto list = im->GetItemListInPackage("GapPackage");
  ASSERT_EQ(list.size(), 3u);
  // The enchant comes from the package's slot, and the other fields have their defaults, so the
  // reward arrives unworn and whole.
  EXPECT_EQ(ToJson(list[2]),
            "{\"Id\":22,\"Number\":1,\"Enchant\":2,\"EquipSlot\":-1,\"BrokenLevel\":0,\"Rune\":-1,\"RuneUpgrade\":0}");
  EXPECT_TRUE(im->GetItemListInPackage("NoSuchPackage").empty());
}

TEST_F(Items, AWhetstoneMendsOnlyTheWeaponInTheRightHand) {
  // Three pieces are damaged, but one of them is worn in the right hand: it goes from 3 to 2. The
  // worn armour and the spare sword of the same id keep their damage, so the choice is made by
  // slot and not by item.
  bag() = {Entry(kArmor, 1, kChest, 2), Entry(kSword, 1, -1, 4), Entry(kSword, 1, kRight, 3), Entry(kWhetstone, 2)};
  im->UseItemAsQuickSlot(kWhetstone);
  EXPECT_EQ(bag()[0].BrokenLevel, 2);
  EXPECT_EQ(bag()[1].BrokenLevel, 4);
  EXPECT_EQ(bag()[2].BrokenLevel, 2);
  EXPECT_EQ(bag()[3].Number, 1);
  // Nothing to mend: used up all the same.
  bag()[2].BrokenLevel = 0;
  // The level is already 0 and must not become negative. The use still takes the last whetstone,
  // so the stack disappears from the bag.
  im->UseItemAsQuickSlot(kWhetstone);
  EXPECT_EQ(bag()[2].BrokenLevel, 0);
  EXPECT_EQ(Ids(bag()), (std::vector<int>{kArmor, kSword, kSword}));
  // Nothing left: nothing happens.
  bag()[2].BrokenLevel = 5;
  im->UseItemAsQuickSlot(kWhetstone);
  EXPECT_EQ(bag()[2].BrokenLevel, 5);
}

TEST_F(Items, AnItemWhoseRowKeepsItIsNeverUsedUp) {
  Row(kWhetstone).Delete = false;
  bag() = {Entry(kSword, 1, kRight, 3), Entry(kWhetstone, 1)};
  // Two uses bring the sword from 3 to 1 while the single whetstone stays. The effect and the
  // using up are separate: the row's Delete flag governs the second.
  im->UseItemAsInventory(1);
  im->UseItemAsQuickSlot(kWhetstone);
  EXPECT_EQ(bag()[0].BrokenLevel, 1);
  EXPECT_EQ(Numbers(bag()), (std::vector<int>{1, 1}));
  // An item without an effect: nothing happens, nothing is used up.
  bag() = {Entry(kKey)};
  im->UseItemAsInventory(0);
  EXPECT_EQ(Ids(bag()), std::vector<int>{kKey});
}

TEST_F(Items, BooksGrantTheirCollectionEntryOrNothing) {
  RecordWindows();
  tw.world().CreateGameObject("GameManager")->AddComponent<GameManager>();
  // The first book is used by position and the second by item id, so both ways into the same
  // effect are covered.
  bag() = {Entry(kBearBook), Entry(kWolfBook)};
  im->UseItemAsInventory(0);
  im->UseItemAsQuickSlot(kWolfBook);
  EXPECT_TRUE(bag().empty());
  ASSERT_EQ(db->userData.shapeChangeData.size(), 1u);
  // The stored Id is that of the collection row the book leads to, not the book's own item id.
  EXPECT_EQ(db->userData.shapeChangeData[0].Id, 1);
  ASSERT_EQ(db->userData.friendData.size(), 1u);
  EXPECT_EQ(db->userData.friendData[0].Id, 1);
  EXPECT_EQ(windows, (std::vector<std::string>{"GetShapeChange", "GetFriend"}));

  // A book whose collection row is missing grants and uses up nothing.
  db->Friends.Entities.clear();
  // The collection row is looked up before anything is taken: the book stays, the friend list
  // keeps its one record and the error names the book.
  bag() = {Entry(kWolfBook)};
  tw.ClearLogs();
  im->UseItemAsInventory(0);
  EXPECT_EQ(Ids(bag()), std::vector<int>{kWolfBook});
  EXPECT_EQ(db->userData.friendData.size(), 1u);
  EXPECT_EQ(Logged(engine::LogLevel::Error),
            std::vector<std::string>{"Book WolfBook grants no Friends row; nothing used"});
}

TEST_F(Items, AUseWhoseManagerIsAbsentUsesNothing) {
  // No scene, no hero, no buff bar here: each of these keeps its unit.
  for (int id : {kSmallRed, kReturningStone, kFriendScroll, kShapeScroll, kAntidote}) {
    // Each item is the only unit in the bag, so using it up without an effect would show as an
    // empty bag. All these uses together must leave the save count at 0.
    bag() = {Entry(id, 1)};
    im->UseItemAsQuickSlot(id);
    EXPECT_EQ(Ids(bag()), std::vector<int>{id}) << id;
  }
  bag().clear();
  im->UseItemAsQuickSlot(kPotion);  // none in the bag
  im->UseItemAsInventory(0);        // no such position
  EXPECT_TRUE(bag().empty());
  EXPECT_EQ(Saves(), 0);
}

TEST_F(Items, AUseThatWentThroughCountsForTheQuestsAndARefusedOneDoesNot) {
  QuestEntity useWhetstone, useAntidote;
  useWhetstone.Id = 901, useWhetstone.StringId = "Sharpen", useWhetstone.MissionType = "UseItem";
  useWhetstone.MissionTarget = "Whetstone";
  // The second quest is a copy that differs in its ids and its target, so a different outcome can
  // come only from the item used.
  useAntidote = useWhetstone;
  useAntidote.Id = 902, useAntidote.StringId = "Cure", useAntidote.MissionTarget = "Antidote";
  db->Quests.Entities = {useWhetstone, useAntidote};
  db->userData.questData = {{901, 1, 0}, {902, 1, 0}};
  // The quest service is started after the rows and the player's quest records are in place, since
  // those are what it has to follow.
  QuestManager::Instance()->InitQuest();
  bag() = {Entry(kWhetstone, 1), Entry(kAntidote, 1)};
  im->UseItemAsQuickSlot(kWhetstone);  // nothing to mend: still a use
  im->UseItemAsQuickSlot(kAntidote);   // no buffs here: refused
  // One use completes the first quest, which goes from state 1 to 2. The refused antidote leaves
  // its quest at 1 and stays in the bag: the report to the quests depends on the use having
  // succeeded.
  EXPECT_EQ(db->userData.questData[0].State, 2);
  EXPECT_EQ(db->userData.questData[1].State, 1);
  EXPECT_EQ(Ids(bag()), std::vector<int>{kAntidote});
}

// ---- with the hero on the map ----

// Every draw's range is kept; the value is the next pushed one, else the low end.
class RecordingRandom : public engine::RandomSource {
 public:
  // Whole and fractional draws share this list in the order they were made, so a test can check
  // both the bounds and how many draws took place.
  std::vector<std::string> ranges;
  std::deque<int> ints;
  std::deque<float> floats;
  int Range(int a, int b) override {
    ranges.push_back(fmt::format("{}..{}", a, b));
    return Next(ints, a);
  }
  float Range(float a, float b) override {
    ranges.push_back(fmt::format("{}..{}", a, b));
    return Next(floats, a);
  }

 private:
  template <class T>
  static T Next(std::deque<T>& queue, T fallback) {
    if (queue.empty()) return fallback;
    T v = queue.front();
    queue.pop_front();
    return v;
  }
};

// The same fixture with a scene whose player is set, for effects that look the hero up through the
// scene. The hero starts at 10 of 100 health and 0 of 30 mana, which leaves room for every restore
// to show in full.
class ItemsInPlay : public Items {
 protected:
  void SetUp() override {
    Items::SetUp();
    auto recording = std::make_unique<RecordingRandom>();
    // The plain pointer has to be kept before the move below hands the generator to the world,
    // which owns it from then on.
    draws = recording.get();
    tw.world().SetRandom(std::move(recording));  // tw.random() is not used below
    scene = tw.world().CreateGameObject("MainScene")->AddComponent<MainScene>();
    hero = tw.world().CreateGameObject("Player")->AddComponent<Player>();
    scene->player = hero;
    hero->startHealth = 100;
    hero->startMana = 30;
    hero->health(10);
    hero->mana(0);
    hero->carableWeight = 50;
  }

  RecordingRandom* draws = nullptr;
  MainScene* scene = nullptr;
  Player* hero = nullptr;
};

TEST_F(ItemsInPlay, TheBagTakesGrantsOnlyBelowTheCarryingCapacity) {
  // The bag must weigh less than the capacity, so exactly 50 is refused. Emptying the second stack
  // gives 99 x 0.5 = 49.5, and grants are accepted again.
  bag() = {Entry(kPotion, 99), Entry(kPotion, 1)};  // 100 x 0.5: exactly the capacity
  EXPECT_FALSE(im->ItemWeightAvailable(ItemInvenType::Inventory));
  EXPECT_FALSE(im->ItemAcquisitionAvailable(ItemInvenType::Inventory));
  bag()[1].Number = 0;
  EXPECT_TRUE(im->ItemAcquisitionAvailable(ItemInvenType::Inventory));
  bag() = {Entry(kBone, 99), Entry(kBone, 99), Entry(kBone, 99), Entry(kBone, 99), Entry(kBone, 99), Entry(kBone, 5)};
  EXPECT_FALSE(im->ItemWeightAvailable(ItemInvenType::Inventory));  // 500 x 0.1
  // Even an empty bag is refused once the scene has no hero, because there is no capacity to
  // compare with.
  scene->player.reset();
  bag().clear();
  EXPECT_FALSE(im->ItemWeightAvailable(ItemInvenType::Inventory));  // no hero, no capacity
}

TEST_F(ItemsInPlay, PotionsRestoreADrawThatExcludesItsUpperBound) {
  struct Case {
    int id;
    bool health;
    const char* range;
  };
  // The expected bounds show what is asked of the generator. Its whole-number draw leaves the
  // upper bound out, so "10..30" restores at most 29.
  const std::vector<Case> cases = {{kSmallRed, true, "10..30"},
                                   {kSmallRed + 1, true, "20..45"},
                                   {kLargeRed, true, "35..60"},
                                   {10 /* SmallManaPotion */, false, "5..15"}};
  for (const auto& c : cases) {
    hero->health(10);
    hero->mana(0);
    bag() = {Entry(c.id, 2)};
    draws->ranges.clear();
    // 7 lies below every range in the table, but the recorder passes it on as it is. Health then
    // goes from 10 to 17 or mana from 0 to 7, which can't be confused with a bound.
    draws->ints = {7};
    im->UseItemAsQuickSlot(c.id);
    EXPECT_EQ(draws->ranges, std::vector<std::string>{c.range}) << c.id;
    EXPECT_EQ(hero->health(), c.health ? 17 : 10) << c.id;
    EXPECT_EQ(hero->mana(), c.health ? 0 : 7) << c.id;
    EXPECT_EQ(Numbers(bag()), std::vector<int>{1}) << c.id;
  }
}

TEST_F(ItemsInPlay, AnAntidoteEndsOnlyTheFirstPoison) {
  auto* buffs = hero->gameObject()->AddComponent<PlayerBuff>();
  // Puts a buff of the given type at the end of the hero's list. The order of these calls decides
  // which poison counts as the first.
  auto buff = [&](const char* type) {
    auto* b = tw.world().CreateGameObject(type)->AddComponent<BaseBuff>();
    b->type = type;
    buffs->onBuff.push_back(b);
    return b;
  };
  BaseBuff* haste = buff("Haste");
  BaseBuff* first = buff("Poison");
  BaseBuff* second = buff("Poison");
  bag() = {Entry(kAntidote, 2)};
  im->UseItemAsQuickSlot(kAntidote);
  // One antidote ends one poison: the search passes over the haste, stops at the first match and
  // leaves the second poison running.
  EXPECT_FALSE(haste->ended());
  EXPECT_TRUE(first->ended());
  EXPECT_FALSE(second->ended());
  // Without poison it is used up all the same.
  buffs->onBuff = {haste};
  im->UseItemAsQuickSlot(kAntidote);
  EXPECT_FALSE(haste->ended());
  EXPECT_TRUE(bag().empty());
}

TEST_F(ItemsInPlay, ScrollsStartTheirBuffWhenTheBuffBarIsThere) {
  RegisterBuffTemplates(tw.world());
  bag() = {Entry(kFriendScroll, 1), Entry(kShapeScroll, 1), Entry(kReturningStone, 1)};
  auto* buffs = hero->gameObject()->AddComponent<PlayerBuff>();
  im->UseItemAsQuickSlot(kFriendScroll);
  // The hero can carry buffs by now, but without the buff bar the scroll does nothing and is kept.
  // The same call succeeds once the bar has been added.
  EXPECT_EQ(Ids(bag()), (std::vector<int>{kFriendScroll, kShapeScroll, kReturningStone}));  // no bar: kept
  tw.world().CreateGameObject("BuffBar")->AddComponent<BuffManager>();
  im->UseItemAsQuickSlot(kFriendScroll);
  im->UseItemAsQuickSlot(kShapeScroll);
  EXPECT_EQ(Ids(bag()), std::vector<int>{kReturningStone});
  std::vector<std::string> started;
  // Places in the list may be empty, so each is checked before it is read. The text joins id, type
  // and duration, which shows that the values come from the buff's row.
  for (const auto& buff : buffs->onBuff)
    if (buff) started.push_back(fmt::format("{} {} {}", buff->id, buff->type, buff->duration));
  EXPECT_EQ(started, (std::vector<std::string>{"2 Friend 300", "8 ShapeChange 60"}));
  // A buff row that is missing starts nothing and uses nothing up.
  db->MagicBuffs.Entities.clear();
  // With the rows cleared the bar is still there, so this failure can only be the missing row. It
  // is logged and the scroll stays.
  bag() = {Entry(kShapeScroll, 1)};
  tw.ClearLogs();
  im->UseItemAsQuickSlot(kShapeScroll);
  EXPECT_EQ(Ids(bag()), std::vector<int>{kShapeScroll});
  EXPECT_EQ(Logged(engine::LogLevel::Error), std::vector<std::string>{"No MagicBuffs row ShapeChange; nothing used"});
}

TEST_F(ItemsInPlay, AMagicBookTeachesItsMagic) {
  RecordWindows();
  bag() = {Entry(kMagicBook)};
  im->UseItemAsInventory(0);
  EXPECT_TRUE(bag().empty());
  ASSERT_EQ(db->userData.magicData.size(), 1u);
  // The stored Id belongs to the magic and not to the book, whose item id is 14.
  EXPECT_EQ(db->userData.magicData[0].Id, 1);
  EXPECT_EQ(windows, std::vector<std::string>{"GetMagic"});
}

TEST_F(ItemsInPlay, RuneWordsRestoreOnSomeHits) {
  RuneWordEntity absorb;
  absorb.Id = 5, absorb.RuneWordEffectType = "HPAbsorb", absorb.RuneWordEffectValue = 3;
  absorb.RuneWordEffectUpgradeValue = 2;
  RuneWordEntity mana = absorb;
  mana.Id = 6, mana.RuneWordEffectType = "MPAbsorb";
  RuneWordEntity nothing = absorb;
  nothing.Id = 7, nothing.RuneWordEffectType = "Str";
  db->RuneWords.Entities = {absorb, mana, nothing};
  struct Case {
    const char* name;
    int rune, upgrade;
    float chance;
    std::vector<std::string> ranges;
    int health, mana;
  };
  // A draw below 0.2 succeeds without upgrades and below 0.3 with one. The amount's upper bound is
  // the base value plus the upgrade value for each upgrade: 3 + 2 = 5, or 3 without. The draw
  // starts at 0 and 1 is added, so the top draw of 4 restores 5 and takes health from 10 to 15. A
  // missed chance makes no second draw, and a word with another effect makes none at all.
  const std::vector<Case> cases = {
      {"health, chance just met", 5, 1, 0.29f, {"0..1", "0..5"}, 15, 0},
      {"health, chance missed", 5, 1, 0.3f, {"0..1"}, 10, 0},
      {"mana, chance just met", 6, 0, 0.19f, {"0..1", "0..3"}, 10, 3},
      {"mana, chance missed", 6, 0, 0.2f, {"0..1"}, 10, 0},
      {"another effect", 7, 0, 0.f, {}, 10, 0},
      {"no rune", -1, 0, 0.f, {}, 10, 0},
  };
  for (const auto& c : cases) {
    hero->health(10);
    hero->mana(0);
    draws->ranges.clear();
    draws->floats = {c.chance};
    draws->ints = {4};  // the top of the amount draw
    if (c.rune == 6) draws->ints = {2};
    im->RuneWordEffect(hero, c.rune, c.upgrade);
    EXPECT_EQ(draws->ranges, c.ranges) << c.name;
    EXPECT_EQ(hero->health(), c.health) << c.name;
    EXPECT_EQ(hero->mana(), c.mana) << c.name;
  }
  // A sum of 0 restores 1.
  db->RuneWords.Entities[0].RuneWordEffectValue = 0;
  hero->health(10);
  draws->floats = {0.f};
  draws->ints.clear();
  // With value and upgrade both 0 the amount draw gives 0, and the added 1 still restores one
  // point: 10 becomes 11.
  im->RuneWordEffect(hero, 5, 0);
  EXPECT_EQ(hero->health(), 11);
  EXPECT_TRUE(Logged(engine::LogLevel::Error).empty());
  im->RuneWordEffect(hero, 77, 0);
  im->RuneWordEffect(hero, 77, 0);
  // Two hits with the unknown rune leave one line in the log, since this runs on hits and would
  // otherwise repeat endlessly.
  EXPECT_EQ(Logged(engine::LogLevel::Error), std::vector<std::string>{"Rune word 77 has no RuneWords row"});
}

TEST_F(ItemsInPlay, WeaponsWearOnOneDrawInTwentyUpToTen) {
  struct Case {
    const char* name;
    float draw;
    int before, after;
  };
  // The chance includes its limit: 0.05 wears the weapon and 0.0501 does not. Level 9 can still go
  // to 10, but at 10 even a draw of 0 changes nothing.
  const std::vector<Case> cases = {
      {"at the chance", 0.05f, 0, 1}, {"above it", 0.0501f, 0, 0}, {"at ten", 0.f, 10, 10}, {"nine", 0.f, 9, 10}};
  for (const auto& c : cases) {
    bag() = {Entry(kSword, 1, kRight, c.before)};
    db->userDataDirty = false;
    draws->floats = {c.draw};
    // The result says whether the weapon wore, and the dirty flag must agree with it. Wear is only
    // marked for the next flush, so a fight doesn't write the save on every hit.
    EXPECT_EQ(im->WeaponBreak(bag()[0].handle()), c.after != c.before) << c.name;
    EXPECT_EQ(bag()[0].BrokenLevel, c.after) << c.name;
    EXPECT_EQ(db->userDataDirty, c.after != c.before) << c.name;  // kept by the next flush
  }
  // A companion's weapon wears too; an unbreakable one and a gone one never do.
  FriendData pet;
  pet.friendInventoryData = {Entry(kGreatSword, 1, kRight)};
  db->userData.friendData = {pet};
  draws->floats = {0.f};
  // The handle is taken from the stored friend record. Putting the pet into the list copied it, so
  // the handle of the local pet's sword would name no saved entry.
  EXPECT_TRUE(im->WeaponBreak(db->userData.friendData[0].friendInventoryData[0].handle()));
  EXPECT_EQ(db->userData.friendData[0].friendInventoryData[0].BrokenLevel, 1);
  Row(kSword).Unbreakable = true;
  draws->floats = {0.f};
  // A draw of 0 would always wear a normal weapon, so the false here comes from the row's
  // Unbreakable flag. In the last check the handle belongs to a temporary entry that is in no
  // list.
  EXPECT_FALSE(im->WeaponBreak(bag()[0].handle()));
  EXPECT_FALSE(im->WeaponBreak(Entry(kSword).handle()));
}

TEST_F(ItemsInPlay, WornArmourLeavingTheBagTakesItsDefenceOffTheHero) {
  struct Case {
    const char* name;
    std::function<void()> remove;
  };
  // Each function runs later, after the loop has set the bag for its case, so position 1 is the
  // armour every time. The three ways out of the bag have to give the same result for the hero.
  const std::vector<Case> cases = {
      {"removed by position", [&] { im->RemoveItem(1, 1); }},
      {"removed by id", [&] { im->RemoveItemByItemId(kArmor, 1); }},
      {"moved to the warehouse",
       [&] {
         im->curItemData.Assign(ItemManager::InventoryHandles());
         im->invenToWarehouseItemList = {1};
         im->MoveItemFromInventoryToWarehouse();
       }},
  };
  for (const auto& c : cases) {
    ItemData armour = Entry(kArmor, 1, kChest);
    armour.Enchant = 2;
    bag() = {Entry(kPotion, 3), armour};
    warehouse().clear();
    // Recomputes the hero's values from what is worn, so the armour's defence of 2 + 2 is in
    // effect before it is taken away. The removal itself has to bring it to 0, as the test doesn't
    // recompute afterwards.
    hero->ResetMyStat();
    ASSERT_EQ(hero->defence, 4) << c.name;  // the row's 2 and the enchant's 2
    c.remove();
    EXPECT_EQ(Ids(bag()), std::vector<int>{kPotion}) << c.name;
    EXPECT_EQ(hero->defence, 0) << c.name;
  }
}

}  // namespace
