/*
 * Checks the item widgets on their own and the table of option rows behind the detail views. Tiles
 * and option rows are instantiated from their templates, filled by an Init call and read back from
 * their child objects and labels. ItemOptionRows is called directly: it takes an item row, a bag
 * entry and a rule set and returns a list of optional rows, which RowsShown reduces to a map for
 * exact comparison. The last test sets the InventoryDetail and InfoPopup rules side by side.
 */
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

#include "data/localization_manager.h"
#include "platform/locale/localized_string.h"
#include "support/bag_world.h"
#include "ui/widgets/item_options.h"
#include "ui/widgets/item_slot_item.h"
#include "ui/widgets/option_list_item.h"

using engine::GameObject;
using platform::l10n::LocalizedStringBinding;
using testing_support::BagWorld;

namespace {

constexpr int kSword = 1, kPotion = 2, kQuest = 3, kOdd = 4, kCrown = 5, kRing = 6, kBow = 7, kBelt = 8;

class ItemWidgets : public ::testing::Test {
 protected:
  ItemWidgets() {
    w.Item(kSword, "SteelSword", "Sword");
    w.Stack(kPotion, "SmallRedPotion", "Potion");
    w.Item(kQuest, "SlimeJelly", "QuestItem");
    // A tier name the tile does not know, used to check the fallback to index 0. Its icon is
    // borrowed from RedHerb, since a filled tile is expected to have a sprite.
    w.Item(kOdd, "OddStone", "Material", "Mythic").Icon = "RedHerb";
    w.Item(kCrown, "DragonHelmet", "Helmet", "Legendary");
    auto& runes = w.db->RuneWords.Entities;
    runes.clear();
    RuneWordEntity might;
    might.Id = 1, might.RuneWordEffectType = "Str", might.RuneWordEffectValue = 5, might.RuneWordEffectUpgradeValue = 2;
    RuneWordEntity holy;
    // UndeadDamage is drawn as a flag, so the -1 must not reach the value label.
    holy.Id = 2, holy.RuneWordEffectType = "UndeadDamage", holy.RuneWordEffectValue = -1;
    runes = {might, holy};
  }
  engine::Transform* Canvas() { return GameObject::Find("PanelHolder")->transform(); }
  ItemSlotItem* NewTile() {
    return engine::Instantiate(ItemSlotItem::kTemplate, Canvas())->GetComponent<ItemSlotItem>();
  }
  OptionListItem* NewRow() {
    return engine::Instantiate(OptionListItem::kTemplate, Canvas())->GetComponent<OptionListItem>();
  }
  // Reads the object's own switch, so a hidden parent does not count, and a path that leads
  // nowhere reads as not shown.
  static bool Shown(GameObject* root, const char* path) {
    GameObject* go = BagWorld::Child(root, path);
    return go && go->activeSelf();
  }

  BagWorld w;
};

TEST_F(ItemWidgets, TileShowsTierNumberAndMarks) {
  struct Case {
    const char* name;
    int id, enchant, number;
    bool brokenMark, select, worn, checked;
    bool filled;
    // The label text expected, as opposed to the number passed in.
    std::string number_;
    int tier;  // background and frame
    bool star;
  };
  // An id of -1 and an id without a row both give an empty tile, which still draws the worn,
  // check, select and broken marks it was asked for. On a filled tile gear comes first: the sword
  // shows "+3" from its enchant though its number is 1. The potion ignores its enchant 2 and shows
  // "7", while a stack of 0 and a quest item with number 5 show an empty text.
  const Case cases[] = {
      {"empty tile keeps its worn mark", -1, 0, 0, false, false, true, false, false, "", 0, false},
      {"empty tile keeps every mark", -1, 0, 0, true, true, false, true, false, "", 0, false},
      {"sword at enchant 0", kSword, 0, 1, false, false, false, false, true, "", 0, false},
      {"sword at enchant 3, gear test before the count", kSword, 3, 1, false, false, false, false, true, "+3", 0,
       false},
      {"stack of 0 potions", kPotion, 0, 0, false, false, false, false, true, "", 0, false},
      {"stack of 7 potions", kPotion, 2, 7, false, false, false, false, true, "7", 0, false},
      {"quest item neither used up nor stacked", kQuest, 0, 5, false, false, false, false, true, "", 0, false},
      {"unknown tier draws as Normal", kOdd, 0, 1, false, false, false, false, true, "", 0, false},
      {"legendary sparkles", kCrown, 1, 1, true, true, true, false, true, "+1", 4, true},
      {"unknown item is an empty tile", 999, 2, 3, false, true, false, false, false, "", 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ItemSlotItem* tile = NewTile();
    tile->InitItemSlotItem(c.id, c.enchant, c.number, c.brokenMark, c.select, c.worn, c.checked);
    GameObject* root = tile->gameObject();
    EXPECT_EQ(Shown(root, "Frame"), c.filled);
    EXPECT_EQ(Shown(root, "Icon"), c.filled);
    // The Number object is on for a filled tile even when its text is empty, as with a sword at
    // enchant 0.
    EXPECT_EQ(Shown(root, "Number"), c.filled);
    EXPECT_EQ(Shown(root, "Equip"), c.worn);
    EXPECT_EQ(Shown(root, "Check"), c.checked);
    EXPECT_EQ(Shown(root, "Focus"), c.select);
    EXPECT_EQ(Shown(root, "Broken"), c.brokenMark);
    EXPECT_EQ(Shown(root, "StarVFX"), c.star);
    if (c.filled) {
      EXPECT_EQ(tile->numberText->text, c.number_);
      EXPECT_EQ(tile->frameImage->sprite, tile->frameSprite[c.tier]);
      EXPECT_NE(tile->itemImage->sprite, nullptr);
    }
    // The background belongs to the tile's root, so an empty tile has one too, in the colour of
    // tier 0.
    const engine::Color bg = root->GetComponent<engine::Image>()->color;
    EXPECT_EQ(bg.r, tile->backgroundColor[c.tier].r);
    EXPECT_EQ(bg.b, tile->backgroundColor[c.tier].b);
  }
  EXPECT_TRUE(w.tw.LoggedContaining("item 999 has no Items row"));
}

TEST_F(ItemWidgets, TileDrawnAgainAsEmptyHidesWhatTheItemShowed) {
  ItemSlotItem* tile = NewTile();
  // Tier 4 with its star and enchant comes first, so that the empty drawing has something to undo.
  // A tile may be filled again without being made anew.
  tile->InitItemSlotItem(kCrown, 4, 1, false, false, false, false);
  tile->InitItemSlotItem(-1, 0, 0, false, false, false, false);
  EXPECT_FALSE(Shown(tile->gameObject(), "StarVFX"));
  EXPECT_FALSE(Shown(tile->gameObject(), "Number"));
  EXPECT_EQ(tile->gameObject()->GetComponent<engine::Image>()->color.r, tile->backgroundColor[0].r);
}

TEST_F(ItemWidgets, OptionRowsNameValueAndColours) {
  const engine::Color yellow{1, 235.0f / 255, 4.0f / 255, 1}, red{1, 0, 0, 1};
  struct Case {
    const char* name;
    OptionType type;
    std::string value;
    int runeUpgrade;
    bool shown;
    std::string key, text;
    std::optional<engine::Color> colour;  // both labels; none: the template's
  };
  // RuneWord carries the rune word's id as its value. Id "1" at upgrade 3 gives the key of its
  // effect, Str, and 5 + 3 x 2 = 11; id "2" gives a name without a value. An id without a row
  // ("77") and a text that is no number ("one") hide the row.
  const Case cases[] = {
      {"flag shows its name only", OptionType::Unbreakable, "1", 0, true, "Unbreakable", "", std::nullopt},
      {"last flag", OptionType::SwordImpact, "x", 0, true, "SwordImpact", "", std::nullopt},
      {"plain value", OptionType::Str, "4", 0, true, "Str", "4", std::nullopt},
      {"rune word with its upgrades", OptionType::RuneWord, "1", 3, true, "Str", "11", yellow},
      {"flag rune word has no value", OptionType::RuneWord, "2", 3, true, "UndeadDamage", "", yellow},
      {"unknown rune word", OptionType::RuneWord, "77", 0, false, "", "", std::nullopt},
      {"rune word that is no number", OptionType::RuneWord, "one", 0, false, "", "", std::nullopt},
      {"wear in red", OptionType::BrokenLevel, "3", 0, true, "BrokenLevel", "3", red},
      {"description keyed by the item", OptionType::Description, "SmallRedPotion", 0, true, "SmallRedPotion", "",
       std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OptionListItem* row = NewRow();
    const engine::Color before = row->optionName->color;
    row->InitOptionItem(c.type, c.value, c.runeUpgrade);
    EXPECT_EQ(row->gameObject()->activeSelf(), c.shown);
    if (!c.shown) continue;
    EXPECT_EQ(row->optionName->GetComponent<LocalizedStringBinding>()->entryKey(), c.key);
    EXPECT_EQ(row->optionValue->text, c.text);
    const engine::Color want = c.colour.value_or(before);
    for (engine::Text* label : {row->optionName.get(), row->optionValue.get()})
      if (c.colour) EXPECT_TRUE(label->color.r == want.r && label->color.g == want.g && label->color.b == want.b);
    if (!c.colour) EXPECT_TRUE(row->optionName->color.g == before.g && row->optionName->color.b == before.b);
  }
  // The description row shows the localized sentence itself.
  OptionListItem* row = NewRow();
  row->InitOptionItem(OptionType::Description, "SmallRedPotion", 0);
  EXPECT_EQ(row->optionName->text,
            LocalizationManager::Instance()->GetLocalizedString("LocalizationStringTable", "SmallRedPotion"));
  // A missing entry would come back as its key, so this shows that the sentence was really found.
  EXPECT_NE(row->optionName->text, "SmallRedPotion");
}

TEST_F(ItemWidgets, ARowKeepsItsColourWhenDrawnAgain) {
  OptionListItem* row = NewRow();
  row->InitOptionItem(OptionType::RuneWord, "1", 0);
  row->InitOptionItem(OptionType::Str, "2", 0);
  // Drawing a plain option does not restore the template's colour: the yellow of the rune word
  // stays, seen here in its blue part of 4/255. A caller that wants the default colour needs a
  // fresh row.
  EXPECT_FLOAT_EQ(row->optionName->color.b, 4.0f / 255);
  EXPECT_EQ(row->optionValue->text, "2");
}

// ---- the option table ----

using Rows = std::map<OptionType, std::string>;

// The position in the vector is the OptionType's numeric value, so the table has to stay in enum
// order. Positions without a row are left out.
Rows RowsShown(const std::vector<std::optional<ItemOptionRow>>& rows) {
  Rows out;
  for (size_t i = 0; i < rows.size(); ++i)
    if (rows[i]) out[static_cast<OptionType>(i)] = rows[i]->value;
  return out;
}

TEST_F(ItemWidgets, DetailTableRowsAndValues) {
  // Taken as a copy, so the changes below stay in this test; ItemOptionRows is handed the copy
  // itself and not an id to look up.
  ItemEntity sword = w.Item(kSword, "SteelSword", "Sword");
  sword.Attack = 12, sword.HitBonus = 3, sword.Weight = 3;
  ItemEntity plainSword = sword;
  plainSword.HitBonus = 0;
  ItemEntity ring = w.Item(kRing, "IronRing", "Ring");
  ring.HitBonus = 2, ring.Weight = 0.1f;
  ItemEntity belt = w.Item(kBelt, "IronBelt", "Belt");
  belt.Defence = 4, belt.CarableWeight = 20;
  ItemEntity drainer = sword;
  drainer.GearMagic = "HpAbsorb";
  ItemEntity manaStaff = w.Item(9, "SteelStaff", "Staff");
  manaStaff.GearMagic = "MpAbsorb", manaStaff.Hands = "Two";
  ItemEntity potion = w.Stack(kPotion, "SmallRedPotion", "Potion", 1.5f);
  potion.Description = true;

  auto entry = [](int enchant, int number = 1) {
    ItemData e;
    e.Number = number, e.Enchant = enchant;
    return e;
  };
  struct Case {
    const char* name;
    const ItemEntity* row;
    ItemData entry;
    Rows want;  // exactly the rows shown
  };
  // Damage and defence grow by the enchant itself. A weapon's hit grows by half of it, rounded
  // down: enchant 1 adds 0, 2 and 3 add 1, 4 adds 2. With no hit bonus in the row the gain stands
  // alone, so enchant 5 shows "2". The ring's hit stays at 2 even at enchant 7. Weight is unit
  // weight times number, 5 x 1.5 = 7.5. Belt and staff set no weight and show 1.
  const Case cases[] = {
      {"weapon hit at enchant 0", &sword, entry(0), {{OptionType::Damage, "12"}, {OptionType::Weight, "3"}}},
      {"weapon hit at enchant 1", &sword, entry(1), {{OptionType::Damage, "12 + 1"}, {OptionType::Weight, "3"}}},
      {"weapon hit at enchant 2",
       &sword,
       entry(2),
       {{OptionType::Damage, "12 + 2"}, {OptionType::Hit, "3 + 1"}, {OptionType::Weight, "3"}}},
      {"weapon hit at enchant 3",
       &sword,
       entry(3),
       {{OptionType::Damage, "12 + 3"}, {OptionType::Hit, "3 + 1"}, {OptionType::Weight, "3"}}},
      {"weapon hit at enchant 4",
       &sword,
       entry(4),
       {{OptionType::Damage, "12 + 4"}, {OptionType::Hit, "3 + 2"}, {OptionType::Weight, "3"}}},
      {"weapon without hit bonus at enchant 5",
       &plainSword,
       entry(5),
       {{OptionType::Damage, "12 + 5"}, {OptionType::Hit, "2"}, {OptionType::Weight, "3"}}},
      {"ring hit at enchant 0", &ring, entry(0), {{OptionType::Hit, "2"}, {OptionType::Weight, "0.1"}}},
      {"ring hit at enchant 7", &ring, entry(7), {{OptionType::Hit, "2"}, {OptionType::Weight, "0.1"}}},
      {"belt defence and carrying weight",
       &belt,
       entry(2),
       {{OptionType::Defence, "4 + 2"}, {OptionType::IncreasedCarryingWeight, "20"}, {OptionType::Weight, "1"}}},
      {"HpAbsorb gear magic is the HPAbsorb row",
       &drainer,
       entry(0),
       {{OptionType::Damage, "12"}, {OptionType::HPAbsorb, ""}, {OptionType::Weight, "3"}}},
      {"MPAbsorb is never in the bag's detail",
       &manaStaff,
       entry(0),
       {{OptionType::Damage, "0"}, {OptionType::TwoHanded, ""}, {OptionType::Weight, "1"}}},
      {"weight of the whole stack and the description",
       &potion,
       entry(0, 5),
       {{OptionType::Weight, "7.5"}, {OptionType::Description, "SmallRedPotion"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Comparing whole maps fails on an extra row as well as on a missing or wrong one.
    EXPECT_EQ(RowsShown(ItemOptionRows(*c.row, c.entry, ItemOptionRules::InventoryDetail())), c.want);
  }
}

TEST_F(ItemWidgets, InformationPopupDiffersOnlyWhereItSays) {
  ItemEntity sword = w.Item(kSword, "DragonSword", "Sword");
  sword.Unbreakable = true, sword.Attack = 20;
  ItemEntity bow = w.Item(kBow, "DragonBow", "Bow");
  bow.Unbreakable = true, bow.Attack = 9;
  ItemEntity staff = w.Item(9, "SteelStaff", "Staff");
  staff.GearMagic = "MpAbsorb";
  // Carries an engraving, upgrades and wear together, so both rule sets get the same entry and a
  // difference can come only from the rules.
  ItemData engraved;
  engraved.Number = 1, engraved.Enchant = 2, engraved.Rune = 1, engraved.RuneUpgrade = 2, engraved.BrokenLevel = 3;

  const Rows bag = RowsShown(ItemOptionRows(sword, engraved, ItemOptionRules::InventoryDetail()));
  EXPECT_EQ(bag.count(OptionType::RuneWord), 1u);
  EXPECT_EQ(bag.at(OptionType::BrokenLevel), "3");
  EXPECT_EQ(bag.count(OptionType::Unbreakable), 1u);
  const Rows popup = RowsShown(ItemOptionRows(sword, engraved, ItemOptionRules::InfoPopup()));
  EXPECT_EQ(popup.count(OptionType::RuneWord), 0u);
  EXPECT_EQ(popup.count(OptionType::BrokenLevel), 0u);
  EXPECT_EQ(popup.count(OptionType::Unbreakable), 1u);

  // The two rule sets differ in both directions: the bow's Unbreakable appears in the bag detail
  // and not in the popup, the staff's MPAbsorb in the popup and not in the bag detail.
  EXPECT_EQ(RowsShown(ItemOptionRows(bow, engraved, ItemOptionRules::InventoryDetail())).count(OptionType::Unbreakable),
            1u);
  EXPECT_EQ(RowsShown(ItemOptionRows(bow, engraved, ItemOptionRules::InfoPopup())).count(OptionType::Unbreakable), 0u);
  EXPECT_EQ(RowsShown(ItemOptionRows(staff, {}, ItemOptionRules::InfoPopup())).count(OptionType::MPAbsorb), 1u);
  EXPECT_EQ(RowsShown(ItemOptionRows(staff, {}, ItemOptionRules::InventoryDetail())).count(OptionType::MPAbsorb), 0u);
}

}  // namespace
