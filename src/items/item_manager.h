#pragma once
#include <vector>

#include "data/enums.h"
#include "engine/game_object.h"

class LivingEntity;

// The item service: every addition to the bag and the warehouse goes through
// it. Made on first use, with its scene.
class ItemManager : public engine::Component {
 public:
  // The cached instance, else the first in the loaded scenes, else a new
  // object "ItemManager" with the component.
  static ItemManager* Instance();

  // Positions marked by the warehouse panel for a move.
  std::vector<int> invenToWarehouseItemList;
  std::vector<int> warehouseToInvenItemList;

  // Adds `number` units of an item to the bag or the warehouse. Stackable
  // units top up only the last entry of the id, then fill new entries of the
  // stack size; other items take one entry per unit. The main save is written
  // now, or at the next flush when `deferSave` (monster drops). A `number`
  // below 1, or one that would add more than MaxEntriesPerGrant entries, is
  // refused whole: logged, nothing changed or saved.
  static constexpr int MaxEntriesPerGrant = 1000;
  void AddItem(int itemId, int number, int enchant, int equipSlot, int broken, int rune, int runeUpgrade,
               ItemInvenType slotType, bool deferSave);

  // Item-type families by the Items row's Type; false for an id without a row.
  // Weapons: Sword, Bow, Staff. Armour: Helmet, Shirt, Armor, Cloak, Gloves,
  // Boots, Shield (a Belt or a Ring is gear but no armour).
  bool IsWeapon(int itemId);
  bool IsArmor(int itemId);
  // The on-hit effect of a worn weapon's rune word, after the hit and its gear magic.
  void RuneWordEffect(LivingEntity* caster, int runeWordId, int runeWordUpgrade);

 private:
  static engine::Ref<ItemManager> instance;
};
