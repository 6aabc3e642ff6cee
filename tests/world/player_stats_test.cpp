/*
 * Checks how the hero's numbers are built from the character row, the worn gear, rune words, buff
 * totals and level, and how its body, saved buffs and experience follow from the same set-up.
 * Small builders make table and save rows, and GoldenHero and Leveller assemble whole worlds from
 * them. Tables and save have to be filled before Spawn, which runs the first build. A value
 * changed later, in the tables or on the hero, counts only after another ResetMyStat. That method
 * starts from scratch each time, so repeating it must give the same numbers.
 */
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/anim/character_rig.h"
#include "engine/ui/ui.h"
#include "ui/widgets/placement.h"
#include "world/hero_fixture.h"

namespace {

using hero_test::HeroWorld;

ItemEntity Gear(int id, const char* type) {
  ItemEntity row;
  row.Id = id;
  row.StringId = std::string(type) + std::to_string(id);
  row.Type = type;
  return row;
}

// A rune word is worth value + perUpgrade x upgrade. Rune(1, "ExtraDamage", 3, 2) at upgrade 1
// gives 5.
RuneWordEntity Rune(int id, const char* kind, int value, int perUpgrade) {
  RuneWordEntity row;
  row.Id = id;
  row.RuneWordEffectType = kind;
  row.RuneWordEffectValue = value;
  row.RuneWordEffectUpgradeValue = perUpgrade;
  return row;
}

// ItemData is filled by position: id, a count of 1, enchant, slot, no breakage, rune word and its
// upgrade. A slot of -1 means the item is carried but not worn, and a rune of -1 means it has
// none.
ItemData Worn(int id, int slot, int enchant, int rune = -1, int runeUpgrade = 0) {
  return ItemData{id, 1, enchant, slot, 0, rune, runeUpgrade};
}

// Changes the row if the name is there and adds one only if it isn't, so a constant never ends up
// with two rows whose order would decide.
void SetConstant(DatabaseManager& db, const char* name, int value) {
  for (auto& row : db.GameConstants.Entities)
    if (row.Name == name) {
      row.Value = value;
      return;
    }
  db.GameConstants.Entities.push_back({name, value});
}

// Level 3 with two swords, plate and a belt at enchant 5, three rune words,
// buff totals, a regeneration factor of 0 and an attribute below zero.
struct GoldenHero : HeroWorld {
  Player* hero = nullptr;
  GoldenHero() {
    // Replaces the whole row, so no value from the shared test data slips into the expected
    // numbers.
    db->Characters.Entities[0] = CharacterEntity{};
    CharacterEntity& c = db->Characters.Entities[0];
    c.Str = 10, c.Dex = 8, c.Con = 10, c.Int = 6, c.Wis = 6;
    // Level 3 adds two level terms to these starting values. Health fits 100 + 2 x 15 constitution
    // + 20 from the plate + 20 from its rune word = 170; mana fits 30 + 2 x 5 wisdom + 10 from the
    // belt = 50.
    c.DefaultShape = "Hero", c.AttackType = "Sword", c.StartHp = 100, c.StartMp = 30, c.AttackRange = 1;
    for (auto [name, value] : std::vector<std::pair<const char*, int>>{{"HpRegenTime", 10},
                                                                       {"MpRegenTime", 6},
                                                                       {"ConPerHpRegenFactor", 5},
                                                                       {"WisPerMpRegenFactor", 0},
                                                                       {"DexPerRangeDamageFactor", 5},
                                                                       {"DexPerAccuracyFactor", 5},
                                                                       {"LevelPerAccuracyFactor", 2},
                                                                       {"IntPerMagicDamageFactor", 5},
                                                                       {"IntPerMagicBonusFactor", 10},
                                                                       {"StrPerMeleeDamageFactor", 5},
                                                                       {"StrToCarableWeightFactor", 10},
                                                                       {"DefaultMoveSpeed", 2},
                                                                       {"DefaultCriticalRate", 5},
                                                                       {"DefaultCriticalDamage", 50}})
      SetConstant(*db, name, value);

    ItemEntity swordA = Gear(1, "Sword");
    // The attack and the undead flag of this sword are lost, because the second sword replaces
    // them. Its plain bonuses still add up: strength is 10 + 1 + 2 from buffs = 13.
    swordA.Attack = 7, swordA.ExtraDamage = 1, swordA.HitBonus = 2, swordA.UndeadDamage = true, swordA.STR = 1;
    swordA.AttackSpeed = 10;
    ItemEntity swordB = Gear(2, "Sword");
    swordB.Attack = 9, swordB.ExtraDamage = 2, swordB.DemonDamage = true, swordB.Unbreakable = true;
    // The large penalty takes intelligence to 6 - 13 = -7, to pin down how negative values divide:
    // -7 / 5 gives -1 for magic damage, and -7 / 10 gives 0 for the magic bonus.
    swordB.DEX = -3, swordB.INT = -13;
    ItemEntity plate = Gear(3, "Armor");
    // Constitution becomes 10 + 2 + 3 from buffs = 15. Divided by 5 that is 3 health regeneration,
    // and the plate's 1 and the buff's 1 make it 5.
    plate.Defence = 10, plate.CON = 2, plate.DamageReduction = 2, plate.MaxHp = 20, plate.CarableWeight = 5;
    plate.HpRegen = 1, plate.MoveSpeed = -5;
    ItemEntity belt = Gear(4, "Belt");
    // Carried weight is 13 strength x 10, plus 5 from the plate and 30 from here, which is 165.
    belt.Defence = 1, belt.CarableWeight = 30, belt.MaxMp = 10;
    ItemEntity unworn = Gear(5, "Armor");
    // Large enough to stand out at once if an item that isn't worn were counted.
    unworn.Defence = 99;
    db->Items.Entities = {swordA, swordB, plate, belt, unworn};
    // With the upgrades given below, the first is worth 3 + 2 x 1 = 5 and the third 5 + 3 x 2 =
    // 11. The second has upgrade 0 and gives its plain 20.
    db->RuneWords.Entities = {Rune(1, "ExtraDamage", 3, 2), Rune(2, "MaxHp", 20, 10), Rune(3, "AttackSpeed", 5, 3)};
    db->userData.Level = 3;
    // Each entry has enchant 5, but not each one uses it for defence: 10 from the plate + 5 for
    // its enchant + 1 from the belt + 4 from buffs = 20.
    db->userData.inventoryData = {Worn(1, 1, 5, 1, 1), Worn(2, 2, 5), Worn(3, 4, 5, 2, 0), Worn(4, 6, 5, 3, 2),
                                  Worn(5, -1, 5)};
    db->health(60);
    // Far above the maximum of 50. The hero gets 50 while the store keeps 999.
    db->mana(999);

    hero = Spawn();
    // These totals are written directly, with no buff behind them, after Spawn has already built
    // the stats once. The rebuild at the end is what brings them in.
    hero->buffStr = 2, hero->buffDex = 1, hero->buffCon = 3, hero->buffWis = -1;
    hero->buffMoveSpeed = 10, hero->buffAttackSpeed = 4, hero->buffHpRegen = 1, hero->buffMpRegen = 2;
    // Melee damage is 13 / 5 = 2 from strength, 1 + 2 from the swords and 5 from the rune word,
    // less the 2 set here, which is 8. The regeneration periods shrink by 20%, from 10 to 8 and
    // from 6 to 4.8.
    hero->buffReduceRegenTime = 20, hero->buffMeleeDamage = -2, hero->buffRangeDamage = 1;
    hero->buffMagicDamage = 2, hero->buffArmor = 4, hero->buffCriticalRate = 3, hero->buffCriticalDamage = 10;
    hero->buffDamageReduction = 1;
    hero->ResetMyStat();
  }
};

// Reading each value as a double lets whole numbers, fractions and flags share one table; a flag
// reads as 0 or 1.
struct Field {
  const char* name;
  std::function<double(const Player&)> read;
  double expected;
};

const std::vector<Field>& GoldenFields() {
  // Speed bonuses are percentages. Movement gets 10 - 5 = 5, so 2 x 1.05 = 2.1. Attacks get 10
  // from the sword + 11 from the rune word + 4 from buffs = 25, and dividing by 1.25 turns 1 into
  // 0.8 and the delay of 0.3 into 0.24.
  static const std::vector<Field> fields = {
      {"level", [](const Player& p) { return p.level; }, 3},
      {"strength", [](const Player& p) { return p.strength; }, 13},
      {"dexterity", [](const Player& p) { return p.dexterity; }, 6},
      {"intelligence", [](const Player& p) { return p.intelligence; }, -7},
      {"constitution", [](const Player& p) { return p.constitution; }, 15},
      {"wisdom", [](const Player& p) { return p.wisdom; }, 5},
      {"startHealth", [](const Player& p) { return p.startHealth; }, 170},
      {"startMana", [](const Player& p) { return p.startMana; }, 50},
      {"health", [](const Player& p) { return p.health(); }, 60},
      {"mana", [](const Player& p) { return p.mana(); }, 50},
      {"attackRange", [](const Player& p) { return p.attackRange; }, 1},
      {"meleeAttack (the later sword)", [](const Player& p) { return p.meleeAttack; }, 9},
      {"rangeAttack", [](const Player& p) { return p.rangeAttack; }, 0},
      {"magicAttack", [](const Player& p) { return p.magicAttack; }, 0},
      {"defence (belt enchant left out)", [](const Player& p) { return p.defence; }, 20},
      {"accuracy", [](const Player& p) { return p.accuracy; }, 8},
      {"meleeExtraDamage", [](const Player& p) { return p.meleeExtraDamage; }, 8},
      {"rangeExtraDamage", [](const Player& p) { return p.rangeExtraDamage; }, 2},
      {"magicExtraDamage (-7/5 truncates to -1)", [](const Player& p) { return p.magicExtraDamage; }, 1},
      {"magicBonus", [](const Player& p) { return p.magicBonus; }, 0},
      {"carableWeight", [](const Player& p) { return p.carableWeight; }, 165},
      {"healthBonus", [](const Player& p) { return p.healthBonus; }, 20},
      {"manaBonus", [](const Player& p) { return p.manaBonus; }, 10},
      {"damageReduction", [](const Player& p) { return p.damageReduction; }, 3},
      {"criticalRate", [](const Player& p) { return p.criticalRate; }, 8},
      {"criticalDamage", [](const Player& p) { return p.criticalDamage; }, 60},
      {"hpRegen", [](const Player& p) { return p.hpRegen; }, 5},
      {"mpRegen (factor 0 adds 0)", [](const Player& p) { return p.mpRegen; }, 2},
      {"undeadExtraDamage", [](const Player& p) { return p.undeadExtraDamage; }, 0},
      {"demonExtraDamage", [](const Player& p) { return p.demonExtraDamage; }, 1},
      {"unbreakable", [](const Player& p) { return p.unbreakable; }, 1},
      {"fireAttack", [](const Player& p) { return p.fireAttack; }, 0},
      {"moveSpeedBonus", [](const Player& p) { return p.moveSpeedBonus; }, 5},
      {"moveSpeed", [](const Player& p) { return p.moveSpeed; }, 2.1},
      {"attackSpeedBonus", [](const Player& p) { return p.attackSpeedBonus; }, 25},
      {"attackSpeed", [](const Player& p) { return p.attackSpeed; }, 0.8},
      {"attackAnimationDelay", [](const Player& p) { return p.attackAnimationDelay; }, 0.24},
      {"originalHpRegenTime", [](const Player& p) { return p.originalHpRegenTime; }, 10},
      {"hpRegenTime", [](const Player& p) { return p.hpRegenTime; }, 8},
      {"mpRegenTime", [](const Player& p) { return p.mpRegenTime; }, 4.8},
      {"timeBetAttack", [](const Player& p) { return p.timeBetAttack; }, 1},
      {"attackDelay", [](const Player& p) { return p.attackDelay; }, 0.3},
  };
  return fields;
}

TEST(PlayerStats, GoldenRebuildFieldByFieldAndAgainTheSame) {
  GoldenHero g;
  ASSERT_NE(g.hero, nullptr);
  std::vector<double> first;
  for (const Field& f : GoldenFields()) {
    double v = f.read(*g.hero);
    EXPECT_NEAR(v, f.expected, 1e-5) << f.name;
    first.push_back(v);
  }
  EXPECT_EQ(g.db->health(), 60);
  EXPECT_EQ(g.db->mana(), 999);  // raised or kept, never capped

  g.hero->ResetMyStat();
  // Compared exactly, without the tolerance used above. A total that was added to and not reset
  // would grow on this second build.
  for (size_t i = 0; i < first.size(); ++i)
    EXPECT_EQ(GoldenFields()[i].read(*g.hero), first[i]) << GoldenFields()[i].name;
}

TEST(PlayerStats, LevelOneAddsNoLevelTermsAndStoredHealthIsRaisedNotCapped) {
  struct Case {
    int stored, health, storedAfter;
  };
  // Health below 1 is raised to 1 in the hero and in the store. Above the maximum only the hero's
  // value is cut: a stored 500 gives 100 and stays 500, so a later, higher maximum can still use
  // it.
  for (const Case& c : {Case{0, 1, 1}, Case{-20, 1, 1}, Case{40, 40, 40}, Case{500, 100, 500}}) {
    SCOPED_TRACE(c.stored);
    HeroWorld w;
    w.db->health(c.stored);
    // Mana has a floor of 0, where health has 1.
    w.db->mana(-3);
    Player* hero = w.Spawn();
    EXPECT_EQ(hero->startHealth, w.db->Characters.Entities[0].StartHp);
    EXPECT_EQ(hero->health(), c.health);
    EXPECT_EQ(w.db->health(), c.storedAfter);
    EXPECT_EQ(hero->mana(), 0);
    EXPECT_EQ(w.db->mana(), 0);
  }
}

TEST(PlayerStats, AttackSpeedFactorAndRegenPeriodsHaveAFloor) {
  HeroWorld w;
  Player* hero = w.Spawn();
  // A bonus of -100% would make the factor 0, and the attack times are divided by it. It is held
  // at 0.1, so attacks become at most ten times slower.
  hero->buffAttackSpeed = -100;
  hero->buffReduceRegenTime = 100;
  // A full reduction would leave regeneration periods of 0. They stop at 0.1 s, so there is always
  // a wait between two ticks.
  hero->ResetMyStat();
  EXPECT_FLOAT_EQ(hero->attackSpeed, hero->timeBetAttack / 0.1f);
  EXPECT_FLOAT_EQ(hero->attackAnimationDelay, hero->attackDelay / 0.1f);
  EXPECT_FLOAT_EQ(hero->hpRegenTime, 0.1f);
  EXPECT_FLOAT_EQ(hero->mpRegenTime, 0.1f);
}

TEST(PlayerStats, ShapeBonusOnlyWhileAShapeBuffRuns) {
  HeroWorld w;
  ShapeChangeEntity wolf;
  wolf.Id = 1, wolf.StringId = "WolfShape", wolf.AttackType = "Sword", wolf.Str = 3, wolf.Dex = 2, wolf.Int = -1;
  w.db->ShapeChanges.Entities = {wolf};
  // Stores a current shape without any buff to go with it, as a save might hold.
  w.db->currentShape(1);
  Player* hero = w.Spawn();
  const int baseStr = hero->strength, baseDex = hero->dexterity, baseInt = hero->intelligence;
  EXPECT_EQ(baseStr, w.db->Characters.Entities[0].Str);  // stored shape, no buff: nothing

  w.Buff(hero, "ShapeChange");
  // The shape's points enter at the rebuild, negative ones included: intelligence goes down by 1.
  hero->ResetMyStat();
  EXPECT_EQ(hero->strength, baseStr + 3);
  EXPECT_EQ(hero->dexterity, baseDex + 2);
  EXPECT_EQ(hero->intelligence, baseInt - 1);

  // A shape the save names but the tables lack: no bonus, a warning, no error.
  for (int stored : {-1, 42}) {
    w.tw.ClearLogs();
    // The buff is still running, so the rebuild does look for the shape, finds none and returns to
    // the hero's own strength, with one warning for each rebuild.
    w.db->currentShape(stored);
    hero->ResetMyStat();
    EXPECT_EQ(hero->strength, baseStr);
    EXPECT_EQ(w.Warnings().size(), 1u) << stored;
  }
}

TEST(PlayerStats, SavedRowsTheTablesLackAreSkippedWithAWarning) {
  HeroWorld w;
  ItemEntity sword = Gear(1, "Sword");
  sword.Attack = 6;
  w.db->Items.Entities = {sword};
  w.db->RuneWords.Entities = {};
  // The first entry has no item row and is skipped as a whole. The sword has a row but its rune
  // word 88 doesn't, so only the rune word is skipped and the attack of 6 still counts. The
  // warnings follow the order of the inventory.
  w.db->userData.inventoryData = {Worn(77, 4, 0), Worn(1, 1, 0, 88, 1)};
  Player* hero = w.Spawn();
  EXPECT_EQ(hero->meleeAttack, 6);
  auto warnings = w.Warnings();
  ASSERT_EQ(warnings.size(), 2u);
  EXPECT_NE(warnings[0].find("77"), std::string::npos);
  EXPECT_NE(warnings[1].find("88"), std::string::npos);
  for (const auto& line : w.tw.logs()) EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
}

TEST(PlayerStats, RuneWordsByTypeAndTheAttackTypeTheyFeed) {
  struct Case {
    const char* kind;
    const char* attackType;
    std::function<int(const Player&)> read;
    int gain;  // 4 + 2 x upgrade 1
  };
  const std::vector<Case> cases = {
      {"Str", "Sword", [](const Player& p) { return p.strength; }, 6},
      {"Hit", "Sword", [](const Player& p) { return p.accuracy; }, 6},
      {"MaxMp", "Sword", [](const Player& p) { return p.startMana; }, 6},
      {"MPRegen", "Sword", [](const Player& p) { return p.mpRegen; }, 6},
      {"RangeDamage", "Sword", [](const Player& p) { return p.rangeExtraDamage; }, 6},
      {"ExtraDamage", "Bow", [](const Player& p) { return p.rangeExtraDamage; }, 6},
      {"ExtraDamage", "Magic", [](const Player& p) { return p.magicExtraDamage; }, 6},
      {"CriticalDamage", "Sword", [](const Player& p) { return p.criticalDamage; }, 6},
      {"UndeadDamage", "Sword", [](const Player& p) { return p.undeadExtraDamage; }, 1},
      {"HPAbsorb", "Sword", [](const Player& p) { return p.hpRegen; }, 0},
  };
  // The rune word sits in a ring with no stats of its own, so the difference comes from the rune
  // word alone. ExtraDamage goes to the damage of the hero's attack type: range for Bow, magic for
  // Magic. UndeadDamage only sets a flag, so it gains 1 whatever its value, and HPAbsorb must not
  // leak into regeneration.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.kind) + " " + c.attackType);
    HeroWorld w;
    w.db->Characters.Entities[0].AttackType = c.attackType;
    w.db->Items.Entities = {Gear(3, "Ring")};
    w.db->RuneWords.Entities = {Rune(5, c.kind, 4, 2)};
    Player* hero = w.Spawn();
    // Read before the ring is worn, so the base value of each stat drops out of the comparison.
    const int before = c.read(*hero);
    w.db->userData.inventoryData = {Worn(3, 9, 0, 5, 1)};
    hero->ResetMyStat();
    EXPECT_EQ(c.read(*hero) - before, c.gain);
  }
}

// ---- body ----

TEST(PlayerShape, OwnShapeAndShapesTakeTheirBodyAndController) {
  HeroWorld w;
  ShapeChangeEntity witch;
  witch.Id = 3, witch.StringId = "FlameWitchShape", witch.AttackType = "Magic";
  ShapeChangeEntity odd;
  odd.Id = 4, odd.StringId = "WolfShape", odd.AttackType = "Claws";
  w.db->ShapeChanges.Entities = {witch, odd};
  Player* hero = w.Spawn();
  ASSERT_TRUE(hero->playerPrefabs);
  EXPECT_EQ(hero->playerPrefabs->gameObject()->name, "Hero");
  EXPECT_EQ(hero->playerPrefabs->transform()->parent(), hero->transform());
  EXPECT_EQ(hero->attackType, AttackType::Sword);
  EXPECT_EQ(hero->animator.get(), hero->playerPrefabs->animator());
  EXPECT_EQ(hero->animator->controller(), hero->controllers[0]);

  // Kept as a plain pointer to look at the old body after the change. That works only until the
  // next step, because destruction is deferred to it.
  engine::CharacterRig* own = hero->playerPrefabs.get();
  hero->ShapeChange(3);
  EXPECT_TRUE(own->destroyPending());
  EXPECT_EQ(hero->playerPrefabs->gameObject()->name, "FlameWitchShape");
  EXPECT_EQ(hero->attackType, AttackType::Magic);
  EXPECT_EQ(hero->animator->controller(), hero->controllers[2]);
  // The shared controller draws this body's own sheet.
  w.tw.Step();
  const std::string witchSheet = "Sprites/Body/ShapeChange/FlameWitchShape";
  auto* drawn = hero->playerPrefabs->GetComponent<engine::SpriteRenderer>();
  ASSERT_NE(drawn, nullptr);
  EXPECT_EQ(drawn->sprite, engine::Sprites::Find(witchSheet, "Idle_0"));
  // The controller is shared by the magic shapes. Without the change of sheet the animation would
  // draw the default mage here.
  EXPECT_NE(drawn->sprite, engine::Sprites::Find("Sprites/Body/ShapeChange/Default/Mage", "Idle_0"));

  hero->ShapeChange(4);  // an attack type the enumeration lacks fights with the sword
  EXPECT_EQ(hero->attackType, AttackType::Sword);
  EXPECT_EQ(hero->animator->controller(), hero->controllers[0]);

  w.tw.ClearLogs();
  hero->ShapeChange(99);  // a shape the tables lack: the hero's own
  EXPECT_EQ(hero->playerPrefabs->gameObject()->name, "Hero");
  EXPECT_EQ(w.Warnings().size(), 1u);
  w.tw.Step();
  // After the step the replaced bodies are gone and one rig is left, even after several changes in
  // the same frame.
  EXPECT_EQ(hero->GetComponentsInChildren<engine::CharacterRig>().size(), 1u);
}

// ---- saved buffs ----

TEST(PlayerBuffs, SavedBuffsWaitForTheBuffBar) {
  HeroWorld w;
  w.db->localData.buffData = {BuffData{1, 40}, BuffData{55, 10}};
  Player* hero = w.Spawn();
  ASSERT_NE(hero, nullptr);
  EXPECT_EQ(w.db->localData.buffData.size(), 2u);  // no bar: kept as saved, for a set-up that has one
  // Nothing is written, and even the unknown 55 is kept: without a bar the saved list isn't
  // processed at all.
  EXPECT_EQ(w.LocalSaves(), 0);
}

// ---- level ----

struct Leveller : HeroWorld {
  Player* hero = nullptr;
  MainScene* scene = nullptr;
  Leveller() {
    // Each row holds a level and the experience needed to leave it. Level 4 is the last, so its
    // 300 is only a full bar.
    db->ExpTables.Entities = {{1, 100}, {2, 146}, {3, 204}, {4, 300}};
    MapDungeonEntity crypt;
    crypt.StringId = "Crypt", crypt.UnlockLevel = 2;
    db->MapDungeons.Entities = {crypt};
    MapEntity town, cryptEasy, cryptHard;
    town.Id = 1, town.StringId = "Town", town.Area = "Town";
    cryptEasy.Id = 7, cryptEasy.Area = "Crypt";
    // Shares its area with map 7, which is listed first. Unlocking the dungeon is expected to open
    // 7 and not this one.
    cryptHard.Id = 8, cryptHard.Area = "Crypt";
    db->Maps.Entities = {town, cryptEasy, cryptHard};
    db->userData.mapData = {MapData{1}};
    scene = Scene(true);
    engine::Canvas* canvas = engine::CreateCanvas("Canvas");
    widgets::CreateHolders(canvas->transform(), {"ToastHolder"});  // where the level-up banner shows
    hero = Spawn();
    // Drops what set-up wrote, so only later saves are counted.
    ForgetFileSteps();
  }
  std::vector<int> Unlocked() const {
    std::vector<int> ids;
    for (const MapData& m : db->userData.mapData) ids.push_back(m.Id);
    return ids;
  }
};

TEST(PlayerLevel, ExperienceRaisesLevelsSavesEachCallAndUnlocksAtTheExactLevel) {
  struct Case {
    const char* name;
    int level, exp, gain;
    int levelAfter, expAfter, saves;
    std::vector<int> unlocked;
  };
  const std::vector<Case> cases = {
      {"short of the next level", 1, 10, 50, 1, 60, 1, {1}},
      {"exactly MaxExp, with the dungeon", 1, 0, 100, 2, 0, 2, {1, 7}},
      {"two levels in one call", 2, 0, 146 + 204 + 5, 4, 5, 2, {1}},
      {"the last level holds its bar full", 4, 290, 50, 4, 300, 1, {1}},
      {"no wrap at the last level", 4, 290, INT_MAX, 4, 300, 1, {1}},
  };
  // 355 experience at level 2 spends 146 and 204 and leaves 5 at level 4, with one nested call and
  // so two saves. The crypt opens on reaching exactly level 2, so a hero who starts there and
  // climbs further doesn't get it. At the last level the sum stops at 300, also for INT_MAX, where
  // adding to 290 would overflow an int.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Leveller l;
    l.db->userData.Level = c.level;
    l.db->userData.Exp = c.exp;
    l.db->health(40);
    // The level was written straight into the save, so the hero has to be rebuilt to take it over.
    // Otherwise the maximum health noted next would belong to the wrong level.
    l.hero->ResetMyStat();
    const int startHealth = l.hero->startHealth;
    l.ForgetFileSteps();
    l.tw.ClearLogs();
    l.hero->AddExp(c.gain);
    EXPECT_EQ(l.hero->level, c.levelAfter);
    EXPECT_EQ(l.db->userData.Level, c.levelAfter);
    EXPECT_EQ(l.db->userData.Exp, c.expAfter);
    EXPECT_EQ(l.Saves(), c.saves);  // one per call, the nested one included, plus the map unlock
    EXPECT_EQ(l.Unlocked(), c.unlocked);
    // The maximum grows with the level, but current health keeps its 40.
    EXPECT_EQ(l.hero->health(), 40);  // a level is no refill
    if (c.levelAfter > c.level) EXPECT_GT(l.hero->startHealth, startHealth);
    for (const auto& line : l.tw.logs())
      if (line.level >= engine::LogLevel::Warning) ADD_FAILURE() << line.text;
  }
}

}  // namespace
