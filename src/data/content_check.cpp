/*
 * Checks a content pack and collects one line of text per problem instead of stopping at the
 * first. RunContentCheck is the driver: it loads the tables, then checks the references between
 * them, then texts, then sprites, and a stage runs only when the ones before it found nothing.
 * Checker does much of the table stage: it first gathers the valid names of each kind into key
 * sets, then compares string columns of the rows with them. Row numbers in the messages count from
 * 0.
 */
#include "data/content_check.h"

#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>

#include "engine/assets.h"
#include "platform/locale/string_table.h"

#include <memory>
#include <stdexcept>
#include <unordered_set>

namespace {

// The text of a string column, found by name.
template <class Row>
const std::string& Text(const Row& row, std::string_view column) {
  // Walks the fields of the row and keeps the address of the string field whose name matches; if
  // constexpr leaves out other field types, since their address would not fit found. The result
  // refers into the row and lives as long as it does. A name that matches nothing is a mistake in
  // the calling code, not in the content, so it throws instead of adding a problem.
  const std::string* found = nullptr;
  Row::VisitFields(row, [&](const char* name, const auto& field) {
    if constexpr (std::is_same_v<std::decay_t<decltype(field)>, std::string>)
      if (column == name) found = &field;
  });
  if (!found) throw std::logic_error("no text column " + std::string(column));
  return *found;
}

// A set of allowed texts with the words that describe it. The words go straight into a message
// after "expected" or "is not", so they carry their own article where one is needed.
struct KeySet {
  std::string what;  // "Items StringId"
  std::unordered_set<std::string> keys;
  bool Has(const std::string& key) const { return keys.contains(key); }
};

template <class Row, class Get>
KeySet Keys(const std::vector<Row>& rows, std::string what, Get get) {
  KeySet set{std::move(what), {}};
  for (const auto& row : rows) set.keys.insert(get(row));
  return set;
}

template <class E>
KeySet EnumKeys(std::string what) {
  KeySet set{std::move(what), {}};
  for (auto name : kEnumNames<E>) set.keys.insert(std::string(name));
  return set;
}

KeySet Words(std::string what, std::initializer_list<const char*> words) {
  KeySet set{std::move(what), {}};
  for (auto w : words) set.keys.insert(w);
  return set;
}

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

// Runs the checks of one set of tables. It holds the tables by reference, so they must outlive it;
// the checks share the key sets and add to one problem list.
class Checker {
 public:
  explicit Checker(const MasterTables& t) : t_(t) {}

  // BuildKeys must come first: the key sets start out empty, and a check that used them earlier
  // would reject each name it looked up. The other steps only read the shared sets, so their order
  // decides just the order of the lines.
  std::vector<std::string> Run() {
    BuildKeys();
    CheckFixedKeys();
    CheckDuplicates();
    CheckCharacters();
    CheckDrops();
    CheckCrafts();
    CheckFriendsAndShapes();
    CheckConstants();
    CheckTriggers();
    CheckItems();
    CheckMagics();
    CheckMaps();
    CheckMissions();
    RejectMapUnlockMissions();
    CheckMonsters();
    CheckShops();
    CheckQuests();
    CheckRuneWords();
    CheckLevels();
    CheckBoxes();
    return std::move(problems_);
  }

 private:
  enum class Need { Required, Optional };

  void Problem(const std::string& table, size_t row, std::string_view column, const std::string& what) {
    // Gives lines such as: Items row 4 column Tier: "Shiny" is not a Tier name. Row 4 is the fifth
    // entry of the table.
    problems_.push_back(table + " row " + std::to_string(row) + " column " + std::string(column) + ": " + what);
  }

  // The text must be one of `keys` (or empty, when optional).
  void Expect(const std::string& table, size_t row, std::string_view column, const std::string& text,
              const KeySet& keys, Need need) {
    // Empty text is settled before the set is asked, so an empty StringId that slipped into a set
    // cannot make an empty reference count as valid.
    if (text.empty()) {
      if (need == Need::Required) Problem(table, row, column, "empty, expected " + keys.what);
      return;
    }
    if (!keys.Has(text)) Problem(table, row, column, Quoted(text) + " is not " + keys.what);
  }

  template <class Row>
  void Columns(const std::string& table, const std::vector<Row>& rows, std::initializer_list<const char*> columns,
               const KeySet& keys, Need need) {
    for (size_t i = 0; i < rows.size(); ++i)
      for (const char* column : columns) Expect(table, i, column, Text(rows[i], column), keys, need);
  }

  template <class Row, class Get>
  void Unique(const std::string& table, const std::vector<Row>& rows, const char* column, Get get) {
    // Remembers the first row of each value and keeps it when the value comes again: the same
    // StringId in rows 2, 5 and 9 gives two lines, and both name row 2.
    std::map<std::string, size_t> first;
    for (size_t i = 0; i < rows.size(); ++i) {
      auto [it, fresh] = first.emplace(get(rows[i]), i);
      if (!fresh) Problem(table, i, column, Quoted(it->first) + " repeats row " + std::to_string(it->second));
    }
  }

  void BuildKeys() {
    auto sid = [](const auto& r) { return r.StringId; };
    items_ = Keys(t_.Items.Entities, "an Items StringId", sid);
    monsters_ = Keys(t_.Monsters.Entities, "a Monsters StringId", sid);
    maps_ = Keys(t_.Maps.Entities, "a Maps StringId", sid);
    quests_ = Keys(t_.Quests.Entities, "a Quests StringId", sid);
    magics_ = Keys(t_.Magics.Entities, "a Magics StringId", sid);
    shapes_ = Keys(t_.ShapeChanges.Entities, "a ShapeChanges StringId", sid);
    friends_ = Keys(t_.Friends.Entities, "a Friends StringId", sid);
    runeWords_ = Keys(t_.RuneWords.Entities, "a RuneWords StringId", sid);
    dungeons_ = Keys(t_.MapDungeons.Entities, "a MapDungeons StringId", sid);
    // An item Type has no list of its own: a Type that some item row uses counts as known, so a
    // new Type in Items is valid for boxes and rune words at once.
    itemTypes_ = Keys(t_.Items.Entities, "an item Type", [](const auto& r) { return r.Type; });
    tiers_ = EnumKeys<Tier>("a Tier name");
    attackTypes_ = EnumKeys<AttackType>("an AttackType name");
    damageTypes_ = EnumKeys<DamageType>("a DamageType name");
    questStates_ = EnumKeys<QuestState>("a QuestState name");
    rewardTypes_ = EnumKeys<RewardType>("a RewardType name");
    currencies_ = EnumKeys<CurrencyType>("a CurrencyType name");
    difficulties_ = EnumKeys<MissionDifficulty>("a MissionDifficulty name");
    npcTypes_ = EnumKeys<NPCType>("an NPCType name");
  }

  // Tests for rows that must exist whatever the other rows refer to. A missing row has no number,
  // so those lines are pushed directly with the table and the missing name instead of going
  // through Problem.
  void CheckFixedKeys() {
    if (t_.Characters.Entities.empty())
      problems_.push_back("Characters: no row 0 (the player character)");
    for (const char* id : {"Antidote", "ArmorEnchantScroll", "DungeonKey", "FriendSummonScroll", "ReturningStone",
                           "ShapeChangeScroll", "SmallManaPotion", "TeleportStone", "WeaponEnchantScroll",
                           "Whetstone"})
      if (!items_.Has(id)) problems_.push_back("Items: no row with StringId " + Quoted(id) + " (column StringId)");
    for (const char* id : {"Friend", "HeavyStep1", "HeavyStep2", "HeavyStep3", "TownBuff", "WeaponBreak"})
      if (!FindByStringId(t_.MagicBuffs.Entities, id))
        problems_.push_back("MagicBuffs: no row with StringId " + Quoted(id) + " (column StringId)");
    const auto& maps = t_.Maps.Entities;
    if (const MapEntity* town = FindByStringId(maps, "Town")) {
      // FindByStringId returns a pointer into the table, so the distance from the first element is
      // the row number: the third entry gives 2.
      const size_t row = static_cast<size_t>(town - maps.data());
      for (const char* column : {"Area", "Type", "Background"})
        if (Text(*town, column) != "Town") Problem("Maps", row, column, "the town row must hold \"Town\"");
    } else {
      problems_.push_back("Maps: no row with StringId \"Town\" (column StringId)");
    }
    // Asks a different question from the test above: a row with another StringId may supply the
    // Area. If the Town row is the only candidate and its Area is wrong, both lines appear.
    if (!FindFirst(maps, [](const MapEntity& m) { return m.Area == "Town"; }))
      problems_.push_back("Maps: no row with Area \"Town\" (column Area)");
  }

  void CheckDuplicates() {
    auto id = [](const auto& r) { return std::to_string(r.Id); };
    auto sid = [](const auto& r) { return r.StringId; };
    Unique("Items", t_.Items.Entities, "Id", id);
    Unique("Items", t_.Items.Entities, "StringId", sid);
    Unique("ItemBoxes", t_.ItemBoxes.Entities, "StringId", sid);
    Unique("ItemPackages", t_.ItemPackages.Entities, "StringId", sid);
    Unique("Magics", t_.Magics.Entities, "Id", id);
    Unique("Magics", t_.Magics.Entities, "StringId", sid);
    Unique("MagicBuffs", t_.MagicBuffs.Entities, "Id", id);
    Unique("MagicBuffs", t_.MagicBuffs.Entities, "StringId", sid);
    Unique("Maps", t_.Maps.Entities, "Id", id);
    Unique("Maps", t_.Maps.Entities, "StringId", sid);
    Unique("MapDungeons", t_.MapDungeons.Entities, "StringId", sid);
    Unique("Monsters", t_.Monsters.Entities, "Id", id);
    Unique("Monsters", t_.Monsters.Entities, "StringId", sid);
    Unique("PremiumShops", t_.PremiumShops.Entities, "Id", id);
    Unique("Quests", t_.Quests.Entities, "Id", id);
    Unique("Quests", t_.Quests.Entities, "StringId", sid);
    Unique("RuneWords", t_.RuneWords.Entities, "Id", id);
    Unique("ShapeChanges", t_.ShapeChanges.Entities, "Id", id);
    Unique("Friends", t_.Friends.Entities, "Id", id);
    Unique("ExpTables", t_.ExpTables.Entities, "Level", [](const auto& r) { return std::to_string(r.Level); });
    Unique("GameConstants", t_.GameConstants.Entities, "Name", [](const auto& r) { return r.Name; });
    Unique("MissionGenerates", t_.MissionGenerates.Entities, "Difficulty", [](const auto& r) { return r.Difficulty; });
  }

  void CheckCharacters() {
    const auto& rows = t_.Characters.Entities;
    Columns("Characters", rows, {"DefaultWeapon", "DefaultArmor", "DefaultWherehouseItem"}, items_, Need::Optional);
    Columns("Characters", rows, {"AttackType"}, attackTypes_, Need::Required);
  }

  void CheckDrops() {
    Columns("CommonDrops", t_.CommonDrops.Entities,
            {"Item0", "Item1", "Item2", "Item3", "Item4", "Item5", "Item6", "Item7", "Item8", "Item9"}, items_,
            Need::Optional);
    const auto& drops = t_.QuestDrops.Entities;
    Columns("QuestDrops", drops, {"Quest"}, quests_, Need::Required);
    Columns("QuestDrops", drops, {"DropItem"}, items_, Need::Required);
    static const KeySet kDropTypes = Words("\"MonsterDrop\" or \"StageDrop\"", {"MonsterDrop", "StageDrop"});
    Columns("QuestDrops", drops, {"DropType"}, kDropTypes, Need::Required);
    // DropTarget names a monster or a map depending on DropType, so no single set fits the column.
    // A DropType outside the two was reported just above, and its target is left alone.
    for (size_t i = 0; i < drops.size(); ++i) {
      if (drops[i].DropType == "MonsterDrop") Expect("QuestDrops", i, "DropTarget", drops[i].DropTarget, monsters_, Need::Required);
      if (drops[i].DropType == "StageDrop") Expect("QuestDrops", i, "DropTarget", drops[i].DropTarget, maps_, Need::Required);
    }
    Columns("QuestKills", t_.QuestKills.Entities, {"Quest"}, quests_, Need::Required);
    Columns("QuestKills", t_.QuestKills.Entities, {"Monster"}, monsters_, Need::Required);
  }

  void CheckCrafts() {
    const auto& rows = t_.Crafts.Entities;
    Columns("Crafts", rows, {"Type"}, EnumKeys<CraftType>("a CraftType name"), Need::Required);
    Columns("Crafts", rows, {"ResultItem"}, items_, Need::Required);
    // A craft may use fewer than four materials and no original item: empty columns pass, filled
    // ones must be items.
    Columns("Crafts", rows, {"OriginalItem", "MaterialItem0", "MaterialItem1", "MaterialItem2", "MaterialItem3"},
            items_, Need::Optional);
  }

  // Experience: one row per level from 1 on, each needing some experience, so
  // every level but the last has the row of the next.
  void CheckLevels() {
    const auto& rows = t_.ExpTables.Entities;
    if (rows.empty()) problems_.push_back("ExpTables: no row (column Level)");
    for (size_t i = 0; i < rows.size(); ++i) {
      // The level is worked out from the position, so a gap shows at once: levels 1, 2, 4 report
      // row 2, where 3 belongs, and if the count simply goes on from there, the rows after it stay
      // one off and are reported as well. Repeated and swapped levels fail the same way.
      const int level = static_cast<int>(i) + 1;
      if (rows[i].Level != level)
        Problem("ExpTables", i, "Level",
                std::to_string(rows[i].Level) + " where level " + std::to_string(level) +
                    " belongs (levels run 1, 2, 3... in order)");
      if (rows[i].MaxExp <= 0) Problem("ExpTables", i, "MaxExp", std::to_string(rows[i].MaxExp) + " is not above 0");
    }
  }

  void CheckFriendsAndShapes() {
    const auto& friends = t_.Friends.Entities;
    Columns("Friends", friends, {"Tier"}, tiers_, Need::Required);
    Columns("Friends", friends, {"AttackType"}, attackTypes_, Need::Required);
    Columns("Friends", friends, {"Book"}, items_, Need::Optional);
    Columns("Friends", friends, {"Magic0", "Magic1", "Magic2", "Magic3", "Magic4"}, magics_, Need::Optional);
    const auto& shapes = t_.ShapeChanges.Entities;
    Columns("ShapeChanges", shapes, {"Tier"}, tiers_, Need::Required);
    Columns("ShapeChanges", shapes, {"AttackType"}, attackTypes_, Need::Required);
    Columns("ShapeChanges", shapes, {"Book"}, items_, Need::Optional);
  }

  // Works in both directions: the column test rejects names that ConstantName does not know, and
  // the loop finds constants that no row defines. The cast relies on the enum's values running
  // from 0 without gaps.
  void CheckConstants() {
    Columns("GameConstants", t_.GameConstants.Entities, {"Name"}, EnumKeys<ConstantName>("a ConstantName name"),
            Need::Required);
    for (int i = 0; i < EnumCount<ConstantName>(); ++i) {
      auto name = static_cast<ConstantName>(i);
      if (!FindConstant(t_.GameConstants, name))
        problems_.push_back("GameConstants: no row with Name " + Quoted(EnumNameString(name)) + " (column Name)");
    }
  }

  void CheckTriggers() {
    const auto& rows = t_.GameEventTriggers.Entities;
    Columns("GameEventTriggers", rows, {"TriggerType"}, EnumKeys<EventTriggerType>("an EventTriggerType name"),
            Need::Required);
    Columns("GameEventTriggers", rows, {"ConditionQuest", "ConditionQuest2", "LinkedQuest"}, quests_, Need::Optional);
    static const KeySet kActions =
        Words("an event action (Quest, Dialog, Facility, MoveMap, HideNPC)", {"Quest", "Dialog", "Facility", "MoveMap", "HideNPC"});
    Columns("GameEventTriggers", rows, {"EventAction"}, kActions, Need::Required);
    // What TriggerValue and EventActionValue name depends on the row's TriggerType and
    // EventAction, so those columns are tested row by row. Types and actions without a line here,
    // such as HideNPC, put no demand on their value.
    for (size_t i = 0; i < rows.size(); ++i) {
      const auto& r = rows[i];
      // A condition with a quest needs the state it compares with.
      if (!r.ConditionQuest.empty()) Expect("GameEventTriggers", i, "ConditionQuestState", r.ConditionQuestState, questStates_, Need::Required);
      if (!r.ConditionQuest2.empty()) Expect("GameEventTriggers", i, "ConditionQuestState2", r.ConditionQuestState2, questStates_, Need::Required);
      if (r.TriggerType == "MapStart") Expect("GameEventTriggers", i, "TriggerValue", r.TriggerValue, maps_, Need::Required);
      if (r.TriggerType == "NPCClick") Expect("GameEventTriggers", i, "TriggerValue", r.TriggerValue, npcTypes_, Need::Required);
      if (r.TriggerType == "QuestComplete") Expect("GameEventTriggers", i, "TriggerValue", r.TriggerValue, quests_, Need::Required);
      // LinkedQuest passed the column test above when empty; a Quest action is the case that
      // cannot do without it.
      if (r.EventAction == "Quest") Expect("GameEventTriggers", i, "LinkedQuest", r.LinkedQuest, quests_, Need::Required);
      if (r.EventAction == "Facility") Expect("GameEventTriggers", i, "EventActionValue", r.EventActionValue, npcTypes_, Need::Required);
      if (r.EventAction == "MoveMap") Expect("GameEventTriggers", i, "EventActionValue", r.EventActionValue, maps_, Need::Required);
    }
  }

  void CheckItems() {
    const auto& rows = t_.Items.Entities;
    Columns("Items", rows, {"Tier"}, tiers_, Need::Required);
    static const KeySet kEquipable = Words("an Equipable value (All, Sword, Bow, Magic or empty)", {"All", "Sword", "Bow", "Magic"});
    Columns("Items", rows, {"Equipable"}, kEquipable, Need::Optional);
    for (size_t i = 0; i < rows.size(); ++i) {
      const auto& item = rows[i];
      if (item.Overlap && item.OverlapMaxNumber < 1)
        Problem("Items", i, "OverlapMaxNumber", "a stackable item needs at least 1, found " + std::to_string(item.OverlapMaxNumber));
      // A Box or Package item is paired with a row of the same StringId in its own table. The
      // reverse, a row in those tables whose StringId is no item, is caught after the loop.
      if (item.Type == "Box" && !FindByStringId(t_.ItemBoxes.Entities, item.StringId))
        Problem("Items", i, "StringId", "box " + Quoted(item.StringId) + " has no ItemBoxes row");
      if (item.Type == "Package" && !FindByStringId(t_.ItemPackages.Entities, item.StringId))
        Problem("Items", i, "StringId", "package " + Quoted(item.StringId) + " has no ItemPackages row");
      // Magics, Friends and ShapeChanges all have a Book column, so one generic lambda serves the
      // three searches. A book must be named by at least one row; the Book columns themselves are
      // tested in CheckMagics and CheckFriendsAndShapes.
      auto byBook = [&](const auto& r) { return r.Book == item.StringId; };
      if (item.Type == "MagicBook" && !FindFirst(t_.Magics.Entities, byBook))
        Problem("Items", i, "StringId", "magic book " + Quoted(item.StringId) + " teaches no Magics row (column Book)");
      if (item.Type == "FriendBook" && !FindFirst(t_.Friends.Entities, byBook))
        Problem("Items", i, "StringId", "companion book " + Quoted(item.StringId) + " grants no Friends row (column Book)");
      if (item.Type == "ShapeChangeBook" && !FindFirst(t_.ShapeChanges.Entities, byBook))
        Problem("Items", i, "StringId", "shape book " + Quoted(item.StringId) + " grants no ShapeChanges row (column Book)");
    }
    Columns("ItemBoxes", t_.ItemBoxes.Entities, {"StringId"}, items_, Need::Required);
    // The Type a box draws from must be used by some item; whether each tier has one is left to
    // CheckBoxes.
    Columns("ItemBoxes", t_.ItemBoxes.Entities, {"Type"}, itemTypes_, Need::Required);
    Columns("ItemPackages", t_.ItemPackages.Entities, {"StringId"}, items_, Need::Required);
    Columns("ItemPackages", t_.ItemPackages.Entities,
            {"Item0", "Item1", "Item2", "Item3", "Item4", "Item5", "Item6", "Item7", "Item8", "Item9"}, items_,
            Need::Optional);
  }

  // Each magic's Type picks a parameter table that must hold a row of the same StringId.
  template <class Table>
  void ParameterTable(const char* type, const char* tableName, const Table& table) {
    // Looks only at magics of the given type: a Heal named "Cure" needs a MagicHeals row "Cure",
    // and a row of that name in another parameter table does not count.
    const auto& magics = t_.Magics.Entities;
    for (size_t i = 0; i < magics.size(); ++i)
      if (magics[i].Type == type && !FindByStringId(table.Entities, magics[i].StringId))
        Problem("Magics", i, "StringId", Quoted(magics[i].StringId) + " has no " + tableName + " row");
    // Decided at compile time by whether the row type has a DamageType field. The requires
    // expression is not evaluated, so an empty table is not indexed. The column test covers the
    // whole table, including rows that no magic uses.
    if constexpr (requires { table.Entities[0].DamageType; })
      Columns(tableName, table.Entities, {"DamageType"}, damageTypes_, Need::Required);
  }

  void CheckMagics() {
    const auto& magics = t_.Magics.Entities;
    Columns("Magics", magics, {"Tier"}, tiers_, Need::Required);
    Columns("Magics", magics, {"Book"}, items_, Need::Optional);
    // This list and the ParameterTable calls below name the same types and must change together. A
    // type only in the list would pass without a parameter row; a type only in the calls would
    // have its magics rejected here.
    static const KeySet kTypes = Words("a magic Type",
                                       {"Buff", "Heal", "SingleDamage", "DamageCircle", "DotDamageCircle", "Fireball",
                                        "MultiDamageCircle", "OrbitalDamage", "WaveDotDamageCircle", "MultiFireball",
                                        "Bullet", "BulletThorn", "BulletWave", "MultiAttack"});
    Columns("Magics", magics, {"Type"}, kTypes, Need::Required);
    ParameterTable("Buff", "MagicBuffs", t_.MagicBuffs);
    ParameterTable("Heal", "MagicHeals", t_.MagicHeals);
    ParameterTable("SingleDamage", "MagicSingleDamages", t_.MagicSingleDamages);
    ParameterTable("DamageCircle", "MagicDamageCircles", t_.MagicDamageCircles);
    ParameterTable("DotDamageCircle", "MagicDotDamageCircles", t_.MagicDotDamageCircles);
    ParameterTable("Fireball", "MagicFireballs", t_.MagicFireballs);
    ParameterTable("MultiDamageCircle", "MagicMultiDamageCircles", t_.MagicMultiDamageCircles);
    ParameterTable("OrbitalDamage", "MagicOrbitalDamages", t_.MagicOrbitalDamages);
    ParameterTable("WaveDotDamageCircle", "MagicWaveDotDamageCircles", t_.MagicWaveDotDamageCircles);
    ParameterTable("MultiFireball", "MagicMultiFireballs", t_.MagicMultiFireballs);
    ParameterTable("Bullet", "MagicBullets", t_.MagicBullets);
    ParameterTable("BulletThorn", "MagicBulletThones", t_.MagicBulletThones);
    ParameterTable("BulletWave", "MagicBulletWaves", t_.MagicBulletWaves);
    ParameterTable("MultiAttack", "MagicMultiAttacks", t_.MagicMultiAttacks);
    static const KeySet kTargets = Words("\"One\" or \"All\"", {"One", "All"});
    Columns("MagicHeals", t_.MagicHeals.Entities, {"Target"}, kTargets, Need::Required);
    static const KeySet kBackgrounds = Words("\"Blue\" or \"Red\"", {"Blue", "Red"});
    Columns("MagicBuffs", t_.MagicBuffs.Entities, {"Background"}, kBackgrounds, Need::Required);
  }

  void CheckMaps() {
    const auto& maps = t_.Maps.Entities;
    static const KeySet kTypes = Words("a map Type (Town, Field, WholeField, Dungeon)", {"Town", "Field", "WholeField", "Dungeon"});
    Columns("Maps", maps, {"Type"}, kTypes, Need::Required);
    Columns("Maps", maps, {"GateWest", "GateEast", "GateNorth", "GateSouth"}, maps_, Need::Optional);
    Columns("Maps", maps, {"Monster0", "Monster1", "Monster2", "Monster3", "Monster4", "Boss"}, monsters_, Need::Optional);
    const KeySet music = EnumKeys<BGM>("a BGM name");
    for (size_t i = 0; i < maps.size(); ++i) {
      // The town plays its own music; every other map's background names its music.
      if (maps[i].Type != "Town") Expect("Maps", i, "Background", maps[i].Background, music, Need::Required);
      // Only a dungeon's Area is a reference, to a MapDungeons StringId; on other maps it is free
      // here, apart from the town's rule in CheckFixedKeys.
      if (maps[i].Type == "Dungeon") Expect("Maps", i, "Area", maps[i].Area, dungeons_, Need::Required);
    }
    const auto& dungeons = t_.MapDungeons.Entities;
    static const KeySet kKinds = Words("a monster kind (Undead, Demon, ToughSkinned, Poison)", {"Undead", "Demon", "ToughSkinned", "Poison"});
    Columns("MapDungeons", dungeons, {"MonsterType"}, kKinds, Need::Required);
    Columns("MapDungeons", dungeons, {"EasyReward", "NormalReward", "HardReward"}, items_, Need::Optional);
  }

  // A reward target read by its type: a currency name, an item, or a map.
  void RewardTarget(const std::string& table, size_t row, const std::string& typeColumnText,
                    std::string_view targetColumn, const std::string& target) {
    // At most one of these lines applies. A type that is empty or matches none of them adds
    // nothing here, because the caller tests the type column itself; an unused quest reward slot
    // therefore gives no line.
    if (typeColumnText == "Currency") Expect(table, row, targetColumn, target, currencies_, Need::Required);
    if (typeColumnText == "Item") Expect(table, row, targetColumn, target, items_, Need::Required);
    if (typeColumnText == "MapUnlock") Expect(table, row, targetColumn, target, maps_, Need::Required);
  }

  void CheckMissions() {
    const auto& rows = t_.Missions.Entities;
    Columns("Missions", rows, {"Difficulty"}, difficulties_, Need::Required);
    Columns("Missions", rows, {"RewardType"}, rewardTypes_, Need::Required);
    Columns("Missions", rows, {"UnlockQuest"}, quests_, Need::Optional);
    for (size_t i = 0; i < rows.size(); ++i) RewardTarget("Missions", i, rows[i].RewardType, "RewardTarget", rows[i].RewardTarget);
    Columns("MissionGenerates", t_.MissionGenerates.Entities, {"Difficulty"}, difficulties_, Need::Required);
  }

  // The mission board neither shows nor pays a map unlock, yet would report it
  // claimed: such a mission row is a content fault.
  void RejectMapUnlockMissions() {
    // MapUnlock is a valid RewardType name and quests may use it, so CheckMissions lets it pass.
    // This extra step turns it away for missions alone.
    const auto& rows = t_.Missions.Entities;
    for (size_t i = 0; i < rows.size(); ++i)
      if (rows[i].RewardType == EnumName(RewardType::MapUnlock))
        Problem("Missions", i, "RewardType", "a mission cannot reward \"MapUnlock\"; use Currency or Item");
  }

  void CheckMonsters() {
    const auto& rows = t_.Monsters.Entities;
    Columns("Monsters", rows, {"Type"}, EnumKeys<MonsterType>("a MonsterType name"), Need::Required);
    // Weekness is the column's name in the row type, and Text finds it by that exact spelling:
    // another one would throw on the first row.
    Columns("Monsters", rows, {"Weekness"}, EnumKeys<MonsterWeekness>("a MonsterWeekness name"), Need::Required);
    Columns("Monsters", rows,
            {"VeryCommonlyDrop0", "VeryCommonlyDrop1", "VeryCommonlyDrop2", "CommonlyDrop0", "CommonlyDrop1",
             "CommonlyDrop2", "UncommonlyDrop0", "UncommonlyDrop1", "UncommonlyDrop2", "RarelyDrop0", "RarelyDrop1",
             "RarelyDrop2", "VeryRarelyDrop0", "VeryRarelyDrop1", "VeryRarelyDrop2"},
            items_, Need::Optional);
  }

  void CheckShops() {
    Columns("Shops", t_.Shops.Entities, {"Type"}, EnumKeys<ShopType>("a ShopType name"), Need::Required);
    Columns("Shops", t_.Shops.Entities, {"Item"}, items_, Need::Required);
    const auto& rows = t_.PremiumShops.Entities;
    Columns("PremiumShops", rows, {"Category"}, EnumKeys<TabType>("a premium-shop tab name"), Need::Required);
    Columns("PremiumShops", rows, {"PriceType"}, EnumKeys<PriceType>("a PriceType name"), Need::Required);
    // Works on a copy of the item names, so the four extra words stay valid for Composition alone
    // and do not become items in the checks that follow.
    KeySet compositions = items_;
    compositions.what = "Gold, Gem, RandomMagicBook, RandomFriendBook or an Items StringId";
    for (const char* word : {"Gold", "Gem", "RandomMagicBook", "RandomFriendBook"}) compositions.keys.insert(word);
    Columns("PremiumShops", rows, {"Composition"}, compositions, Need::Required);
  }

  void CheckQuests() {
    const auto& rows = t_.Quests.Entities;
    // Enhancement is accepted as text beside the enum's names; it has no entry in targets, so its
    // MissionTarget is not looked at.
    KeySet missionTypes = EnumKeys<QuestMissionType>("a QuestMissionType name or \"Enhancement\"");
    missionTypes.keys.insert("Enhancement");
    Columns("Quests", rows, {"MissionType"}, missionTypes, Need::Required);
    // A dialog quest names a character or the value of an event whose "Dialog" action completes it.
    KeySet dialogTargets = npcTypes_;
    dialogTargets.what = "an NPCType name or the TriggerValue of a Dialog event trigger";
    for (const auto& trigger : t_.GameEventTriggers.Entities)
      if (trigger.EventAction == "Dialog") dialogTargets.keys.insert(trigger.TriggerValue);
    // Maps a mission type to the set its target must come from. The sets are held by pointer, so
    // nothing is copied, but dialogTargets is a local and the map must not outlive this call. A
    // type without an entry has no target requirement here.
    const std::map<std::string, const KeySet*> targets = {
        {"Dialog", &dialogTargets},     {"GearEquip", &items_},          {"QuickslotRegistItem", &items_},
        {"QuickslotSetAutoItem", &items_}, {"TakeOutItemInWarehouse", &items_}, {"MoveMap", &maps_},
        {"UseItem", &items_},           {"CraftItem", &items_},          {"FriendGearEquip", &items_},
        {"RegistShapeChange", &shapes_}, {"RegistFriend", &friends_},    {"QuickslotRegistMagic", &magics_},
        {"EngraveRune", &runeWords_}};
    for (size_t i = 0; i < rows.size(); ++i) {
      const auto& quest = rows[i];
      if (auto it = targets.find(quest.MissionType); it != targets.end())
        Expect("Quests", i, "MissionTarget", quest.MissionTarget, *it->second, Need::Required);
      // The column names are put together at run time, RewardType0 to RewardType4 with
      // RewardTarget0 to RewardTarget4. An empty type is an unused slot; a filled one makes its
      // target required for the types that RewardTarget handles.
      for (int slot = 0; slot < 5; ++slot) {
        const std::string n = std::to_string(slot);
        const std::string& type = Text(quest, "RewardType" + n);
        Expect("Quests", i, "RewardType" + n, type, rewardTypes_, Need::Optional);
        RewardTarget("Quests", i, type, "RewardTarget" + n, Text(quest, "RewardTarget" + n));
      }
    }
  }

  void CheckRuneWords() {
    const auto& rows = t_.RuneWords.Entities;
    // A rune word may use fewer than five runes. The runes are looked up as item StringIds, while
    // Target is compared with item Types.
    Columns("RuneWords", rows, {"Rune0", "Rune1", "Rune2", "Rune3", "Rune4"}, items_, Need::Optional);
    Columns("RuneWords", rows, {"Target"}, itemTypes_, Need::Required);
    static const KeySet kEffects = Words(
        "a rune-word effect",
        {"Str", "Dex", "Con", "Int", "Wis", "Hit", "MagicBonus", "MaxHp", "MaxMp", "HPRegen", "MPRegen", "MoveSpeed",
         "AttackSpeed", "CriticalRate", "CriticalDamage", "ExtraDamage", "MeleeDamage", "RangeDamage", "MagicDamage",
         "UndeadDamage", "DemonDamage", "HPAbsorb", "MPAbsorb", "CarableWeight", "Unbreakable"});
    Columns("RuneWords", rows, {"RuneWordEffectType"}, kEffects, Need::Required);
  }

  // A box draws a tier by per-mille weights, then an item of its Type in that
  // tier: the weights must cover every draw and every tier that can come up
  // must have an item.
  void CheckBoxes() {
    const auto& boxes = t_.ItemBoxes.Entities;
    for (size_t i = 0; i < boxes.size(); ++i) {
      const auto& box = boxes[i];
      // The first part of each pair serves as the column name in a message and as the Tier text
      // that items are compared with, so it must match both.
      const std::pair<const char*, int> weights[] = {{"Normal", box.Normal},
                                                     {"Uncommon", box.Uncommon},
                                                     {"Rare", box.Rare},
                                                     {"Epic", box.Epic},
                                                     {"Legendary", box.Legendary}};
      long long sum = 0;
      for (const auto& [tier, weight] : weights) {
        sum += weight;
        if (weight < 0) Problem("ItemBoxes", i, tier, "a weight cannot be negative, found " + std::to_string(weight));
        auto drawable = [&](const ItemEntity& item) { return item.Type == box.Type && item.Tier == tier; };
        // A tier of weight 0 is never drawn and needs no item. With weight 10 on Legendary there
        // must be an item that has the box's Type and the Tier Legendary.
        if (weight > 0 && !FindFirst(t_.Items.Entities, drawable))
          Problem("ItemBoxes", i, tier, "no item of Type " + Quoted(box.Type) + " and Tier " + Quoted(tier) + " to draw");
      }
      // For example, 600, 250, 100, 40 and 10 make 1000. With 0 in place of the 10 the sum is 990,
      // which leaves 10 draws in a thousand without a tier. A negative weight can still give 1000,
      // as with 1050 and -50, so that is tested separately above. The message names the first
      // column, as the sum belongs to all five.
      if (sum != 1000)
        Problem("ItemBoxes", i, "Normal", "the five weights add up to " + std::to_string(sum) + ", not 1000");
    }
  }

  const MasterTables& t_;
  std::vector<std::string> problems_;
  KeySet items_, monsters_, maps_, quests_, magics_, shapes_, friends_, runeWords_, dungeons_, itemTypes_;
  KeySet tiers_, attackTypes_, damageTypes_, questStates_, rewardTypes_, currencies_, difficulties_, npcTypes_;
};

}  // namespace

std::vector<std::string> CheckContent(const MasterTables& tables) {
  std::vector<std::string> problems = Checker(tables).Run();
  // The further checks run whatever Checker found, so they may see tables with names that lead
  // nowhere and must bear that. Their lines follow in call order.
  for (std::string& line : CheckMonsterContent(tables)) problems.push_back(std::move(line));
  for (auto& line : CheckMagicContent(tables)) problems.push_back(std::move(line));
  for (auto& line : CheckCompanionContent(tables)) problems.push_back(std::move(line));
  for (auto& line : CheckTravelContent(tables)) problems.push_back(std::move(line));
  for (auto& line : CheckStory(tables)) problems.push_back(std::move(line));
  return problems;
}

// Checks the locale list first, then the string tables against it, then that content rows have
// their texts. A text can be missing because a key lacks one of the locales or because a row's key
// is not in the table at all; the two give different lines.
std::vector<std::string> CheckTexts(const MasterTables& tables, const std::string& stringsDir) {
  using platform::l10n::StringTable;
  std::vector<std::string> problems;
  std::vector<std::string> locales;
  auto localeFile = engine::Assets::ReadText(stringsDir + "/locales.json");
  // The last argument switches exceptions off, so broken JSON gives a discarded value, which the
  // test below turns into a problem line.
  auto localeJson = nlohmann::json::parse(localeFile.value_or(""), nullptr, false);
  if (localeJson.is_discarded() || !localeJson.is_object() || !localeJson.contains("Locales")) {
    problems.push_back("Strings: " + stringsDir + "/locales.json is missing or unreadable");
    return problems;
  }
  const auto& list = localeJson["Locales"];
  if (!list.is_array()) {
    problems.push_back("Strings: locales.json: \"Locales\" is not a list");
    return problems;
  }
  for (size_t i = 0; i < list.size(); ++i) {
    const auto& l = list[i];
    // Falls back to end() for an entry that is no object, so both iterators are set before the
    // test. The order within that test matters: code is compared with end() before it is read.
    // Name may be missing, but if present it must be text.
    const auto code = l.is_object() ? l.find("Code") : l.end();
    const auto name = l.is_object() ? l.find("Name") : l.end();
    if (!l.is_object() || code == l.end() || !code->is_string() || code->get<std::string>().empty() ||
        (name != l.end() && !name->is_string())) {
      problems.push_back("Strings: locales.json entry " + std::to_string(i) +
                         ": expected {\"Code\": text, \"Name\": text}");
      continue;
    }
    locales.push_back(code->get<std::string>());
  }
  // Stops here because the tables below are tested against the full locale list; with a broken
  // entry left out, missing texts for it would go unnoticed.
  if (!problems.empty()) return problems;

  std::map<std::string, StringTable> loaded;
  for (const char* name : {"LocalizationStringTable", "ItemName", "RuneName", "MonsterName"}) {
    std::string file = stringsDir + "/tables/" + name + ".json", error;
    auto text = engine::Assets::ReadText(file);
    auto table = text ? StringTable::Parse(name, *text, error) : std::nullopt;
    // Covers two failures, told apart by text: no file, or a file that does not parse, where error
    // holds the reason. The table is then absent from loaded, and the later checks skip it.
    if (!table) {
      problems.push_back(std::string("Strings table ") + name + ": " + (text ? error : "missing file " + file));
      continue;
    }
    for (auto& [key, texts] : table->entries())
      for (auto& locale : locales)
        if (!table->Find(key, locale)) problems.push_back(std::string("Strings table ") + name + " key " + key + ": no " + locale + " text");
    loaded.emplace(name, std::move(*table));
  }
  // Every row's StringId of `rows` must have a text in string table `table`.
  auto needNames = [&](const char* table, const auto& rows, const char* tableName) {
    auto it = loaded.find(table);
    // A table that failed to load was reported once already; without this return each row would
    // add a line of its own.
    if (it == loaded.end()) return;
    for (size_t i = 0; i < rows.size(); ++i)
      if (!it->second.HasKey(rows[i].StringId))
        problems.push_back(std::string(tableName) + " row " + std::to_string(i) + " column StringId: no text " +
                           rows[i].StringId + " in string table " + table);
  };
  needNames("ItemName", tables.Items.Entities, "Items");
  needNames("MonsterName", tables.Monsters.Entities, "Monsters");
  needNames("ItemName", tables.Magics.Entities, "Magics");
  needNames("ItemName", tables.Friends.Entities, "Friends");
  needNames("LocalizationStringTable", tables.Maps.Entities, "Maps");
  needNames("LocalizationStringTable", tables.Quests.Entities, "Quests");
  // The teleport panel names an area by its Area text.
  if (auto it = loaded.find("LocalizationStringTable"); it != loaded.end()) {
    // The order of the tests matters: only a teleportable map enters its Area in named, and insert
    // reports true the first time only. Three teleportable maps of one Area without a text give
    // one line, for the first of them.
    const auto& maps = tables.Maps.Entities;
    std::unordered_set<std::string> named;
    for (size_t i = 0; i < maps.size(); ++i)
      if (maps[i].Teleportable && named.insert(maps[i].Area).second && !it->second.HasKey(maps[i].Area))
        problems.push_back("Maps row " + std::to_string(i) + " column Area: no text " + maps[i].Area +
                           " in string table LocalizationStringTable");
  }
  if (auto it = loaded.find("LocalizationStringTable"); it != loaded.end())
    for (auto& p : CheckStoryTexts(tables, it->second)) problems.push_back(std::move(p));
  // The lookup answers true for a table that did not load, so its absence is not reported again
  // for each text. The problem list is handed over so that lines can be added to it in place.
  CheckItemScreenTexts(
      tables,
      [&](const std::string& table, const std::string& key) {
        auto it = loaded.find(table);
        return it == loaded.end() || it->second.HasKey(key);
      },
      problems);
  return problems;
}

// Prints the problems of the first stage that found some, then a closing line with their count,
// and returns 1; with none it returns 0. The strings and Sprites folders are looked for beside the
// tables folder, and their stages are skipped when the folder is not there.
int RunContentCheck(const std::string& dir, std::ostream& report) {
  auto tables = std::make_unique<MasterTables>();
  auto problems = LoadMasterTables(dir, *tables);
  // Cross-references are only worth reading once every table loaded.
  if (problems.empty()) problems = CheckContent(*tables);
  // Both forms of the path must lead to the same parent: "assets/tables" and "assets/tables/" end
  // as "assets/tables", so the texts are looked for in "assets/strings".
  std::filesystem::path tablesDir = std::filesystem::path(dir).lexically_normal();
  if (tablesDir.filename().empty()) tablesDir = tablesDir.parent_path();  // "assets/tables/"
  std::string strings = (tablesDir.parent_path() / "strings").string();
  if (problems.empty() && std::filesystem::is_directory(strings)) problems = CheckTexts(*tables, strings);
  if (problems.empty() && std::filesystem::is_directory(tablesDir.parent_path() / "Sprites"))
    problems = CheckSprites(*tables, tablesDir.parent_path().string());
  for (const auto& line : problems) report << line << '\n';
  if (problems.empty()) {
    report << "Content pack " << dir << " is sound: " << MasterTableNames().size() << " tables checked\n";
    return 0;
  }
  report << problems.size() << " problem(s) in content pack " << dir << '\n';
  return 1;
}
