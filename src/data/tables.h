/*
 * Describes each master table as a list of columns and generates the row structs, table classes
 * and loaders from these lists. A list calls F(type, name) per column, and QM_RECORD turns it into
 * a row struct whose VisitFields lets LoadRows match JSON cells to members. QM_MASTER_TABLES names
 * each table once and is expanded with different macros for the classes, the MasterTables fields
 * and the LoadTable calls. A new table therefore needs a column list, a QM_RECORD named
 * <Class>Entity and an entry there. Columns can be std::string, bool, int or float; ReadCell does
 * not compile for other types.
 */
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/enums.h"
#include "data/record.h"

// The master tables: read-only content, one table class per table (named in the
// singular) holding its rows in `Entities`. Row order is the order of every
// first-match lookup and of every list shown on screen.

#define QM_CHARACTER_ENTITY(F)                                                                                   \
  F(int, Str) F(int, Dex) F(int, Con) F(int, Int) F(int, Wis) F(std::string, DefaultWeapon)                      \
  F(std::string, DefaultArmor) F(std::string, DefaultWherehouseItem) F(int, DefaultWherehouseItemValue)           \
  F(std::string, DefaultShape) F(std::string, AttackType) F(int, StartHp) F(int, StartMp) F(int, AttackSpeed)     \
  F(int, AttackRange)
// Has neither Id nor StringId, so FindById and FindByStringId do not compile for it; rows are
// reached by position or through FindFirst and FindAll.
QM_RECORD(CharacterEntity, QM_CHARACTER_ENTITY);

// The ten item slots are separate members, not an array, so code that walks them has to name each
// one. An unused slot still needs its key with a string value: a missing key or a null is an error
// that leaves the whole table empty.
#define QM_COMMON_DROP_ENTITY(F)                                                                                  \
  F(std::string, StringId) F(int, DropRate) F(std::string, Item0) F(std::string, Item1) F(std::string, Item2)     \
  F(std::string, Item3) F(std::string, Item4) F(std::string, Item5) F(std::string, Item6) F(std::string, Item7)   \
  F(std::string, Item8) F(std::string, Item9)
QM_RECORD(CommonDropEntity, QM_COMMON_DROP_ENTITY);

// Materials are pairs that share a digit: MaterialItem2 goes with MaterialValue2. The bool columns
// accept only true and false; a 0 or 1 is reported as an integer and the file does not load.
#define QM_CRAFT_ENTITY(F)                                                                                        \
  F(int, Id) F(std::string, StringId) F(std::string, Type) F(std::string, ResultItem) F(int, ResultValue)         \
  F(std::string, OriginalItem) F(bool, EnchantSuccession) F(bool, OriginalItemPenalty)                             \
  F(std::string, MaterialItem0) F(int, MaterialValue0) F(std::string, MaterialItem1) F(int, MaterialValue1)        \
  F(std::string, MaterialItem2) F(int, MaterialValue2) F(std::string, MaterialItem3) F(int, MaterialValue3)        \
  F(int, Cost) F(int, Success)
QM_RECORD(CraftEntity, QM_CRAFT_ENTITY);

// Level is the only way to tell rows apart, so a lookup takes FindFirst with a test on it. MaxExp
// stops at 2147483647; a larger number in the file is refused, not wrapped.
#define QM_EXP_TABLE_ENTITY(F) F(int, Level) F(int, MaxExp)
QM_RECORD(ExpTableEntity, QM_EXP_TABLE_ENTITY);

// Str, Dex, Con, Int and Wis are spelled as in CharacterEntity, MagicBuffEntity and
// ShapeChangeEntity, so a template that reads them fits all four. ItemEntity has them in capitals
// and does not fit.
#define QM_FRIEND_ENTITY(F)                                                                                       \
  F(int, Id) F(std::string, StringId) F(std::string, Tier) F(std::string, AttackType) F(std::string, Book)       \
  F(int, Str) F(int, Dex) F(int, Con) F(int, Int) F(int, Wis) F(std::string, Magic0) F(std::string, Magic1)      \
  F(std::string, Magic2) F(std::string, Magic3) F(std::string, Magic4)
QM_RECORD(FriendEntity, QM_FRIEND_ENTITY);

// FindConstant compares Name with the text EnumName gives for a ConstantName. A name changed on
// one side only makes that lookup return nullopt, although the table still loads.
#define QM_GAME_CONSTANT_ENTITY(F) F(std::string, Name) F(int, Value)
QM_RECORD(GameConstantEntity, QM_GAME_CONSTANT_ENTITY);

// Apart from Id these columns are plain strings. Loading checks that a cell is a string, not that
// its text is a known trigger, state or action, so a misspelt value gets through and matters only
// where it is compared.
#define QM_GAME_EVENT_TRIGGER_ENTITY(F)                                                                           \
  F(int, Id) F(std::string, StringId) F(std::string, TriggerType) F(std::string, TriggerValue)                    \
  F(std::string, ConditionQuest) F(std::string, ConditionQuestState) F(std::string, ConditionQuest2)              \
  F(std::string, ConditionQuestState2) F(std::string, EventAction) F(std::string, EventActionValue)               \
  F(std::string, LinkedQuest)
QM_RECORD(GameEventTriggerEntity, QM_GAME_EVENT_TRIGGER_ENTITY);

// Weight is the single float column and takes 2 as well as 2.5. A 2.5 in one of the int columns is
// an error and leaves the table empty.
#define QM_ITEM_ENTITY(F)                                                                                         \
  F(int, Id) F(std::string, StringId) F(std::string, Tier) F(std::string, Icon) F(std::string, Type)             \
  F(bool, Delete) F(bool, Description) F(bool, Overlap) F(int, OverlapMaxNumber) F(float, Weight)                 \
  F(bool, RegistQuickSlot) F(bool, AutoUse) F(std::string, Equipable) F(int, Cooldown) F(int, SafePowerUp)        \
  F(std::string, Hands) F(int, Attack) F(int, ExtraDamage) F(int, MeleeDamage) F(int, RangeDamage)                \
  F(int, MagicDamage) F(int, HitBonus) F(int, MagicBonus) F(bool, UndeadDamage) F(bool, DemonDamage)              \
  F(bool, Unbreakable) F(int, Defence) F(int, DamageReduction) F(int, MaxHp) F(int, MaxMp) F(int, STR)            \
  F(int, DEX) F(int, INT) F(int, CON) F(int, WIS) F(int, HpRegen) F(int, MpRegen) F(int, MoveSpeed)               \
  F(int, AttackSpeed) F(int, CriticalRate) F(int, CriticalDamage) F(int, CarableWeight) F(std::string, GearMagic)
QM_RECORD(ItemEntity, QM_ITEM_ENTITY);

// The five columns from Normal to Legendary are independent ints. Loading checks neither their
// sign nor their sum, so a rule that ties them together has to be kept by the data or by the code
// that reads them.
#define QM_ITEM_BOX_ENTITY(F)                                                                                     \
  F(std::string, StringId) F(std::string, Type) F(int, Normal) F(int, Uncommon) F(int, Rare) F(int, Epic)        \
  F(int, Legendary)
QM_RECORD(ItemBoxEntity, QM_ITEM_BOX_ENTITY);

// Pastes the digit into three names: n = 3 gives Item3, Item3Enchant and Item3Count. Ten slots
// plus StringId make 31 required columns. Pass a literal digit, because ## does not expand a macro
// given as n.
#define QM_PACKAGE_SLOT(F, n) F(std::string, Item##n) F(int, Item##n##Enchant) F(int, Item##n##Count)
#define QM_ITEM_PACKAGE_ENTITY(F)                                                                                 \
  F(std::string, StringId) QM_PACKAGE_SLOT(F, 0) QM_PACKAGE_SLOT(F, 1) QM_PACKAGE_SLOT(F, 2)                      \
  QM_PACKAGE_SLOT(F, 3) QM_PACKAGE_SLOT(F, 4) QM_PACKAGE_SLOT(F, 5) QM_PACKAGE_SLOT(F, 6)                         \
  QM_PACKAGE_SLOT(F, 7) QM_PACKAGE_SLOT(F, 8) QM_PACKAGE_SLOT(F, 9)
QM_RECORD(ItemPackageEntity, QM_ITEM_PACKAGE_ENTITY);

// Has both Id and StringId, so either lookup works. Loading does not check that they are unique;
// if two rows share one, the lookups return the earlier row and the later one is hidden.
#define QM_MAGIC_ENTITY(F)                                                                                        \
  F(int, Id) F(std::string, StringId) F(std::string, Icon) F(std::string, Tier) F(int, UseMana) F(int, Cooldown) \
  F(std::string, Type) F(std::string, Book)
QM_RECORD(MagicEntity, QM_MAGIC_ENTITY);

// Duration is an int here but a float in the other magic tables that have it, so 1.5 loads there
// and is refused here.
#define QM_MAGIC_BUFF_ENTITY(F)                                                                                   \
  F(int, Id) F(std::string, StringId) F(std::string, Icon) F(std::string, Background) F(int, Duration)           \
  F(int, Str) F(int, Dex) F(int, Int) F(int, Con) F(int, Wis) F(int, HpRegen) F(int, MpRegen) F(int, MoveSpeed)  \
  F(int, AttackSpeed) F(int, ReduceRegenTime) F(int, MeleeDamage) F(int, RangeDamage) F(int, MagicDamage)         \
  F(int, Armor) F(int, CriticalRate) F(int, CriticalDamage) F(int, DamageReduction)
QM_RECORD(MagicBuffEntity, QM_MAGIC_BUFF_ENTITY);

// From here to MagicSingleDamageEntity the rows have a StringId but no Id, so FindByStringId is
// their lookup and FindById does not compile.
#define QM_MAGIC_BULLET_ENTITY(F) F(std::string, StringId) F(float, Speed) F(int, Damage) F(std::string, DamageType)
QM_RECORD(MagicBulletEntity, QM_MAGIC_BULLET_ENTITY);

// Has the columns of MagicBulletEntity plus ThoneNumber, but the two structs are unrelated types:
// a change to the common columns has to be made in both lists.
#define QM_MAGIC_BULLET_THONE_ENTITY(F) \
  F(std::string, StringId) F(float, Speed) F(int, Damage) F(int, ThoneNumber) F(std::string, DamageType)
QM_RECORD(MagicBulletThoneEntity, QM_MAGIC_BULLET_THONE_ENTITY);

#define QM_MAGIC_BULLET_WAVE_ENTITY(F)                                                                            \
  F(std::string, StringId) F(int, WaveObjectCount) F(float, ObjectSpacing) F(float, Speed) F(int, Damage)        \
  F(std::string, DamageType)
QM_RECORD(MagicBulletWaveEntity, QM_MAGIC_BULLET_WAVE_ENTITY);

// Has AttackRange but no Radius; the next table has Radius but no AttackRange, and
// MagicMultiDamageCircleEntity has both. Code written for one does not carry over by member name.
#define QM_MAGIC_DAMAGE_CIRCLE_ENTITY(F) \
  F(std::string, StringId) F(float, AttackRange) F(int, Damage) F(std::string, DamageType)
QM_RECORD(MagicDamageCircleEntity, QM_MAGIC_DAMAGE_CIRCLE_ENTITY);

// The damage member is DotDamage here and in MagicWaveDotDamageCircleEntity, so a template that
// reads row.Damage does not compile for these two.
#define QM_MAGIC_DOT_DAMAGE_CIRCLE_ENTITY(F)                                                                      \
  F(std::string, StringId) F(float, Duration) F(float, Radius) F(float, DotInterval) F(int, DotDamage)           \
  F(std::string, DamageType)
QM_RECORD(MagicDotDamageCircleEntity, QM_MAGIC_DOT_DAMAGE_CIRCLE_ENTITY);

#define QM_MAGIC_FIREBALL_ENTITY(F) F(std::string, StringId) F(float, Range) F(int, Damage) F(std::string, DamageType)
QM_RECORD(MagicFireballEntity, QM_MAGIC_FIREBALL_ENTITY);

#define QM_MAGIC_HEAL_ENTITY(F) F(std::string, StringId) F(std::string, Target) F(int, HealAmount)
QM_RECORD(MagicHealEntity, QM_MAGIC_HEAL_ENTITY);

// AttackInterval, like the other float columns, may load as zero or negative, since ReadCell
// checks only type and range. Code that divides by an interval or steps a timer with it has to
// allow for that.
#define QM_MAGIC_MULTI_ATTACK_ENTITY(F) F(std::string, StringId) F(int, AttackNumber) F(float, AttackInterval)
QM_RECORD(MagicMultiAttackEntity, QM_MAGIC_MULTI_ATTACK_ENTITY);

#define QM_MAGIC_MULTI_DAMAGE_CIRCLE_ENTITY(F)                                                                    \
  F(std::string, StringId) F(float, Duration) F(float, Radius) F(float, AttackRange) F(float, DamageInterval)    \
  F(int, Damage) F(std::string, DamageType)
QM_RECORD(MagicMultiDamageCircleEntity, QM_MAGIC_MULTI_DAMAGE_CIRCLE_ENTITY);

#define QM_MAGIC_MULTI_FIREBALL_ENTITY(F)                                                                         \
  F(std::string, StringId) F(float, Radius) F(float, Duration) F(float, FireInterval) F(float, Range)            \
  F(int, Damage) F(std::string, DamageType)
QM_RECORD(MagicMultiFireballEntity, QM_MAGIC_MULTI_FIREBALL_ENTITY);

#define QM_MAGIC_ORBITAL_DAMAGE_ENTITY(F)                                                                         \
  F(std::string, StringId) F(float, Duration) F(float, Distance) F(float, Speed) F(int, Damage)                  \
  F(std::string, DamageType)
QM_RECORD(MagicOrbitalDamageEntity, QM_MAGIC_ORBITAL_DAMAGE_ENTITY);

#define QM_MAGIC_SINGLE_DAMAGE_ENTITY(F) F(std::string, StringId) F(int, Damage) F(std::string, DamageType)
QM_RECORD(MagicSingleDamageEntity, QM_MAGIC_SINGLE_DAMAGE_ENTITY);

// CumulativeNumber is stored data. Loading neither derives it from MaxNumber nor compares the two,
// so an edit to one leaves the other as it was.
#define QM_MAGIC_UPGRADE_ENTITY(F) F(int, Level) F(int, MaxNumber) F(int, CumulativeNumber) F(int, Cost)
QM_RECORD(MagicUpgradeEntity, QM_MAGIC_UPGRADE_ENTITY);

// Shares WaveObjectCount and ObjectSpacing with MagicBulletWaveEntity, but the speed member is
// ObjectSpeed here and Speed there.
#define QM_MAGIC_WAVE_DOT_DAMAGE_CIRCLE_ENTITY(F)                                                                 \
  F(std::string, StringId) F(float, Duration) F(int, WaveObjectCount) F(float, ObjectSpacing)                    \
  F(float, ObjectSpeed) F(float, Radius) F(float, DotInterval) F(int, DotDamage) F(std::string, DamageType)
QM_RECORD(MagicWaveDotDamageCircleEntity, QM_MAGIC_WAVE_DOT_DAMAGE_CIRCLE_ENTITY);

// The gates, Monster0 to Monster4 and Boss are kept as text and not resolved while loading, so
// code that passes one to FindByStringId has to handle nullptr.
#define QM_MAP_ENTITY(F)                                                                                          \
  F(int, Id) F(std::string, StringId) F(std::string, Area) F(std::string, Type) F(std::string, Background)       \
  F(bool, Teleportable) F(bool, DefaultUnlock) F(int, TeleportCost) F(int, GateUnlockCost)                        \
  F(std::string, GateWest) F(std::string, GateEast) F(std::string, GateNorth) F(std::string, GateSouth)          \
  F(int, Level) F(std::string, Monster0) F(std::string, Monster1) F(std::string, Monster2)                         \
  F(std::string, Monster3) F(std::string, Monster4) F(std::string, Boss) F(int, BossRegenTime)                    \
  F(std::string, Environment) F(int, MonsterNumber)
QM_RECORD(MapEntity, QM_MAP_ENTITY);

// Easy, Normal and Hard are spelled out as separate count and reward members. One more difficulty
// means a new member in each group and the new keys in each row of the file, since a missing key
// fails the load.
#define QM_MAP_DUNGEON_ENTITY(F)                                                                                  \
  F(std::string, StringId) F(int, UnlockLevel) F(int, BossSpawnTime) F(int, TimeLimit) F(std::string, MonsterType) \
  F(int, EasyMonsterCount) F(int, NormalMonsterCount) F(int, HardMonsterCount) F(std::string, EasyReward)         \
  F(std::string, NormalReward) F(std::string, HardReward)
QM_RECORD(MapDungeonEntity, QM_MAP_DUNGEON_ENTITY);

// Loading does not compare MinValue with MaxValue, so code that draws a number between them cannot
// assume they are in order.
#define QM_MISSION_ENTITY(F)                                                                                      \
  F(std::string, Difficulty) F(std::string, RewardType) F(std::string, RewardTarget) F(int, MinValue)            \
  F(int, MaxValue) F(std::string, UnlockQuest)
QM_RECORD(MissionEntity, QM_MISSION_ENTITY);

#define QM_MISSION_GENERATE_ENTITY(F) \
  F(std::string, Difficulty) F(int, MissionNumber) F(int, GoalNormal) F(int, GoalBoss)
QM_RECORD(MissionGenerateEntity, QM_MISSION_GENERATE_ENTITY);

// The drops are five groups of three members, 15 in all, with the group in the name and the digit
// as the slot. Weekness is the member's real spelling, and code has to use it as it stands.
#define QM_MONSTER_ENTITY(F)                                                                                      \
  F(int, Id) F(std::string, StringId) F(std::string, PrefabType) F(std::string, Prefab) F(std::string, Type)     \
  F(bool, Undead) F(bool, Demon) F(bool, ToughSkinned) F(bool, Poison) F(std::string, Weekness)                   \
  F(int, AttackSpeed) F(int, MoveSpeed) F(std::string, VeryCommonlyDrop0) F(std::string, VeryCommonlyDrop1)       \
  F(std::string, VeryCommonlyDrop2) F(std::string, CommonlyDrop0) F(std::string, CommonlyDrop1)                   \
  F(std::string, CommonlyDrop2) F(std::string, UncommonlyDrop0) F(std::string, UncommonlyDrop1)                   \
  F(std::string, UncommonlyDrop2) F(std::string, RarelyDrop0) F(std::string, RarelyDrop1)                         \
  F(std::string, RarelyDrop2) F(std::string, VeryRarelyDrop0) F(std::string, VeryRarelyDrop1)                     \
  F(std::string, VeryRarelyDrop2)
QM_RECORD(MonsterEntity, QM_MONSTER_ENTITY);

// RestrictedQuantity is a flag, not an amount: a number in that column is refused.
#define QM_PREMIUM_SHOP_ENTITY(F)                                                                                 \
  F(int, Id) F(std::string, StringId) F(std::string, Category) F(std::string, PriceType) F(int, Price)           \
  F(std::string, Icon) F(std::string, Composition) F(int, CompositionValue) F(bool, RestrictedQuantity)           \
  F(int, RefreshTime)
QM_RECORD(PremiumShopEntity, QM_PREMIUM_SHOP_ENTITY);

// Works like QM_PACKAGE_SLOT: n = 1 gives RewardType1, RewardTarget1 and RewardValue1. The five
// rewards make up 15 of the quest's 21 columns.
#define QM_QUEST_REWARD(F, n) F(std::string, RewardType##n) F(std::string, RewardTarget##n) F(int, RewardValue##n)
#define QM_QUEST_ENTITY(F)                                                                                        \
  F(int, Id) F(std::string, StringId) F(std::string, MissionType) F(std::string, MissionTarget)                   \
  F(int, MissionValue) QM_QUEST_REWARD(F, 0) QM_QUEST_REWARD(F, 1) QM_QUEST_REWARD(F, 2) QM_QUEST_REWARD(F, 3)    \
  QM_QUEST_REWARD(F, 4) F(bool, ChangeDescription)
QM_RECORD(QuestEntity, QM_QUEST_ENTITY);

// Rows have no key of their own, and several may carry the same Quest. FindFirst then gives just
// the earliest, while FindAll gives the whole set in row order.
#define QM_QUEST_DROP_ENTITY(F) \
  F(std::string, Quest) F(std::string, DropType) F(std::string, DropTarget) F(std::string, DropItem) F(int, DropRate)
QM_RECORD(QuestDropEntity, QM_QUEST_DROP_ENTITY);

#define QM_QUEST_KILL_ENTITY(F) F(std::string, Quest) F(std::string, Monster)
QM_RECORD(QuestKillEntity, QM_QUEST_KILL_ENTITY);

#define QM_RUNE_WORD_ENTITY(F)                                                                                    \
  F(int, Id) F(std::string, StringId) F(std::string, Target) F(std::string, RuneWordEffectType)                   \
  F(int, RuneWordEffectValue) F(int, RuneWordEffectUpgradeValue) F(std::string, Rune0) F(std::string, Rune1)      \
  F(std::string, Rune2) F(std::string, Rune3) F(std::string, Rune4) F(int, Cost) F(int, Success)
QM_RECORD(RuneWordEntity, QM_RUNE_WORD_ENTITY);

#define QM_SHAPE_CHANGE_ENTITY(F)                                                                                 \
  F(int, Id) F(std::string, StringId) F(std::string, Tier) F(std::string, AttackType) F(std::string, Type)       \
  F(std::string, Book) F(int, Str) F(int, Dex) F(int, Con) F(int, Int) F(int, Wis)
QM_RECORD(ShapeChangeEntity, QM_SHAPE_CHANGE_ENTITY);

// Nothing keeps an Item from appearing in several rows, so a search by Item alone stops at the
// first Price; test Type as well where it matters.
#define QM_SHOP_ENTITY(F) F(std::string, Type) F(std::string, Item) F(int, Price)
QM_RECORD(ShopEntity, QM_SHOP_ENTITY);

// The tables in the order the data manager holds them: X(table class, field).
#define QM_MASTER_TABLES(X)                                                                                       \
  X(Character, Characters) X(CommonDrop, CommonDrops) X(GameConstant, GameConstants) X(Craft, Crafts)            \
  X(GameEventTrigger, GameEventTriggers) X(ExpTable, ExpTables) X(Friend, Friends) X(Item, Items)                 \
  X(ItemBox, ItemBoxes) X(ItemPackage, ItemPackages) X(Magic, Magics) X(MagicBuff, MagicBuffs)                     \
  X(MagicBullet, MagicBullets) X(MagicBulletThone, MagicBulletThones) X(MagicBulletWave, MagicBulletWaves)         \
  X(MagicDamageCircle, MagicDamageCircles) X(MagicDotDamageCircle, MagicDotDamageCircles)                          \
  X(MagicFireball, MagicFireballs) X(MagicHeal, MagicHeals) X(MagicMultiAttack, MagicMultiAttacks)                 \
  X(MagicMultiDamageCircle, MagicMultiDamageCircles) X(MagicMultiFireball, MagicMultiFireballs)                    \
  X(MagicOrbitalDamage, MagicOrbitalDamages) X(MagicSingleDamage, MagicSingleDamages)                              \
  X(MagicUpgrade, MagicUpgrades) X(MagicWaveDotDamageCircle, MagicWaveDotDamageCircles) X(Map, Maps)               \
  X(MapDungeon, MapDungeons) X(Mission, Missions) X(MissionGenerate, MissionGenerates) X(Monster, Monsters)        \
  X(PremiumShop, PremiumShops) X(Quest, Quests) X(QuestDrop, QuestDrops) X(QuestKill, QuestKills)                  \
  X(RuneWord, RuneWords) X(ShapeChange, ShapeChanges) X(Shop, Shops)

// LoadRows learns the element type from the Row alias. The entity name is pasted together, so
// X(Map, Maps) compiles only if MapEntity is already defined.
#define QM_DECLARE_TABLE_CLASS(Class, Field)    \
  struct Class {                                \
    using Row = Class##Entity;                  \
    std::vector<Class##Entity> Entities;        \
  };
QM_MASTER_TABLES(QM_DECLARE_TABLE_CLASS)
#undef QM_DECLARE_TABLE_CLASS

// All 38 tables, for code that needs them without the data manager (the
// content check, tools, benchmarks).
struct MasterTables {
// Gives members such as `Map Maps;`, the names that LoadMasterTables reaches as holder.Field.
#define QM_DECLARE_TABLE_FIELD(Class, Field) Class Field;
  QM_MASTER_TABLES(QM_DECLARE_TABLE_FIELD)
#undef QM_DECLARE_TABLE_FIELD
};

// --- Lookups: first match in row order ---------------------------------------

template <class Row>
const Row* FindById(const std::vector<Row>& rows, int id) {
  // The pointer refers to an element of `rows`, not a copy, so it goes stale when the table is
  // loaded again or the vector grows. nullptr means no match.
  for (const auto& row : rows)
    if (row.Id == id) return &row;
  return nullptr;
}

// The comparison is exact and case-sensitive. As in FindById, the scan is linear and the result
// points into `rows`.
template <class Row>
const Row* FindByStringId(const std::vector<Row>& rows, std::string_view stringId) {
  for (const auto& row : rows)
    if (row.StringId == stringId) return &row;
  return nullptr;
}

// The predicate is not called again once it has returned true, so one that counts or collects sees
// only the rows up to the match.
template <class Row, class Pred>
const Row* FindFirst(const std::vector<Row>& rows, Pred&& pred) {
  for (const auto& row : rows)
    if (pred(row)) return &row;
  return nullptr;
}

// Collects pointers in row order, so `rows` has to outlive the result; passing a temporary vector
// would leave them dangling. No match gives an empty vector.
template <class Row, class Pred>
std::vector<const Row*> FindAll(const std::vector<Row>& rows, Pred&& pred) {
  std::vector<const Row*> found;
  for (const auto& row : rows)
    if (pred(row)) found.push_back(&row);
  return found;
}

// The Value of the first GameConstants row named after `name`.
std::optional<int> FindConstant(const GameConstant& table, ConstantName name);

// --- Loading -----------------------------------------------------------------

// Reads <dir>/<Field>.json for one table: {"Entities": [{column: value, ...}, ...]}.
// Problems are appended to `errors` as "<Field> row <n> column <Column>: <what>"
// (rows counted from 0); every row is examined, and a file with any problem
// leaves the table empty rather than half-filled.
#define QM_DECLARE_TABLE_LOAD(Class, Field) \
  bool LoadTable(const std::string& path, const char* tableName, Class& table, std::vector<std::string>& errors);
// Each table class gets its own overload, chosen by the type of `table`. The definitions expand
// from the same list, so a new entry there gains both.
QM_MASTER_TABLES(QM_DECLARE_TABLE_LOAD)
#undef QM_DECLARE_TABLE_LOAD

// Loads all 38 tables from `dir` into any holder with the tables' fields (the
// data manager or MasterTables). Returns every problem found; empty when all loaded.
template <class Holder>
std::vector<std::string> LoadMasterTables(const std::string& dir, Holder& holder) {
  // One list collects the messages of each call, and the bool from LoadTable is ignored so that a
  // bad file does not stop the rest. For X(Map, Maps) the literals join into "/Maps.json" after
  // `dir`, so renaming a field also changes the file it is read from.
  std::vector<std::string> errors;
#define QM_LOAD_TABLE(Class, Field) LoadTable(dir + "/" #Field ".json", #Field, holder.Field, errors);
  QM_MASTER_TABLES(QM_LOAD_TABLE)
#undef QM_LOAD_TABLE
  return errors;
}

// The names of the table fields in order.
const std::vector<std::string>& MasterTableNames();
