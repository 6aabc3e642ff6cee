#pragma once
#include <functional>
#include <initializer_list>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "data/enums.h"
#include "data/save_records.h"
#include "data/tables.h"
#include "engine/game_object.h"
#include "engine/render/sprite.h"

class LivingEntity;

// The entries the open item panel shows, all of them bag entries: either the
// live bag itself (the inventory's "All" tab: drops that arrive while it is
// open appear at once) or a fixed list of handles made when the panel filled
// it (a tab's filter, the warehouse's movable part, the companion's gear
// choice). A position chosen in the panel is a position in this list; resolve
// it when the action runs, and when the entry is gone do nothing but refresh.
class ItemEntryList {
 public:
  // Position i is bag entry i as the bag stands at the moment of asking.
  void FollowInventory();
  // A fixed list; its positions stay put while the bag changes, and a handle
  // whose entry went resolves to nothing.
  void Assign(std::vector<ItemHandle> handles);
  bool followsInventory() const { return follow_; }

  int size() const;
  // Null outside the list.
  ItemHandle at(int position) const;
  // The bag entry shown at `position`, resolved now; null when there is none.
  ItemData* entry(int position) const;
  // Its position in the bag now; -1 when there is none.
  int inventoryIndex(int position) const;
  std::vector<ItemHandle> handles() const;

 private:
  bool follow_ = false;
  std::vector<ItemHandle> fixed_;
};

// The item service: every change to the bag and the warehouse goes through it
// (additions, removals, moves, equipping, use), as do the item-type rules the
// screens and the stat rebuild share. Made on first use, with its scene.
//
// Changes are written to the main save at once, except monster drops (at the
// next flush). Capacity is never tested here: a caller that grants items asks
// ItemAcquisitionAvailable first and shows its own message.
class ItemManager : public engine::Component {
 public:
  static constexpr const char* kItemIconFolder = "Sprites/Icons/Item/";
  static constexpr const char* kBuffIconFolder = "Sprites/Icons/Magic/";

  // The cached instance, else the first in the loaded scenes, else a new
  // object "ItemManager" with the component.
  static ItemManager* Instance();

  ItemEntryList curItemData;
  // Positions in curItemData marked by the warehouse panel for the move into
  // the warehouse, and positions in the warehouse for the move into the bag.
  // Both are resolved when the move runs.
  std::vector<int> invenToWarehouseItemList;
  std::vector<int> warehouseToInvenItemList;

  // ---- handles ----

  // The handle of the entry at `index` of the bag or the warehouse; null outside the list.
  static ItemHandle HandleAt(ItemInvenType list, int index);
  // Where the entry is now; -1 when it is no longer in that list.
  static int IndexOf(ItemInvenType list, ItemHandle entry);
  // The entry itself, for use at once (never keep the pointer); null when gone.
  static ItemData* Find(ItemInvenType list, ItemHandle entry);
  // Handles of the bag entries that `keep` accepts (all when empty), in bag order.
  static std::vector<ItemHandle> InventoryHandles(const std::function<bool(const ItemData&)>& keep = {});

  // ---- the store ----

  // Adds `number` units of an item to the bag or the warehouse. Stackable
  // units top up only the last entry of the id, then fill new entries of the
  // stack size; other items take one entry per unit. A bag addition writes one
  // acquisition-log line and re-evaluates the over-weight buffs. The main save
  // is written now, or at the next flush when `deferSave` (monster drops). An
  // id without an Items row adds, logs and saves nothing. A `number` below 1,
  // or one that would add more than MaxEntriesPerGrant entries, is refused
  // whole: logged, nothing changed or saved.
  static constexpr int MaxEntriesPerGrant = 1000;
  void AddItem(int itemId, int number, int enchant, int equipSlot, int broken, int rune, int runeUpgrade,
               ItemInvenType slotType, bool deferSave);
  // Takes `number` (1 or more) units from the bag entry at `itemIndex`; the
  // entry goes at 0. Then the save and the weight and broken-weapon buffs; a
  // worn piece that goes also rebuilds the hero's stats. A count below 1 or a
  // position outside the bag changes nothing.
  void RemoveItem(int itemIndex, int number);
  void RemoveItem(ItemHandle entry, int number);
  // Takes `number` units of an item from the bag, last entries first, worn
  // ones included. Asked for more than the bag holds, it takes every unit of
  // the id and warns with the shortfall.
  void RemoveItemByItemId(int itemId, int number);
  // Takes `number` units from the warehouse entry at `itemIndex`; the entry
  // goes at 0; the save is written.
  void RemoveItemInWarehouse(int itemIndex, int number);
  // Moves the marked entries across, later positions first; gear arrives
  // unworn and stacks join the destination's last stack of the id. Marks whose
  // entry is gone are dropped and repeated marks count once. The save is
  // written once, after the whole move, and the marks are cleared.
  void MoveItemFromInventoryToWarehouse();
  void MoveItemFromWarehouseToInventory();

  // Units of the item in the bag, worn entries included.
  int GetItemTotalCountInInventory(int itemId);
  // The bag's weight (worn gear included; the warehouse weighs nothing).
  float CalcTotalWeight();
  // Warehouse: always. Bag: its weight strictly below the hero's carrying
  // capacity (false while there is no hero).
  bool ItemWeightAvailable(ItemInvenType invenType);
  // At least one free entry (one is enough for a grant of any size).
  bool ItemSlotAvailable(ItemInvenType invenType);
  // Both of the above.
  bool ItemAcquisitionAvailable(ItemInvenType invenType);
  // Base entries plus the bought extensions of that list.
  int GetInventoryMaxCount(ItemInvenType type);
  // Gold: flat. Gem: ExtendMinCost x (extensions + 1), at most ExtendMaxCost.
  int GetInventoryExtendCost(ItemInvenType invenType, CurrencyType currency);
  // Pays the cost and adds one extension; neither funds nor the limit are
  // tested here (the panels do).
  void InventoryExtend(ItemInvenType invenType, CurrencyType currency);

  // ---- equipment and item-type rules ----

  // The slot an item of this type goes to; a ring takes Finger1 only while
  // Finger0 is taken and Finger1 free. Non-gear: Head.
  EquipSlot GetEquipSlot(int itemId);
  // Families by Type; false for an id without a row. A Belt or a Ring is gear
  // but neither weapon nor armour.
  bool IsGear(int itemId);
  bool IsWeapon(int itemId);
  bool IsArmor(int itemId);
  // Whether this attack style may wear the item ("All" or empty: everyone).
  bool IsAvilableEquip(AttackType attackType, int itemId);
  // "Sprites/Icons/Item/" + Icon; null when the row or the sprite is missing.
  engine::SpritePtr GetItemIcon(int itemId);
  // Puts the bag entry on: frees its slot, applies the hand rules, marks it,
  // re-evaluates the broken-weapon buff and saves. Does nothing when the entry
  // is gone.
  void EquipGear(ItemHandle curItem);
  void UnequipGear(ItemHandle curItem);
  // The first bag entry worn in `slot`; nothing is written when there is none.
  void UnequipGear(EquipSlot slot);
  // The gear button of an item panel: worn gear can always be taken off (also
  // after a shape change made it unusable); unworn gear can be put on when
  // this attack style may wear it. Non-gear: None.
  ItemButtonType GearButtonType(AttackType attackType, const ItemData& entry);

  // ---- use and loot ----

  // Uses one unit from the bag (the last entry of the id) when there is one.
  void UseItemAsQuickSlot(int itemId);
  // Uses the bag entry at `index`.
  void UseItemAsInventory(int index);
  void UseItemAsInventory(ItemHandle entry);
  // The item's effect. Returns whether the use went through: false when a row
  // it needs is missing, the manager it calls is absent or a box found nothing;
  // such a use consumes nothing. An item without an effect goes through.
  bool ApplyItemEffect(int itemId);
  // A tier name drawn by the box's per-mille weights.
  std::string DetermineItemTierByProbability(const ItemBoxEntity& curBox);
  // Draws and grants one item of the box's type; false when none was granted.
  bool AddItemInBox(const std::string& box);
  // The package's contents, not granted.
  std::vector<ItemData> GetItemListInPackage(const std::string& package);
  // Grants and shows the contents; false when there was nothing to grant.
  bool AddItemInPackage(const std::string& package);
  // The on-hit effect of a worn weapon's rune word, after the hit and its gear
  // magic. A rune of -1 (none) does nothing.
  void RuneWordEffect(LivingEntity* caster, int runeWordId, int runeWordUpgrade);
  // Wear: with chance 0.05 the weapon's BrokenLevel rises by 1, up to 10. The
  // weapon is a bag or companion-gear entry. Returns whether it wore. No event
  // of the game calls it yet.
  bool WeaponBreak(ItemHandle weapon);

 private:
  enum class Write { Now, Queued, None };
  struct Removed {
    bool worn = false;    // a worn piece left the bag
    bool broken = false;  // an entry with wear left the bag
  };

  static engine::Ref<ItemManager> instance;

  // The Items row of an id; a missing row is logged once per id.
  const ItemEntity* RowOf(int itemId);
  // AddItem with the write chosen; false when nothing was added.
  bool Add(int itemId, int number, int enchant, int equipSlot, int broken, int rune, int runeUpgrade,
           ItemInvenType slotType, Write write);
  // The follow-ups of a bag removal: weight buff, broken-weapon buff, stats.
  void AfterRemoval(const Removed& removed, bool heavyBuff);
  bool HasType(int itemId, std::initializer_list<std::string_view> types);
  // "Friend" or "ShapeChange" started from a scroll; false when it could not be.
  bool StartItemBuff(const std::string& buffName);
  // A draw from `from` up to, not including, `to` restored to the hero.
  bool DrinkPotion(bool health, int from, int to);

  std::set<int> reportedMissing_, reportedMissingRunes_;
};
