/*
 * Checks the shipped string tables as the Localization system loads them, through a fixture that
 * finishes loading before it hands the system out. The tests cover the order of the locales, texts
 * that are absent or still English, and the keys of the general table that are listed here by
 * hand.
 */
#include <gtest/gtest.h>

#include "data/language_type.h"
#include "platform/locale/localization.h"
#include "support/harness.h"

using platform::l10n::Localization;
using testing_support::TestWorld;

namespace {

// The shipped string pack, as the game loads it.
class StringContent : public ::testing::Test {
 protected:
  // Each test reaches the system through here, so the tables are complete before the first lookup.
  Localization& Loc() {
    auto& loc = tw.world().GetSystem<Localization>();
    loc.CompleteInitialization();
    return loc;
  }
  TestWorld tw;
};

TEST_F(StringContent, LocalesFollowLanguageTypeOrder) {
  EXPECT_TRUE(Loc().loadErrors().empty());
  auto& locales = Loc().availableLocales();
  // Stops the test on a different count, since the loop below uses one index for both lists.
  // Position matters: entry i of the locales must carry the code of entry i of kLanguageTypes.
  ASSERT_EQ(locales.size(), kLanguageTypes.size());
  for (size_t i = 0; i < locales.size(); ++i) EXPECT_EQ(locales[i].code, kLanguageTypes[i].localeCode);
}

TEST_F(StringContent, EveryTextExistsInEveryLanguageAndIsTranslated) {
  // Reports each gap as its own failure, so one run lists them all.
  for (auto& m : Loc().FindMissingTexts()) ADD_FAILURE() << m.table << "/" << m.key << " has no " << m.locale << " text";
  for (const char* name : {"LocalizationStringTable", "ItemName", "RuneName", "MonsterName"}) {
    const auto* table = Loc().FindTable(name);
    ASSERT_NE(table, nullptr) << name;
    // A text copied from English is present, so the search for missing texts does not see it;
    // comparing it with the English entry does. Any text that is rightly the same in two languages
    // would fail here too.
    for (auto& [key, texts] : table->entries()) {
      auto en = texts.find("en");
      // Without an English text there is nothing to compare with.
      if (en == texts.end()) continue;
      for (auto& [locale, text] : texts)
        if (locale != "en") EXPECT_NE(text, en->second) << name << "/" << key << " in " << locale << " is the English text";
    }
  }
}

TEST_F(StringContent, FixedKeysOfTheGeneralTableExist) {
  // A key that is added to or renamed in these groups has to be changed here by hand as well.
  const char* keys[] = {
      // every player message
      "PurchaseSuccess", "PurchaseFailed", "InventoryExtended", "WarehouseExtended", "ExtendFail", "MailReceived",
      "ClearInventory", "LockedSlot", "DeleteCharacter", "TryGuestLogin", "TryRemoveItem", "GetMagic",
      "GetShapeChange", "GetFriend", "FusionSuccess", "TryCraft", "TryPenaltyCraft", "CraftSuccess", "CraftFail",
      "TryEnhancement", "EnchantSuccess", "EnchantFail", "TryEngravement", "EngraveSuccess", "EngraveFail",
      "MissionSelect", "MissionGiveUp", "MissionReset", "MissionComplete", "CloudUploadComplete",
      "CloudSignInFail", "CloudSignUpFail", "NoDungeonKey", "NoGold", "DataIntegrityError", "RecoverySuccess",
      "RecoveryFail",
      // every option row
      "Damage", "TwoHanded", "Defence", "DamageReduction", "Str", "Dex", "Con", "Int", "Wis", "Hit", "MagicBonus",
      "MaxHp", "MaxMp", "HeatResist", "ColdResist", "WindResist", "PoisonResist", "MoveSpeed", "AttackSpeed",
      "HPRegen", "MPRegen", "IncreasedCarryingWeight", "Unbreakable", "UndeadDamage", "DemonDamage", "HPAbsorb",
      "MPAbsorb", "GearHaste", "GearBerserk", "FlameWeapon", "IceWeapon", "LightningWeapon", "SwordImpact",
      "Weight", "UseMana", "Cooldown", "RuneWord", "SafeEnchant", "BrokenLevel", "Description",
      // every tier
      "Tier_Normal", "Tier_Uncommon", "Tier_Rare", "Tier_Epic", "Tier_Legendary",
  };
  const auto* table = Loc().FindTable("LocalizationStringTable");
  ASSERT_NE(table, nullptr);
  // Looks for the key alone; whether each language has a text for it is left to the test above.
  for (const char* key : keys) EXPECT_TRUE(table->HasKey(key)) << key;
}

}  // namespace
