/*
 * Opens the bag panel over a small item table and checks what it draws and what its buttons do to
 * the saved bag. The fixture builds the item rows and six empty quick slots, a test fills the bag,
 * and Open creates the panel and runs one step so that its tiles exist. Tests then act through
 * taps at the shown objects or by calling the click methods directly, and compare the panel's
 * texts, the bag list, the popup on top and the saved file. The panel, the item service and the
 * popups share one bag, so several tests change it behind the panel's back and check that
 * selection and pending actions still fit.
 */
#include "items/inventory_ui.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/record_json.h"
#include "items/item_manager.h"
#include "progression/quest_manager.h"
#include "support/bag_world.h"
#include "ui/hud/ui_manager.h"
#include "ui/popup_manager.h"
#include "ui/popups/item_split_popup.h"
#include "ui/quick_slot_ui.h"
#include "world/actors/player.h"
#include "world/main_scene.h"

using engine::GameObject;
using testing_support::BagWorld;

namespace {

// Ids of the rows the fixture's constructor creates, not of a table loaded from disk. The
// constructor and the tests refer to the same row through these numbers, so each must stay
// distinct.
constexpr int kSword = 1, kRing = 2, kPotion = 3, kBook = 4, kHerb = 5, kBoulder = 6, kPebble = 7, kBox = 8,
              kBowOnly = 9, kQuestRock = 10, kHelmet = 11;
constexpr int kItem = static_cast<int>(QuickSlotType::Item), kMagic = static_cast<int>(QuickSlotType::Magic);
constexpr int kRightHand = static_cast<int>(EquipSlot::RightHand), kFinger0 = static_cast<int>(EquipSlot::Finger0);

// Each test gets its own instance, so changes to rows, quick slots or gold in one test don't reach
// the next.
class Bag : public ::testing::Test {
 protected:
  Bag() {
    w.Item(kSword, "SteelSword", "Sword").Delete = true;
    w.Item(kRing, "IronRing", "Ring").Delete = true;
    ItemEntity& potion = w.Stack(kPotion, "SmallRedPotion", "Potion");
    potion.RegistQuickSlot = true;
    ItemEntity& book = w.Stack(kBook, "MagicArrowBook", "MagicBook");
    book.RegistQuickSlot = true;
    w.Stack(kHerb, "RedHerb", "Material");
    // The two weights are chosen against a capacity of 100: the boulder alone gives exactly 80.0%,
    // boulder and pebble together 80.1%, one on each side of the point where the counter turns
    // red.
    w.Item(kBoulder, "IronOre", "Material").Weight = 80;
    w.Item(kPebble, "BoneShard", "Material").Weight = 0.1f;
    w.Stack(kBox, "CryptBoxEasy", "Box");
    // Bow-only gear gives the tests a piece that the hero of this fixture may not put on.
    w.Item(kBowOnly, "SteelBow", "Bow").Equipable = "Bow";
    w.Item(kQuestRock, "SlimeJelly", "QuestItem");
    w.Item(kHelmet, "IronHelmet", "Helmet").Delete = true;
    // An Id and Type of -1 mark a quick slot as empty. Tests write to slots 0, 2 and 4, so the
    // list needs its entries before any panel opens.
    w.db->localData.quickslotData.assign(6, QuickslotData{-1, -1, false});
  }

  // The panel as the HUD opens it, after its first run.
  InventoryUI* Open() {
    GameObject* go = engine::Instantiate(std::string(UIManager::kPanelFolder) + InventoryUI::kTemplateName,
                                         GameObject::Find("PanelHolder")->transform());
    // The tiles are made during this step, not on instantiation; without it tileCount is still 0
    // and a tap on a tile has no target.
    w.tw.Step();
    return go->GetComponent<InventoryUI>();
  }
  // Returns the last popup that is not already being destroyed, or null when there is none. A
  // closed window can remain a child of the holder until the world steps, so the pending ones have
  // to be skipped for a check that a popup has gone.
  GameObject* PopupTop() {
    GameObject* top = nullptr;
    for (auto* t : GameObject::Find("PopupHolder")->transform()->children())
      if (!t->gameObject()->destroyPending()) top = t->gameObject();
    return top;
  }
  void TapTile(InventoryUI* ui, int index) {
    // Scrolled so the tile is in view, as a player would.
    auto* scroll = ui->contents->GetComponentInParent<engine::ScrollRect>();
    // Two scroll positions are enough here: 1 is the top of the list and 0 the bottom. Low tiles
    // such as 0 to 2 are tapped at the top, the last ones, such as 34 or 44, at the bottom.
    scroll->SetVerticalNormalizedPosition(index < 14 ? 1 : 0);
    w.Tap(ui->tile(index));
  }
  std::vector<int> Numbers() {
    std::vector<int> out;
    for (const auto& e : w.bag()) out.push_back(e.Number);
    return out;
  }

  // Being a member, the world is complete before the constructor's body runs, which is why rows
  // can be added there.
  BagWorld w;
};

TEST_F(Bag, WeightAndCountCounters) {
  struct Case {
    const char* name;
    int capacity;
    std::vector<ItemData> bag;
    std::string text;
    bool red;
  };
  // The limit itself is still white: 80.0% passes and 80.1% is red. With a capacity of 0 there is
  // nothing to divide by, so an empty bag must read 0.0% and any load 100.0%.
  const Case cases[] = {
      {"exactly 80 %", 100, {ItemData{kBoulder, 1}}, "80.0%", false},
      {"80.1 %", 100, {ItemData{kBoulder, 1}, ItemData{kPebble, 1}}, "80.1%", true},
      {"nothing carried, no capacity", 0, {}, "0.0%", false},
      {"something carried, no capacity", 0, {ItemData{kPebble, 1}}, "100.0%", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    w.player->carableWeight = c.capacity;
    w.Bag(c.bag);
    InventoryUI* ui = Open();
    EXPECT_EQ(ui->weight->text, c.text);
    // Only the green channel is compared: it is 1 for the normal colour and 0 for red.
    EXPECT_EQ(ui->weight->color.g, c.red ? 0.0f : 1.0f);
    // The panel is destroyed and the step taken before the next case, so every case reads a panel
    // opened with its own capacity and bag.
    engine::Destroy(ui->gameObject());
    w.tw.Step();
  }
  // Fixture pack: 30 entries.
  w.Bag(std::vector<ItemData>(29, ItemData{kHerb, 1}));
  InventoryUI* ui = Open();
  EXPECT_EQ(ui->count->text, "29/30");
  EXPECT_EQ(ui->count->color.g, 1.0f);
  // A push straight into the list tells the panel nothing, hence the explicit UpdateUI. Unlike the
  // weight, the count turns red on reaching its limit: 29/30 is white, 30/30 red.
  w.bag().push_back(ItemData{kHerb, 1});
  ui->UpdateUI();
  EXPECT_EQ(ui->count->text, "30/30");
  EXPECT_EQ(ui->count->color.g, 0.0f);
}

TEST_F(Bag, TheFirstActivationDrawsCountersBeforeAnyTileExists) {
  w.Bag({ItemData{kHerb, 3}});
  GameObject* go = engine::Instantiate(std::string(UIManager::kPanelFolder) + InventoryUI::kTemplateName,
                                       GameObject::Find("PanelHolder")->transform());
  auto* ui = go->GetComponent<InventoryUI>();
  // No step has run yet, so this is the state right after instantiation: the count is already
  // drawn while there are no tiles. Drawing the counters must therefore not depend on a tile being
  // there.
  EXPECT_EQ(ui->tileCount(), 0);
  EXPECT_EQ(ui->count->text, "1/30");
  w.tw.Step();
  EXPECT_EQ(ui->tileCount(), 30);
  EXPECT_EQ(ui->tile(0)->numberText->text, "3");
}

TEST_F(Bag, CharacterSheet) {
  w.player->level = 2;
  w.db->ExpTables.Entities = {ExpTableEntity{2, 10000}};
  w.db->userData.Exp = 4250;
  w.player->meleeExtraDamage = 0, w.player->meleeAttack = 6;
  // The fields after the count are enchant 3, the right hand and broken level 5. With an attack of
  // 6 and no extra damage, the expected top is 6 + 3 - 5 = 4; the low end, 1 + 3 - 5 = -1, is
  // shown as 1.
  w.Bag({ItemData{kSword, 1, 3, kRightHand, 5, -1, 0}});
  InventoryUI* ui = Open();
  EXPECT_EQ(ui->expText->text, "42.50%");
  EXPECT_FLOAT_EQ(ui->expBar->maxValue(), 10000);
  EXPECT_FLOAT_EQ(ui->expBar->value(), 4250);
  EXPECT_EQ(ui->attackValue->text, "1~4");
  EXPECT_EQ(ui->levelText->text, "2");
  EXPECT_TRUE(ui->equipSlots[kRightHand]->gameObject()->activeSelf());
  EXPECT_FALSE(ui->equipSlots[kFinger0]->gameObject()->activeSelf());

  // No weapon: the extra damage alone. No table row, or nothing to gain: a full bar.
  w.player->meleeExtraDamage = 3;
  w.bag().clear();
  // The value -1 stands for a table without a row for the hero's level, 0 for a row that asks for
  // no experience. Neither may end in a division by zero; both show a full bar at 100.00%. The
  // attack is 3~3 although meleeAttack is still 6, because no weapon is worn.
  for (int maxExp : {-1, 0}) {
    SCOPED_TRACE(maxExp);
    w.db->ExpTables.Entities.clear();
    if (maxExp == 0) w.db->ExpTables.Entities = {ExpTableEntity{2, 0}};
    ui->UpdateUI();
    EXPECT_EQ(ui->attackValue->text, "3~3");
    EXPECT_EQ(ui->expText->text, "100.00%");
    EXPECT_FLOAT_EQ(ui->expBar->normalizedValue(), 1);
  }
}

TEST_F(Bag, WornRingTappedOnTheEtcTabSwitchesToAll) {
  w.Bag({ItemData{kHerb, 2}, ItemData{kPotion, 4}, ItemData{kRing, 1, 0, kFinger0, 0, -1, 0}});
  InventoryUI* ui = Open();
  w.Tap(ui->tabIcon[2].get());
  ASSERT_EQ(ui->selectTab, 2);
  // The Etc tab lists the herb and the potion but not the ring. A tap on the worn ring can't
  // select it in that list, so the panel has to go back to tab 0, where the ring is at position 2.
  EXPECT_EQ(ItemManager::Instance()->curItemData.size(), 2);
  w.Tap(ui->equipSlots[kFinger0].get());
  EXPECT_EQ(ui->selectTab, 0);
  EXPECT_EQ(ui->selectItem, 2);
  EXPECT_TRUE(ui->itemInfo->activeSelf());
  EXPECT_TRUE(ui->tile(2)->focus->activeSelf());
}

TEST_F(Bag, NewExtensionTilesCanBeTapped) {
  w.db->userData.Gold = 1000;  // fixture pack: one extension costs 1000 gold and adds 5
  InventoryUI* ui = Open();
  ASSERT_EQ(ui->tileCount(), 30);
  w.Tap(ui->gameObject(), "Window/Bag/ExtendButton");
  GameObject* offer = PopupTop();
  ASSERT_NE(offer, nullptr);
  w.Tap(offer, "Window/UseGold");
  w.tw.Step();
  // One purchase takes the bag from 30 to 35 entries and spends the whole 1000 gold. The open
  // panel has to add the five tiles itself.
  EXPECT_EQ(ui->tileCount(), 35);
  EXPECT_EQ(w.db->userData.Gold, 0);
  EXPECT_EQ(ui->count->text, "0/35");
  EXPECT_TRUE(w.tw.Logged("use gold callback"));
  ASSERT_NE(PopupTop(), nullptr);  // the message that the bag grew
  // The message is closed first so that the next tap is meant for the tile and not for the window
  // in front. Tile 34 is the last of the new ones: it takes the focus, but being empty it opens no
  // detail.
  engine::Destroy(PopupTop());
  w.tw.Step();
  TapTile(ui, 34);
  EXPECT_EQ(ui->selectItem, 34);
  EXPECT_TRUE(ui->tile(34)->focus->activeSelf());
  EXPECT_FALSE(ui->itemInfo->activeSelf());  // an empty tile
}

TEST_F(Bag, ExtensionAtItsLimitIsRefused) {
  w.db->userData.inventoryExtendData = {InventoryExtendData{0, 4}};  // fixture pack: at most 4
  InventoryUI* ui = Open();
  ui->ClickExtendInventory();
  ASSERT_NE(PopupTop(), nullptr);
  EXPECT_NE(PopupTop()->name.find("NotificationPopup"), std::string::npos);
}

TEST_F(Bag, EntriesPastTheCapacityAllGetTiles) {
  w.db->userData.inventoryExtendData = {InventoryExtendData{0, 2}};  // 40 entries
  std::vector<ItemData> bag(44, ItemData{kHerb, 1});
  bag.push_back(ItemData{kPotion, 9});
  w.Bag(bag);
  InventoryUI* ui = Open();
  // Two extensions give 30 + 2 x 5 = 40 places, yet the bag holds 45 entries. The tile count
  // follows the larger number, since an entry without a tile could be neither seen nor used. The
  // last entry alone has 9 units, which proves that tile 44 shows the right one.
  EXPECT_EQ(ui->tileCount(), 45);
  TapTile(ui, 44);
  EXPECT_EQ(ui->selectItem, 44);
  ASSERT_TRUE(ui->itemInfo->activeSelf());
  EXPECT_EQ(ui->selectItemSlot->numberText->text, "9");
  // Drops that arrive while the panel is open get tiles too.
  w.bag().push_back(ItemData{kPotion, 2});
  ui->UpdateUI();
  EXPECT_EQ(ui->tileCount(), 46);
}

TEST_F(Bag, ActionButtonChoice) {
  w.Item(kHelmet, "IronHelmet", "Helmet").Equipable = "Bow";
  QuickslotData registered{kItem, kPotion, false};
  struct Case {
    const char* name;
    ItemData entry;
    bool potionRegistered;
    ItemButtonType want;
  };
  // Worn gear offers Unequip before the hero's attack style is asked, so a worn helmet for bows
  // can still come off, while an unworn bow gets no button. For quick-slot items the button
  // depends on whether some slot holds them already.
  const Case cases[] = {
      {"gear the hero may wear", ItemData{kSword, 1}, false, ItemButtonType::Equip},
      {"worn gear", ItemData{kSword, 1, 0, kRightHand, 0, -1, 0}, false, ItemButtonType::Unequip},
      {"gear for another style", ItemData{kBowOnly, 1}, false, ItemButtonType::None},
      {"worn gear for another style", ItemData{kHelmet, 1, 0, 0, 0, -1, 0}, false, ItemButtonType::Unequip},
      {"quick-slot item", ItemData{kPotion, 3}, false, ItemButtonType::Regist},
      {"registered quick-slot item", ItemData{kPotion, 3}, true, ItemButtonType::Unregist},
      {"a book that goes on a quick slot", ItemData{kBook, 1}, false, ItemButtonType::Regist},
      {"a box", ItemData{kBox, 1}, false, ItemButtonType::Use},
      {"material", ItemData{kHerb, 1}, false, ItemButtonType::None},
  };
  InventoryUI* ui = Open();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    *QuickSlotEntry(4) = c.potionRegistered ? registered : QuickslotData{-1, -1, false};
    // The method judges the entry it is given, so the bag can stay empty and nothing has to be
    // selected. The registration sits in slot 4 to show that slots beyond the first are searched
    // as well.
    EXPECT_EQ(ui->GetItemButtonType(c.entry), c.want);
  }
}

TEST_F(Bag, DetailShowsOneActionRemovalOnlyForDeleteAndSplitForStacks) {
  w.Bag({ItemData{kPotion, 5}, ItemData{kQuestRock, 1}, ItemData{kPotion, 1}});
  InventoryUI* ui = Open();
  // Collects the names of every visible action button, so comparing with a list of one also proves
  // that no second action is shown.
  auto shownButtons = [&] {
    std::vector<std::string> out;
    for (auto& b : ui->itemButtons)
      if (b->activeSelf()) out.push_back(b->name);
    return out;
  };
  TapTile(ui, 0);
  EXPECT_EQ(shownButtons(), std::vector<std::string>{"RegistButton"});
  EXPECT_TRUE(ui->itemRemoveButton->activeSelf());
  EXPECT_TRUE(ui->itemSpliteButton->activeSelf());
  TapTile(ui, 1);
  EXPECT_TRUE(shownButtons().empty());
  EXPECT_FALSE(ui->itemRemoveButton->activeSelf());
  // The same item with a single unit: nothing can be split off, so the split button goes although
  // the row is the same as for tile 0.
  TapTile(ui, 2);
  EXPECT_FALSE(ui->itemSpliteButton->activeSelf());
}

TEST_F(Bag, RegistrationMovesTheItemAndReplacesAMagic) {
  w.Bag({ItemData{kPotion, 5}});
  *QuickSlotEntry(0) = QuickslotData{kItem, kPotion, true};
  *QuickSlotEntry(2) = QuickslotData{kMagic, 3, false};
  InventoryUI* ui = Open();
  TapTile(ui, 0);
  EXPECT_TRUE(ui->quickSlot->activeSelf());  // registered already
  // The potion starts in slot 0 and slot 2 holds a magic. Tapping slot 2 must empty slot 0,
  // overwrite the magic and store the potion with its third field false, although it was true in
  // slot 0. An item is thus never on two slots after a move.
  w.Tap(ui->quickSlotItems()[2].get());
  const QuickslotData empty{-1, -1, false}, moved{kItem, kPotion, false};
  EXPECT_EQ(ToJson(*QuickSlotEntry(0)), ToJson(empty));
  EXPECT_EQ(ToJson(*QuickSlotEntry(2)), ToJson(moved));
  EXPECT_TRUE(w.tw.Logged("퀵슬롯 등록 : 2"));
  EXPECT_NE(w.SavedLocalData().find(ToJson(moved)), std::string::npos);
  EXPECT_TRUE(ui->quickSlot->activeSelf());

  // Unregistering empties it again and hides the strip.
  ui->ClickUnregist();
  EXPECT_EQ(ToJson(*QuickSlotEntry(2)), ToJson(empty));
  EXPECT_FALSE(ui->quickSlot->activeSelf());
  EXPECT_TRUE(ui->itemButtons[static_cast<int>(ItemButtonType::Regist)]->activeSelf());
}

TEST_F(Bag, RegistShowsTheStripAndCancelHidesIt) {
  w.Bag({ItemData{kPotion, 5}});
  InventoryUI* ui = Open();
  TapTile(ui, 0);
  EXPECT_FALSE(ui->quickSlot->activeSelf());
  w.Tap(ui->itemButtons[static_cast<int>(ItemButtonType::Regist)].get());
  EXPECT_TRUE(ui->quickSlot->activeSelf());
  // While the strip is open the Register button's place is taken by Cancel, which closes the strip
  // without touching a slot.
  EXPECT_TRUE(ui->itemButtons[static_cast<int>(ItemButtonType::Cancel)]->activeSelf());
  w.Tap(ui->itemButtons[static_cast<int>(ItemButtonType::Cancel)].get());
  EXPECT_FALSE(ui->quickSlot->activeSelf());
  EXPECT_TRUE(ui->itemButtons[static_cast<int>(ItemButtonType::Regist)]->activeSelf());
}

TEST_F(Bag, SplitAddStopsBelowTheStackAndTheNewStackIsAppended) {
  w.Bag({ItemData{kPotion, 5}, ItemData{kHerb, 2}});
  InventoryUI* ui = Open();
  TapTile(ui, 0);
  w.Tap(ui->itemSpliteButton.get());
  GameObject* window = PopupTop();
  ASSERT_NE(window, nullptr);
  auto* split = window->GetComponent<ItemSplitPopup>();
  // Ten more would exceed the stack of 5, so the count stops at 4: at least one unit stays behind.
  // Two steps down give 2, which leaves 3 in the old stack and puts a stack of 2 after the herbs,
  // hence 3, 2, 2.
  w.Tap(window, "Window/Add10");
  EXPECT_EQ(split->splitCount(), 4);
  EXPECT_EQ(split->splitNumberText->text, "4");
  w.Tap(window, "Window/Subtract1");
  w.Tap(window, "Window/Subtract1");
  EXPECT_EQ(split->splitCount(), 2);
  w.Tap(window, "Window/SplitButton");
  w.tw.Step();
  EXPECT_EQ(Numbers(), (std::vector<int>{3, 2, 2}));
  EXPECT_EQ(w.bag()[2].Id, kPotion);
  EXPECT_EQ(PopupTop(), nullptr);
  EXPECT_NE(w.SavedUserData().find("{\"Id\":3,\"Number\":2,"), std::string::npos);
  EXPECT_EQ(ui->tile(2)->numberText->text, "2");
}

TEST_F(Bag, SplitLeavesTheCollectQuestsCountAsItWas) {
  QuestEntity quest;
  quest.Id = 50, quest.StringId = "PotionRun", quest.MissionType = "CollectItem", quest.MissionValue = 10;
  quest.MissionTarget = "SmallRedPotion";
  w.db->Quests.Entities = {quest};
  QuestDropEntity drop;
  drop.Quest = "PotionRun", drop.DropItem = "SmallRedPotion";
  w.db->QuestDrops.Entities = {drop};
  // The quest is running with 5 of 10 potions counted. A split creates no potions, so the value
  // must stay 5; a split that reported its new stack as collected would raise it by 2.
  w.db->userData.questData = {QuestData{50, 1, 5}};
  QuestManager::Instance()->InitQuest();
  w.Bag({ItemData{kPotion, 5}});
  InventoryUI* ui = Open();
  ui->ClickSlot(0);
  ui->ClickSpliteItem();
  auto* split = PopupTop()->GetComponent<ItemSplitPopup>();
  split->ClickAddCount(2);
  split->ClickSplit();
  EXPECT_EQ(Numbers(), (std::vector<int>{3, 2}));
  EXPECT_EQ(w.db->userData.questData[0].Value, 5);
  EXPECT_NE(w.SavedUserData().find("{\"Id\":50,\"State\":1,\"Value\":5}"), std::string::npos);
}

TEST_F(Bag, SplitOnTheEtcTabListsTheNewStackAtOnce) {
  w.Bag({ItemData{kSword, 1}, ItemData{kPotion, 5}});
  InventoryUI* ui = Open();
  ui->ClickTab(2);
  ui->ClickSlot(0);
  ui->ClickSpliteItem();
  auto* split = PopupTop()->GetComponent<ItemSplitPopup>();
  split->ClickAddCount(1);
  split->ClickSplit();
  // On this tab the potion is at position 0 while its bag index is 1, so the split has to
  // translate the selection. The new stack joins the shown list without a change of tab, and the
  // selection stays on the old one.
  EXPECT_EQ(ItemManager::Instance()->curItemData.size(), 2);
  EXPECT_EQ(ui->selectItem, 0);
  EXPECT_EQ(ui->tile(1)->numberText->text, "1");
}

TEST_F(Bag, SplitWithAFullBagIsRefused) {
  w.Bag(std::vector<ItemData>(30, ItemData{kPotion, 5}));
  InventoryUI* ui = Open();
  TapTile(ui, 0);
  ui->ClickSpliteItem();
  ASSERT_NE(PopupTop(), nullptr);
  // A popup does open, but it is not the split window: 30 stacks fill all 30 places, so there is
  // no room for another entry.
  EXPECT_EQ(PopupTop()->GetComponent<ItemSplitPopup>(), nullptr);
}

// Auto-use may take units while a window is up: the actions read the entry
// again and never touch another one or create units.
TEST_F(Bag, SplitAndRemoveAfterTheBagChangedHitTheRightEntry) {
  w.Bag({ItemData{kHerb, 7}, ItemData{kPotion, 3}, ItemData{kBox, 2}});
  InventoryUI* ui = Open();
  ui->ClickSlot(1);
  ui->ClickSpliteItem();
  auto* split = PopupTop()->GetComponent<ItemSplitPopup>();
  split->ClickAddCount(10);
  ASSERT_EQ(split->splitCount(), 2);
  // The window had allowed 2 out of 3 units, but only 1 is left now. The confirmation has to count
  // again and do nothing, otherwise it would take units that no longer exist. The window closes
  // all the same.
  ItemManager::Instance()->RemoveItemByItemId(kPotion, 2);  // the quick slot drank two
  split->ClickSplit();
  w.tw.Step();
  EXPECT_EQ(Numbers(), (std::vector<int>{7, 1, 2}));
  EXPECT_EQ(PopupTop(), nullptr);

  // The removal question names the box; the herbs ahead of it go first.
  ui->ClickSlot(2);
  ui->ClickRemoveItem();
  // With the herbs gone the box moves from bag index 2 to 1. The open question must still remove
  // the box, found by its identity; going by the old index would miss it.
  ItemManager::Instance()->RemoveItem(0, 7);
  w.Tap(PopupTop(), "Window/YesButton");
  w.tw.Step();
  ASSERT_EQ(w.bag().size(), 1u);
  EXPECT_EQ(w.bag()[0].Id, kPotion);
  EXPECT_TRUE(w.tw.LoggedContaining("지우려는 아이템 : 8"));
  EXPECT_EQ(ui->selectItem, -1);
  EXPECT_EQ(ui->tile(1)->itemImage->gameObject()->activeSelf(), false);
}

}  // namespace
