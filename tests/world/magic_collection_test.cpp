/*
 * Tests magic collection and weapon procs by calling MagicManager directly on top of the MagicCast
 * fixture. Both fixtures append rows to tables that the base SetUp has loaded, and results are
 * read back from user data, the save file, logs and spawned effects. Randomness is scripted: the
 * two table-driven tests queue the expected draws in order plus a spare value, then count what is
 * still pending to prove how many draws were taken. Those tests reuse one world for their cases,
 * so they reset or measure against earlier state on each pass.
 */
#include <gtest/gtest.h>

#include "magic_fixture.h"
#include "world/magic/area_effects.h"

namespace {

using magic_test::MagicCast;
using magic_test::TestMonster;

ItemEntity Book(int id, const char* tier) {
  ItemEntity row;
  row.Id = id;
  row.StringId = "Book" + std::to_string(id);
  row.Tier = tier;
  row.Type = "MagicBook";
  return row;
}

class Collection : public MagicCast {
 protected:
  void SetUp() override {
    // Has to come first: db is null until the base creates it, and the base also loads the tables
    // the rows below are appended to.
    MagicCast::SetUp();
    // Table order matters within a tier: a pick of 1 among the Epic books is expected to give 903,
    // the second one.
    db->Items.Entities.push_back(Book(901, "Rare"));
    db->Items.Entities.push_back(Book(902, "Epic"));
    db->Items.Entities.push_back(Book(903, "Epic"));
    // AddMagic returns a reference into the row vector, so the tier is set at once, before the
    // next push can move the rows.
    AddMagic(900, "RareSpell", "Bullet").Tier = "Rare";
    AddMagic(910, "TopSpell", "Bullet").Tier = "Legendary";
  }
  // Returns -1 when there is no record, since 0 already means that one copy is owned.
  int Number(int id) {
    for (auto& m : db->userData.magicData)
      if (m.Id == id) return m.Number;
    return -1;
  }
  int BooksInBag() {
    int n = 0;
    for (auto& e : db->userData.inventoryData) n += e.Id >= 901 && e.Id <= 903;
    return n;
  }
};

TEST_F(Collection, TheFirstCopyStartsTheRecordAndEachFurtherOneCounts) {
  auto* magic = MagicManager::Instance();
  magic->AddMagic(900);
  EXPECT_EQ(Number(900), 0);
  EXPECT_TRUE(tw.Logged("스킬 획득 : 900"));
  magic->AddMagic(900);
  magic->AddMagic(910);
  EXPECT_EQ(Number(900), 1);
  // Three calls leave two records, because the repeated 900 raises its existing record instead of
  // adding a second.
  EXPECT_EQ(db->userData.magicData.size(), 2u);
  // Nothing here asks for a save, so finding the text proves that AddMagic wrote the file itself.
  // A file that can't be read becomes an empty string and fails the search.
  const auto saved = platform::Files::Current().ReadAllText(db->userDataFilePath).value_or("");
  EXPECT_NE(saved.find("\"magicData\":[{\"Id\":900,\"Number\":1},{\"Id\":910,\"Number\":0}]"), std::string::npos);
}

TEST_F(Collection, FusionDrawsTheTierAndPicksABookOrChangesNothing) {
  struct Case {
    int magic;
    int number;         // copies beyond the first
    int count;          // the FusionMagicCount constant
    std::vector<int> draws;  // r, then the pick
    int result;
    int numberAfter;
    const char* logged;
  };
  // In the first case the draw 9 lifts Rare to Epic, pick 1 takes 903 and 3 - 3 copies leaves 0.
  // In the second, 10 stays on Rare, pick 0 takes 901 and 5 - 3 leaves 2.
  const Case cases[] = {
      {900, 3, 3, {9, 1}, 903, 0, "마법 합성 (성공) : Rare > Epic : 903"},
      {900, 5, 3, {10, 0}, 901, 2, "마법 합성 (실패) : Rare > Rare : 901"},
      {910, 3, 3, {9}, -1, 3, ""},       // no tier above Legendary
      {900, 2, 3, {}, -1, 2, ""},        // too few copies: nothing drawn
      {900, 3, 0, {}, -1, 3, ""},        // a count of 0 would give free books
      {950, 3, 3, {}, -1, 3, ""},        // a record whose magic has no row
  };
  for (const Case& c : cases) {
    db->userData.magicData = {{c.magic, c.number}};
    db->userData.inventoryData.clear();
    for (auto& k : db->GameConstants.Entities)
      if (k.Name == "FusionMagicCount") k.Value = c.count;
    // The spare value of the previous case is still queued and would otherwise be taken as this
    // case's first draw.
    tw.random().Clear();
    for (int d : c.draws) tw.random().PushInt(d);
    tw.random().PushInt(50);  // left alone unless the fusion draws more than it should
    tw.ClearLogs();
    EXPECT_EQ(MagicManager::Instance()->FusionMagic(c.magic), c.result) << c.magic << " " << c.number;
    EXPECT_EQ(Number(c.magic), c.numberAfter);
    // A fusion logged as a failure still yields a book, of the same tier; only a result of -1
    // leaves the bag empty.
    EXPECT_EQ(BooksInBag(), c.result > 0 ? 1 : 0);
    EXPECT_EQ(tw.random().pendingInts(), 1u) << "exactly the draws listed";
    if (*c.logged) EXPECT_TRUE(tw.Logged(c.logged)) << c.logged;
  }
}

class Procs : public MagicCast {
 protected:
  void SetUp() override {
    MagicCast::SetUp();
    for (auto [id, gear] : {std::pair{920, "HpAbsorb"}, {921, "MpAbsorb"}, {922, "LightningWeapon"}}) {
      ItemEntity row;
      row.Id = id;
      row.StringId = gear;
      row.Type = "Sword";
      row.Attack = 7;
      row.GearMagic = gear;
      db->Items.Entities.push_back(row);
    }
    // Starting the tests at 50 of 100 health leaves room for the restored points to show.
    player->startHealth = 100;
    player->magicBonus = 2;
  }
  ItemData Weapon(int id, int enchant = 0) {
    ItemData w;
    w.Id = id;
    w.Enchant = enchant;
    return w;
  }
};

TEST_F(Procs, OneDrawPerBlowStrictlyBelowTheChance) {
  struct Case {
    int weapon;
    int enchant;
    float draw;
    int healthGain, manaGain, strikes;
  };
  // Enchant 10 makes the chance 0.05 + 0.01 x 10 = 0.15, so 0.149 procs and 0.151 doesn't. At
  // Enchant 0 a draw equal to the chance already fails.
  const Case cases[] = {
      {920, 0, 0.049f, 1, 0, 0},  // HpAbsorb restores 1 + Range(0,3)
      {920, 0, 0.05f, 0, 0, 0},
      {921, 0, 0.049f, 0, 1, 0},
      {921, 0, 0.05f, 0, 0, 0},
      {922, 0, 0.049f, 0, 0, 1},
      {922, 0, 0.05f, 0, 0, 0},
      {922, 10, 0.149f, 0, 0, 1},  // 0.05 + 0.01 x Enchant
      {922, 10, 0.151f, 0, 0, 0},
  };
  TestMonster* target = Monster({3, 0});
  for (const Case& c : cases) {
    player->health(50);
    player->mana(50);
    // The target is shared by the cases and keeps its blows, so strikes are counted as a
    // difference.
    const int blowsBefore = target->hits();
    tw.random().Clear();
    tw.random().PushFloat(c.draw);
    tw.random().PushFloat(0.0f);  // would proc anything: left alone unless a second chance is drawn
    tw.random().PushInt(0);
    MagicManager::Instance()->GearMagicActivation(player, Weapon(c.weapon, c.enchant), target);
    EXPECT_EQ(player->health() - 50, c.healthGain) << c.weapon << " " << c.draw;
    EXPECT_EQ(player->mana() - 50, c.manaGain) << c.weapon << " " << c.draw;
    // Stops the test on a mismatch, because reading back() of an empty blow list below would be
    // undefined.
    ASSERT_EQ(target->hits() - blowsBefore, c.strikes) << c.weapon << " " << c.draw;
    if (c.strikes) EXPECT_EQ(target->blows.back().damage, 7 + c.enchant + 2) << "Attack + Enchant + magic bonus";
    EXPECT_EQ(tw.random().pendingFloats(), 1u) << "the chance is drawn once";
  }
}

TEST_F(Procs, AbsorbRestoresOneToThreeAndNoTargetMeansNoStrike) {
  // Both ends of Range(0,3), whose upper bound is excluded: 1 + 0 gives 51 and 1 + 2 gives 53.
  for (int draw : {0, 2}) {
    player->health(50);
    tw.random().PushFloat(0.0f);
    tw.random().PushInt(draw);
    MagicManager::Instance()->GearMagicActivation(player, Weapon(920), nullptr);
    EXPECT_EQ(player->health(), 51 + draw);
  }
  tw.random().PushFloat(0.0f);
  // Enchant 99 raises the chance to 0.05 + 0.99 = 1.04, so the missing target is the only thing
  // that can hold back the strike.
  MagicManager::Instance()->GearMagicActivation(player, Weapon(922, 99), nullptr);
  EXPECT_EQ(tw.random().pendingFloats(), 0u) << "drawn even without a target";
  EXPECT_TRUE(All<SingleDamage>().empty());
}

}  // namespace
