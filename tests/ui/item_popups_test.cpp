/*
 * Drives the item windows through PopupManager and checks what they show: the information, reward,
 * several-reward and extension windows, plus one list row. The fixture fills a BagWorld with item
 * rows and a rune word, a test puts entries into the bag and opens a window, and Top() finds it as
 * the last live child of PopupHolder. Option rows are read back through their localization keys,
 * so those checks do not depend on the selected language. A test that opens several windows in
 * turn removes the previous one first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/locale/localization.h"
#include "platform/locale/localized_string.h"
#include "support/bag_world.h"
#include "ui/popup_manager.h"
#include "ui/popups/inventory_extend_popup.h"
#include "ui/popups/item_info_popup.h"
#include "ui/popups/item_reward_popup.h"
#include "ui/widgets/item_list_item.h"
#include "ui/widgets/item_slot_item.h"
#include "ui/widgets/option_list_item.h"

using engine::GameObject;
using platform::l10n::LocalizedStringBinding;
using testing_support::BagWorld;

namespace {

constexpr int kSword = 1, kBow = 2, kHerb = 3, kStaff = 4;

class ItemPopups : public ::testing::Test {
 protected:
  ItemPopups() {
    // Kept by reference so the values set below land in the row the popup looks up; a copy would
    // leave the popup without Attack 20, which the damage check needs.
    ItemEntity& sword = w.Item(kSword, "DragonSword", "Sword", "Legendary");
    sword.Unbreakable = true, sword.Attack = 20, sword.Weight = 3;
    ItemEntity& bow = w.Item(kBow, "DragonBow", "Bow");
    bow.Unbreakable = true, bow.Attack = 9;
    w.Stack(kHerb, "RedHerb", "Material", 1.5f);
    w.Item(kStaff, "SteelStaff", "Staff").GearMagic = "MpAbsorb";
    RuneWordEntity fury;
    fury.Id = 2, fury.RuneWordEffectType = "ExtraDamage", fury.RuneWordEffectValue = 3;
    w.db->RuneWords.Entities = {fury};
  }
  PopupManager* pm() { return PopupManager::Instance(); }
  // Returns the last child not yet marked for destruction, or null if none is left. Later children
  // lie on top, so this is the newest window even while an older one awaits removal. The holder is
  // not checked, so the scene must have a PopupHolder.
  GameObject* Top() {
    GameObject* holder = GameObject::Find("PopupHolder");
    GameObject* top = nullptr;
    for (auto* t : holder->transform()->children())
      if (!t->gameObject()->destroyPending()) top = t->gameObject();
    return top;
  }
  // The option rows a window shows, by option.
  static std::vector<OptionType> Options(GameObject* window) {
    std::vector<OptionType> out;
    for (auto* row : window->GetComponentsInChildren<OptionListItem>())
      if (row->gameObject()->activeSelf()) {
        // The key identifies the option in whatever language is shown. A key that ParseEnum cannot
        // match to an OptionType is skipped.
        auto key = row->optionName->GetComponent<LocalizedStringBinding>()->entryKey();
        if (auto type = ParseEnum<OptionType>(key)) out.push_back(*type);
      }
    return out;
  }
  static bool Has(const std::vector<OptionType>& options, OptionType t) {
    return std::find(options.begin(), options.end(), t) != options.end();
  }
  // Returns the value text of the first active row for the option. The marker text keeps a missing
  // row apart from a flag row, whose value is empty.
  static std::string Value(GameObject* window, OptionType t) {
    for (auto* row : window->GetComponentsInChildren<OptionListItem>())
      if (row->gameObject()->activeSelf() &&
          row->optionName->GetComponent<LocalizedStringBinding>()->entryKey() == EnumName(t))
        return row->optionValue->text;
    return "<no row>";
  }

  BagWorld w;
};

TEST_F(ItemPopups, OwnedEngravedBrokenSwordListsNeitherRuneNorWear) {
  // Index 1 below is the sword, in second place. Its third value is the enchant 2, which yields
  // both "20 + 2" from Attack 20 and the "+2 " in front of the name.
  w.Bag({ItemData{kHerb, 2}, ItemData{kSword, 1, 2, 1, 3, 2, 1}});
  pm()->ItemInfoPopup(ItemInvenType::Inventory, 1);
  GameObject* window = Top();
  ASSERT_NE(window, nullptr);
  const auto options = Options(window);
  EXPECT_FALSE(Has(options, OptionType::RuneWord));
  EXPECT_FALSE(Has(options, OptionType::BrokenLevel));
  EXPECT_TRUE(Has(options, OptionType::Unbreakable));
  EXPECT_EQ(Value(window, OptionType::Damage), "20 + 2");
  auto* popup = window->GetComponent<ItemInfoPopup>();
  EXPECT_TRUE(BagWorld::Child(window, "Window/ItemSlot/Broken")->activeSelf());
  // The owned name carries its enchant, and a language change leaves it so.
  const std::string title = popup->itemNameText->text;
  // rfind from position 0 can match only at the very start, so a result of 0 means the title
  // begins with the prefix.
  EXPECT_EQ(title.rfind("+2 ", 0), 0u) << title;
  w.tw.world().GetSystem<platform::l10n::Localization>().SelectLocale(0);
  w.tw.Step();
  EXPECT_EQ(popup->itemNameText->text.rfind("+2 ", 0), 0u) << popup->itemNameText->text;
}

TEST_F(ItemPopups, ItemKindFormDiffersFromTheOwnedOne) {
  struct Case {
    const char* name;
    int itemId;
    bool unbreakable;
  };
  // Both rows have Unbreakable set in the fixture, so the difference comes from the window's rules
  // for the kind of item, not from the data.
  for (const Case& c : {Case{"a sword shows Unbreakable", kSword, true}, Case{"a bow does not", kBow, false}}) {
    SCOPED_TRACE(c.name);
    pm()->ItemInfoPopup(c.itemId, 1, 4);
    GameObject* window = Top();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(Has(Options(window), OptionType::Unbreakable), c.unbreakable);
    auto* popup = window->GetComponent<ItemInfoPopup>();
    // The name comes from the label's binding to the item names, without a prefix.
    auto* binding = popup->itemNameText->GetComponent<LocalizedStringBinding>();
    EXPECT_EQ(binding->tableName(), "ItemName");
    EXPECT_EQ(popup->itemNameText->text.find('+'), std::string::npos);
    EXPECT_FALSE(BagWorld::Child(window, "Window/ItemSlot/Broken")->activeSelf());
    engine::Destroy(window);
    w.tw.Step();
  }
  pm()->ItemInfoPopup(kStaff, 1, 0);
  EXPECT_TRUE(Has(Options(Top()), OptionType::MPAbsorb));
}

TEST_F(ItemPopups, WeightOfOneUnitForAKindOfTheStackForAnEntry) {
  pm()->ItemInfoPopup(kHerb, 5, 0);
  // Opened by id, the window gives the weight of one unit, 1.5, in spite of the 5 passed in. The
  // bag entry below gives 5 x 1.5 = 7.5.
  EXPECT_EQ(Value(Top(), OptionType::Weight), "1.5");
  engine::Destroy(Top());
  w.tw.Step();
  w.Bag({ItemData{kHerb, 5}});
  pm()->ItemInfoPopup(ItemInvenType::Inventory, 0);
  EXPECT_EQ(Value(Top(), OptionType::Weight), "7.5");
}

TEST_F(ItemPopups, OwnedIndexOutsideTheListIsLoggedAndCloses) {
  w.Bag({ItemData{kHerb, 5}});
  // With one entry the sole valid index is 0, so -1 and 1 are the nearest misses on either side.
  for (int index : {-1, 1}) {
    SCOPED_TRACE(index);
    w.tw.ClearLogs();
    pm()->ItemInfoPopup(ItemInvenType::Warehouse, index);
    pm()->ItemInfoPopup(ItemInvenType::Inventory, index);
    w.tw.Step();
    EXPECT_EQ(Top(), nullptr);
    EXPECT_TRUE(w.tw.LoggedContaining("has no entry"));
  }
}

TEST_F(ItemPopups, RewardShowsEnchantAndNumberWhereTheyBelong) {
  pm()->ItemRewardPopup(kSword, 1, 3);  // opener: id, number, enchant
  auto* reward = Top()->GetComponent<ItemRewardPopup>();
  // The slot label depends on the kind: the sword shows its enchant as "+3", the herb further down
  // its number "7".
  EXPECT_EQ(reward->item->numberText->text, "+3");
  EXPECT_EQ(reward->itemNameText->text.rfind("+3 ", 0), 0u);
  engine::Destroy(Top());
  w.tw.Step();
  pm()->ItemRewardPopup(kHerb, 7, 0);
  reward = Top()->GetComponent<ItemRewardPopup>();
  EXPECT_EQ(reward->item->numberText->text, "7");
  EXPECT_EQ(reward->itemNameText->text.find('+'), std::string::npos);
  w.ClearSounds();
  w.Tap(Top(), "Window/CloseButton");
  w.tw.Step();
  EXPECT_EQ(Top(), nullptr);
  EXPECT_EQ(w.Clicks(), 1);
}

TEST_F(ItemPopups, SeveralRewardsOneRowEachInOrder) {
  pm()->MultiItemRewardPopup({ItemData{kSword, 1, 2}, ItemData{kHerb, 12, 0}});
  auto rows = Top()->GetComponentsInChildren<MultiItemRewardListItem>();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0]->itemSlotItem->numberText->text, "+2");
  EXPECT_EQ(rows[0]->itemNameText->text.rfind("+2 ", 0), 0u);
  EXPECT_EQ(rows[1]->itemSlotItem->numberText->text, "12");
}

TEST_F(ItemPopups, ListRowShowsCountAboveOneAndPriceFromZero) {
  struct Case {
    int number, price;
    bool count, priced;
  };
  // The boundaries are a count of 2 for the number label and a price of 0 for the price, so an
  // item costing 0 still shows its price and -1 hides it.
  for (const Case& c : {Case{1, -1, false, false}, Case{2, 0, true, true}, Case{5, 120, true, true}}) {
    SCOPED_TRACE(c.number);
    auto* row = engine::Instantiate(ItemListItem::kTemplate, GameObject::Find("PanelHolder")->transform())
                    ->GetComponent<ItemListItem>();
    row->InitItemListItem("RedHerb", c.number, 0, c.price, c.number == 5);
    EXPECT_EQ(row->itemNumberText->gameObject()->activeSelf(), c.count);
    EXPECT_EQ(row->price->activeSelf(), c.priced);
    if (c.priced) EXPECT_EQ(row->priceText->text, std::to_string(c.price));
    EXPECT_EQ(row->focus->activeSelf(), c.number == 5);
    EXPECT_NE(row->icon->sprite, nullptr);
  }
}

TEST_F(ItemPopups, ExtensionOfferShowsPricesAndPaysOnlyWhatTheBalanceCovers) {
  // Fixture pack: 30 entries, 5 per extension, 1000 gold, gems from 10 up to 50.
  w.db->userData.inventoryExtendData = {InventoryExtendData{0, 2}};
  struct Case {
    int gold, gem;
    bool goldOn, gemOn;
  };
  // The prices are 1000 gold and 30 gems. Each round covers one of them exactly and misses the
  // other by one, which fixes the comparison as "at least" and not "more than".
  for (const Case& c : {Case{999, 30, false, true}, Case{1000, 29, true, false}}) {
    SCOPED_TRACE(c.gold);
    w.db->userData.Gold = c.gold, w.db->userData.Gem = c.gem;
    std::vector<std::string> paid;
    // The gold action is passed before the gem action. Both write to this round's vector by
    // reference, so the window has to be gone before the round ends.
    pm()->InventoryExtendPopup(
        ItemInvenType::Inventory, [&] { paid.push_back("gold"); }, [&] { paid.push_back("gem"); });
    GameObject* window = Top();
    auto* popup = window->GetComponent<InventoryExtendPopup>();
    EXPECT_EQ(popup->titleText->GetComponent<LocalizedStringBinding>()->entryKey(), "Inventory_Extend");
    EXPECT_EQ(popup->descriptionText->GetComponent<LocalizedStringBinding>()->entryKey(), "Try_Inventory_Extend");
    // Two extensions are already bought: 30 + 2 x 5 = 40 entries now, and 45 after one more.
    EXPECT_EQ(popup->currentSlotCountText->text, "40");
    EXPECT_EQ(popup->ExtendedSlotCountText->text, "45");
    EXPECT_EQ(popup->goldCost->text, "1000");
    EXPECT_EQ(popup->gemCost->text, "30");
    EXPECT_EQ(popup->useGoldbutton->interactable, c.goldOn);
    EXPECT_EQ(popup->useGembutton->interactable, c.gemOn);
    // The disabled payment first: it pays nothing and leaves the offer up.
    engine::Button* off = c.goldOn ? popup->useGembutton.get() : popup->useGoldbutton.get();
    engine::Button* on = c.goldOn ? popup->useGoldbutton.get() : popup->useGembutton.get();
    w.Tap(off);
    EXPECT_TRUE(paid.empty());
    ASSERT_EQ(Top(), window);
    w.Tap(on);
    w.tw.Step();
    EXPECT_EQ(paid, std::vector<std::string>{c.goldOn ? "gold" : "gem"});
    EXPECT_EQ(Top(), nullptr);
  }
}

}  // namespace
