// The bag screens played through the shipped game by taps only: the HUD's
// menu opens the bag, a sword worn from the Gear tab changes the hero's
// attack, and a potion put on a quick slot is drunk by tapping the HUD's bar.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "data/database_manager.h"
#include "data/record_json.h"
#include "engine/ui/ui.h"
#include "items/inventory_ui.h"
#include "items/item_manager.h"
#include "platform/files.h"
#include "support/game_play.h"
#include "ui/quick_slot_ui.h"
#include "world/actors/player.h"
#include "world/main_scene.h"

using engine::GameObject;

namespace {

struct BagPlay : testing_support::GamePlay {
  Player* Hero() { return MainScene::instance()->player.get(); }
  static int Id(const char* stringId) {
    return FindByStringId(DatabaseManager::instance()->Items.Entities, stringId)->Id;
  }
  // The bag tile of the first shown entry holding the item.
  static GameObject* TileOf(InventoryUI* panel, int itemId) {
    const auto& shown = ItemManager::Instance()->curItemData;
    for (int i = 0; i < panel->tileCount(); ++i)
      if (const ItemData* e = shown.entry(i); e && e->Id == itemId) return panel->tile(i)->gameObject();
    return nullptr;
  }
  static std::string SavedLocalData() {
    return platform::Files::Current().ReadAllText(DatabaseManager::instance()->localDataFilePath).value_or("");
  }
};

TEST(PlayBag, TheHudsMenuOpensTheBagWhereASwordIsWornAndAPotionGoesOnTheBarAndIsDrunkByATap) {
  BagPlay p;
  ASSERT_NO_FATAL_FAILURE(p.EnterGame());
  const int sword = BagPlay::Id("SteelSword"), potion = BagPlay::Id("SmallRedPotion");
  ItemManager::Instance()->AddItem(sword, 1, 2, -1, 0, -1, 0, ItemInvenType::Inventory, false);
  ItemManager::Instance()->AddItem(potion, 5, 0, -1, 0, -1, 0, ItemInvenType::Inventory, false);
  const int swordAttack = FindById(DatabaseManager::instance()->Items.Entities, sword)->Attack;
  // A new hero wears a starter sword; the steel one replaces it.
  const ItemData* starter = nullptr;
  for (const ItemData& e : DatabaseManager::instance()->userData.inventoryData)
    if (e.EquipSlot == static_cast<int>(EquipSlot::RightHand)) starter = &e;
  ASSERT_NE(starter, nullptr);
  const int starterId = starter->Id;
  const int attackBefore = p.Hero()->meleeAttack;
  ASSERT_EQ(attackBefore, FindById(DatabaseManager::instance()->Items.Entities, starterId)->Attack);

  p.Tap("MenuInventory");
  auto* panel = engine::FindObjectOfType<InventoryUI>();
  ASSERT_NE(panel, nullptr);
  GameObject* root = panel->gameObject();
  const std::string attackShown = BagPlay::TextOf(panel->attackValue->gameObject());

  // Gear tab, the sword, Equip.
  p.Tap(BagPlay::Below(root, "TabGear"), "the Gear tab");
  ASSERT_EQ(panel->selectTab, static_cast<int>(InvetoryTab::Gear));
  p.Tap(p.TileOf(panel, sword), "the sword's tile");
  p.Tap(panel->itemButtons[static_cast<int>(ItemButtonType::Equip)].get(), "Equip");
  const ItemData* worn = nullptr;
  for (const ItemData& e : DatabaseManager::instance()->userData.inventoryData)
    if (e.Id == sword) worn = &e;
  ASSERT_NE(worn, nullptr);
  EXPECT_EQ(worn->EquipSlot, static_cast<int>(EquipSlot::RightHand));
  for (const ItemData& e : DatabaseManager::instance()->userData.inventoryData)
    if (e.Id == starterId) EXPECT_EQ(e.EquipSlot, -1) << "the starter sword goes back into the bag";
  // The sword's attack reaches the hero; its +2 shows on the sheet.
  EXPECT_EQ(p.Hero()->meleeAttack, swordAttack);
  const int extra = p.Hero()->meleeExtraDamage;
  EXPECT_EQ(BagPlay::TextOf(panel->attackValue->gameObject()),
            std::to_string(std::max(1, extra + 1 + 2)) + "~" + std::to_string(extra + swordAttack + 2));
  EXPECT_NE(BagPlay::TextOf(panel->attackValue->gameObject()), attackShown);
  EXPECT_TRUE(panel->itemButtons[static_cast<int>(ItemButtonType::Unequip)]->activeSelf());

  // All tab, the potion, Register, the strip's third slot.
  p.Tap(BagPlay::Below(root, "TabAll"), "the All tab");
  p.Tap(p.TileOf(panel, potion), "the potion's tile");
  p.Tap(panel->itemButtons[static_cast<int>(ItemButtonType::Regist)].get(), "Register");
  ASSERT_TRUE(panel->quickSlot->activeInHierarchy());
  ASSERT_GE(panel->quickSlotItems().size(), 3u);
  p.Tap(panel->quickSlotItems()[2]->gameObject(), "the strip's third slot");
  const QuickslotData& stored = DatabaseManager::instance()->localData.quickslotData[2];
  EXPECT_EQ(stored.Type, static_cast<int>(QuickSlotType::Item));
  EXPECT_EQ(stored.Id, potion);
  EXPECT_NE(p.SavedLocalData().find(ToJson(stored)), std::string::npos);

  // Closed, the HUD's bar shows the potion; a tap on it heals.
  p.Tap(BagPlay::Below(root, "CloseButton"), "the bag's close button");
  p.tw.Step(2);
  EXPECT_EQ(engine::FindObjectOfType<InventoryUI>(), nullptr);
  QuickSlotUI* bar = MainScene::instance()->quickSlot.get();
  QuickSlotItem* slot = bar->slots()[2].get();
  ASSERT_NE(slot, nullptr);
  EXPECT_EQ(BagPlay::TextOf(slot->count->gameObject()), "5");
  p.Hero()->OnDamage(40, {}, {});
  const int hurt = p.Hero()->health();
  p.Tap(slot->gameObject(), "the bar's third slot");
  EXPECT_GT(p.Hero()->health(), hurt);
  EXPECT_EQ(BagPlay::TextOf(slot->count->gameObject()), "4");
  EXPECT_GT(slot->currentTime, 0);
  EXPECT_TRUE(slot->coolTimePanel->activeSelf());
}

}  // namespace
