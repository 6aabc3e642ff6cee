/*
 * Keeps the player's bag and warehouse, two vectors of ItemData in the user data that
 * DatabaseManager holds. Entries are addressed by position, which shifts when something is erased,
 * or by handle, which is looked up again at the moment of use. Grants go through Add, and removals
 * and moves pass what left the bag to AfterRemoval, so quests, weight, wear and the hero's stats
 * follow the lists. Using an item runs its effect first and takes the unit away afterwards, and
 * then only if the effect reports success and the item's row has Delete set. Changes are made in
 * memory first and then handed to the save, so a batch of moves ends in a single write.
 */
#include "items/item_manager.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <string_view>
#include <utility>
#include <vector>

#include "data/database_manager.h"
#include "engine/log.h"
#include "engine/numbers.h"
#include "engine/random.h"
#include "engine/singleton.h"
#include "engine/world.h"
#include "progression/quest_manager.h"
#include "ui/hud/ui_manager.h"
#include "ui/popup_manager.h"
#include "ui/quick_slot_ui.h"
#include "world/actors/player.h"
#include "world/buff/base_buff.h"
#include "world/buff/buff_manager.h"
#include "world/buff/player_buff.h"
#include "world/game_manager.h"
#include "world/magic/magic_manager.h"
#include "world/main_scene.h"
#include "world/vfx/vfx_manager.h"

using engine::Log;

namespace {

// The result points into the live user data, so a change made through it is what the next save
// writes. It is null without a data manager, which callers treat as an empty or unavailable list.
std::vector<ItemData>* ListOf(ItemInvenType list) {
  DatabaseManager* db = DatabaseManager::instance();
  if (!db) return nullptr;
  return list == ItemInvenType::Warehouse ? &db->userData.warehouseData : &db->userData.inventoryData;
}

// For operations whose work would be lost without the data manager. Frequent queries such as RowOf
// and CalcTotalWeight ask for the instance themselves and stay silent.
DatabaseManager* DataManagerFor(const char* operation) {
  DatabaseManager* db = DatabaseManager::instance();
  if (!db) Log::Error("{} without a data manager", operation);
  return db;
}

// Negative values are accepted as input, so the -1 that IndexOf gives for "not found" can be
// passed straight in and is refused.
bool InRange(const std::vector<ItemData>& list, int index) {
  return index >= 0 && static_cast<size_t>(index) < list.size();
}

// Sums are made in 64 bits and pinned to the int range here: 3,000,000,000 comes back as
// 2,147,483,647 instead of wrapping to a negative number.
int ClampToInt(std::int64_t value) {
  return static_cast<int>(
      std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

int ExtendCountOf(const UserData& user, ItemInvenType type) {
  for (const InventoryExtendData& record : user.inventoryExtendData)
    if (record.InventoryType == static_cast<int>(type)) return record.ExtendCount;
  return 0;  // a save without the record has bought nothing yet
}

// Marks resolved against the list as it stands: out of range dropped, repeats
// counted once, later positions first.
std::vector<int> DescendingPositions(std::vector<int> positions) {
  // The sort has to come first, because unique drops only neighbouring repeats. Marks {2, 5, 2}
  // become {5, 2, 2} and then {5, 2}; erasing entry 5 first leaves position 2 valid.
  std::sort(positions.begin(), positions.end(), std::greater<>());
  positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
  return positions;
}

// The store's changes are written at once. A failed write is logged and the
// record stays marked, so the next flush writes it; the step carries on, its
// follow-ups (cleared marks, buffs) matching the records in memory.
void SaveNow(DatabaseManager* db) { (void)db->CommitUserData(SaveMode::Now); }

void WeaponBreakBuff() {
  if (MainScene* scene = MainScene::instance()) scene->WeaponBreakBuff();
}

void HeavyBuff() {
  if (MainScene* scene = MainScene::instance()) scene->HeavyBuff();
}

// The hero of the running map, or null.
Player* Hero() {
  MainScene* scene = MainScene::instance();
  Player* player = scene ? scene->player.get() : nullptr;
  // A player the engine no longer counts as alive is turned into null, so callers need one null
  // check and no test of their own.
  return engine::IsAlive(player) ? player : nullptr;
}

}  // namespace

// ---- the shown list ----

void ItemEntryList::FollowInventory() {
  // From here on positions mean those of the live bag, so the entry behind a given position
  // changes as the bag does.
  follow_ = true;
  fixed_.clear();
}

// Fixes the shown order as a list of handles. Later bag changes do not shift these positions; a
// position whose entry has left the bag resolves to null in entry() and to -1 in inventoryIndex().
void ItemEntryList::Assign(std::vector<ItemHandle> handles) {
  follow_ = false;
  fixed_ = std::move(handles);
}

// With a fixed list this counts the handles given, including those whose entries have since left
// the bag.
int ItemEntryList::size() const {
  if (!follow_) return static_cast<int>(fixed_.size());
  const auto* bag = ListOf(ItemInvenType::Inventory);
  return bag ? static_cast<int>(bag->size()) : 0;
}

ItemHandle ItemEntryList::at(int position) const {
  if (follow_) return ItemManager::HandleAt(ItemInvenType::Inventory, position);
  if (position < 0 || static_cast<size_t>(position) >= fixed_.size()) return {};
  return fixed_[position];
}

// The pointer leads into the bag's vector: use it at once, since adding or erasing an entry can
// leave it dangling or on another entry.
ItemData* ItemEntryList::entry(int position) const { return ItemManager::Find(ItemInvenType::Inventory, at(position)); }

// Translates a shown position into a bag position. If the fixed list shows bag entries 1 and 4,
// position 1 gives 4; once that entry is gone it gives -1.
int ItemEntryList::inventoryIndex(int position) const {
  return ItemManager::IndexOf(ItemInvenType::Inventory, at(position));
}

std::vector<ItemHandle> ItemEntryList::handles() const { return follow_ ? ItemManager::InventoryHandles() : fixed_; }

// ---- the manager ----

engine::Ref<ItemManager> ItemManager::instance;

ItemManager* ItemManager::Instance() { return engine::FindOrCreateInstance(instance, "ItemManager"); }

// Turns a position into a handle that still finds the entry after others before it are erased. A
// position out of range gives an empty handle.
ItemHandle ItemManager::HandleAt(ItemInvenType list, int index) {
  const auto* entries = ListOf(list);
  if (!entries || !InRange(*entries, index)) return {};
  return (*entries)[index].handle();
}

int ItemManager::IndexOf(ItemInvenType list, ItemHandle entry) {
  const auto* entries = ListOf(list);
  return entries ? IndexOfEntry(*entries, entry) : -1;
}

// Null when the entry is gone or there is no data manager. The pointer holds until the list next
// grows or loses an entry, so code that triggers such a change must look the handle up again.
ItemData* ItemManager::Find(ItemInvenType list, ItemHandle entry) {
  auto* entries = ListOf(list);
  const int index = entries ? IndexOfEntry(*entries, entry) : -1;
  return index < 0 ? nullptr : &(*entries)[index];
}

// Collects handles in bag order. An empty keep function lets every entry through.
std::vector<ItemHandle> ItemManager::InventoryHandles(const std::function<bool(const ItemData&)>& keep) {
  std::vector<ItemHandle> handles;
  if (const auto* bag = ListOf(ItemInvenType::Inventory))
    for (const ItemData& entry : *bag)
      if (!keep || keep(entry)) handles.push_back(entry.handle());
  return handles;
}

const ItemEntity* ItemManager::RowOf(int itemId) {
  DatabaseManager* db = DatabaseManager::instance();
  if (!db) return nullptr;
  const ItemEntity* row = FindById(db->Items.Entities, itemId);
  // The insert succeeds the first time an id is seen, so a missing row is logged once per id,
  // however often weight sums or buttons ask for it.
  if (!row && reportedMissing_.insert(itemId).second) Log::Error("Item {} has no Items row", itemId);
  return row;
}

// ---- the store ----

void ItemManager::AddItem(int itemId, int number, int enchant, int equipSlot, int broken, int rune, int runeUpgrade,
                          ItemInvenType slotType, bool deferSave) {
  // Drops the result of Add, so a caller that must know whether the grant was refused cannot learn
  // it from here.
  Add(itemId, number, enchant, equipSlot, broken, rune, runeUpgrade, slotType, deferSave ? Write::Queued : Write::Now);
}

// Checks everything before touching the list, so false means that nothing was added. Write::None
// leaves the saving to the caller, which the moves between lists use to save once at the end.
// Weight and slot limits are not looked at here; ItemAcquisitionAvailable answers that separately.
bool ItemManager::Add(int itemId, int number, int enchant, int equipSlot, int broken, int rune, int runeUpgrade,
                      ItemInvenType slotType, Write write) {
  DatabaseManager* db = DataManagerFor("AddItem");
  if (!db) return false;
  const ItemEntity* row = FindById(db->Items.Entities, itemId);
  if (!row) return false;
  // Grants come from tables, shops and (later) mailbox posts with server
  // values: a count below 1 would take units away, and a huge one would fill
  // memory with entries.
  if (number < 1) {
    Log::Error("AddItem refused: {} units of item {}", number, itemId);
    return false;
  }

  auto& list = slotType == ItemInvenType::Inventory ? db->userData.inventoryData : db->userData.warehouseData;
  // The enchant, slot, wear and rune arguments reach new entries only; topping up an existing
  // stack changes nothing but its count.
  auto append = [&](std::int64_t count) {
    list.push_back(ItemData{itemId, static_cast<int>(count), enchant, equipSlot, broken, rune, runeUpgrade});
  };

  if (row->Overlap) {
    const std::int64_t max = row->OverlapMaxNumber;
    if (max < 1) {
      Log::Error("Item {} is stackable with a stack size of {}", row->StringId, max);
      return false;
    }
    // Only the last entry of the id is considered for topping up. Searching from the back finds it
    // first, and part-filled stacks further forward stay as they are.
    ItemData* last = nullptr;
    for (auto it = list.rbegin(); it != list.rend(); ++it)
      if (it->Id == itemId) {
        last = &*it;
        break;
      }
    // Counted in 64 bits: near the 32-bit limit the sums below would wrap.
    std::int64_t rest = number;
    bool toppedUp = false;
    if (last && last->Number != max) {
      if (number <= max - last->Number) {
        toppedUp = true;
      } else {
        // The units that do not fit into the last stack. With a stack size of 100, 70 in the last
        // entry and 250 granted, rest is 250 + 70 - 100 = 220: the last entry fills to 100, then
        // come two entries of 100 and one of 20. An entry above the stack size works too, its
        // excess being spread over the new ones.
        rest = number + static_cast<std::int64_t>(last->Number) - max;
      }
    }
    // Full stacks plus one for a remainder: 220 units at 100 make 2 + 1 = 3 entries, while 200
    // make exactly 2. The limit is tested before the first write, so a refusal leaves the last
    // stack untouched as well.
    const std::int64_t entries = toppedUp ? 0 : rest / max + (rest % max > 0 ? 1 : 0);
    if (entries > MaxEntriesPerGrant) {
      Log::Error("AddItem refused: {} units of item {} would make {} entries", number, itemId, entries);
      return false;
    }
    if (toppedUp) {
      last->Number += number;
    } else {
      // Must happen before the appends: push_back may move the vector's storage, after which last
      // would dangle.
      if (last && last->Number != max) last->Number = static_cast<int>(max);
      for (std::int64_t i = 0; i < rest / max; ++i) append(max);
      if (rest % max > 0) append(rest % max);
    }
  } else {
    // Items that do not stack take one entry per unit, so here the unit count itself is the number
    // of entries to limit.
    if (number > MaxEntriesPerGrant) {
      Log::Error("AddItem refused: {} units of item {} would make {} entries", number, itemId, number);
      return false;
    }
    for (int i = 0; i < number; ++i) append(1);
  }

  // A bag addition is followed, in this order, by the quest recount, the
  // acquisition log and the weight buffs; then the quick-slot bar is redrawn,
  // since a slot shows how many of its item the bag holds.
  if (slotType == ItemInvenType::Inventory) {
    QuestManager::Instance()->CheckCollectItemQuest();
    if (UIManager* ui = UIManager::instance()) ui->CreateItemLog(itemId, number);
    if (MainScene* scene = MainScene::instance()) {
      scene->HeavyBuff();
      if (QuickSlotUI* bar = scene->quickSlot.get()) bar->UpdateUI();
    }
  }
  // Added either way: a failed write leaves the record marked for the next flush.
  if (write != Write::None) (void)db->CommitUserData(write == Write::Queued ? SaveMode::Queued : SaveMode::Now);
  return true;
}

// Brings the hero back in line after entries left the bag. The caller gathers the flags before
// erasing, because afterwards the entries can no longer be asked. heavyBuff is passed separately,
// so a caller that took nothing itself can leave the weight alone.
void ItemManager::AfterRemoval(const Removed& removed, bool heavyBuff) {
  if (heavyBuff) HeavyBuff();
  if (removed.broken) WeaponBreakBuff();
  // A worn piece that left the bag must not keep its stats on the hero.
  if (!removed.worn) return;
  if (Player* player = Hero()) player->ResetMyStat();
}

// Takes units from this one entry. Asking for more than it holds removes the entry, and the excess
// is not taken from other stacks; RemoveItemByItemId does that.
void ItemManager::RemoveItem(int itemIndex, int number) {
  DatabaseManager* db = DataManagerFor("RemoveItem");
  if (!db) return;
  auto& bag = db->userData.inventoryData;
  if (number < 1) {
    Log::Warning("RemoveItem: {} units asked of bag entry {}; nothing removed", number, itemIndex);
    return;
  }
  if (!InRange(bag, itemIndex)) {
    Log::Error("RemoveItem: the bag has no entry {} (it holds {})", itemIndex, bag.size());
    return;
  }
  ItemData& entry = bag[itemIndex];
  // Zero or less means the whole entry goes: 3 held and 5 asked gives -2. Worked in 64 bits so
  // that the subtraction cannot wrap.
  const std::int64_t left = static_cast<std::int64_t>(entry.Number) - number;
  Removed removed;
  // Read before the erase below, after which the reference no longer names this entry.
  removed.broken = entry.BrokenLevel > 0;
  if (left <= 0) {
    // Only set when the entry goes entirely: a worn entry that merely loses units is still worn,
    // so the stats need no reset.
    removed.worn = entry.EquipSlot >= 0;
    bag.erase(bag.begin() + itemIndex);
  } else {
    entry.Number = static_cast<int>(left);
  }
  QuestManager::Instance()->CheckCollectItemQuest();
  SaveNow(db);
  if (MainScene::instance()) AfterRemoval(removed, true);
}

// The handle is resolved at the moment of the call, so it still hits the right entry after earlier
// changes moved it. An entry already gone is an ordinary case and is logged as information, not as
// an error.
void ItemManager::RemoveItem(ItemHandle entry, int number) {
  const int index = IndexOf(ItemInvenType::Inventory, entry);
  if (index < 0) {
    Log::Info("RemoveItem: the entry is no longer in the bag");
    return;
  }
  RemoveItem(index, number);
}

// Takes units from the last entry of the id backwards. With stacks of 5, 100 and 20 and 110 asked,
// the 20 go whole, 90 remain, and the stack of 100 is left with 10. If the bag holds too few, what
// it has is still taken and the shortfall is logged.
void ItemManager::RemoveItemByItemId(int itemId, int number) {
  DatabaseManager* db = DataManagerFor("RemoveItemByItemId");
  if (!db) return;
  if (number < 1) {
    Log::Warning("RemoveItemByItemId: {} units of item {} asked; nothing removed", number, itemId);
    return;
  }
  auto& bag = db->userData.inventoryData;
  // Searched afresh in every round, since erasing an entry shifts those behind it. -1 ends the
  // loop.
  auto lastOfId = [&] {
    for (int i = static_cast<int>(bag.size()) - 1; i >= 0; --i)
      if (bag[i].Id == itemId) return i;
    return -1;
  };
  int remaining = number;
  Removed removed;  // of the entries taken whole
  bool tookWhole = false, finished = false;
  for (int last = lastOfId(); last >= 0; last = lastOfId()) {
    // The entry that finishes the count goes through RemoveItem, with its follow-ups.
    if (bag[last].Number >= remaining) {
      RemoveItem(last, remaining);
      finished = true;
      break;
    }
    // Stays at 1 or more, because an entry holding at least the remaining count has already left
    // the loop through RemoveItem.
    remaining -= bag[last].Number;
    removed.worn |= bag[last].EquipSlot >= 0;
    removed.broken |= bag[last].BrokenLevel > 0;
    bag.erase(bag.begin() + last);
    tookWhole = true;
  }
  if (!finished) {
    Log::Warning("RemoveItemByItemId: {} units of item {} asked, {} more than the bag held", number, itemId, remaining);
    // No finishing entry went through RemoveItem: recount here.
    QuestManager::Instance()->CheckCollectItemQuest();
  }
  // Covers the entries erased in the loop; the one handled by RemoveItem has had its own
  // follow-ups. The weight is asked about again only if something was taken whole here.
  AfterRemoval(removed, tookWhole);
  SaveNow(db);
}

// Needs neither a quest recount nor weight or stat updates: the weight sum and the worn marks are
// read from the bag, not from the warehouse.
void ItemManager::RemoveItemInWarehouse(int itemIndex, int number) {
  DatabaseManager* db = DataManagerFor("RemoveItemInWarehouse");
  if (!db) return;
  auto& warehouse = db->userData.warehouseData;
  if (number < 1) {
    Log::Warning("RemoveItemInWarehouse: {} units asked of entry {}; nothing removed", number, itemIndex);
    return;
  }
  if (!InRange(warehouse, itemIndex)) {
    Log::Error("RemoveItemInWarehouse: the warehouse has no entry {} (it holds {})", itemIndex, warehouse.size());
    return;
  }
  const std::int64_t left = static_cast<std::int64_t>(warehouse[itemIndex].Number) - number;
  if (left <= 0)
    warehouse.erase(warehouse.begin() + itemIndex);
  else
    warehouse[itemIndex].Number = static_cast<int>(left);
  SaveNow(db);
}

void ItemManager::MoveItemFromInventoryToWarehouse() {
  DatabaseManager* db = DataManagerFor("MoveItemFromInventoryToWarehouse");
  if (!db) return;
  auto& bag = db->userData.inventoryData;
  std::vector<int> positions;
  // Marks are positions in the shown list, which may be filtered, so they are translated into bag
  // positions first. This is finished before the first erase, because in follow mode an erase
  // would change what the later marks mean.
  for (int mark : invenToWarehouseItemList) {
    const int index = curItemData.inventoryIndex(mark);
    if (index < 0)
      Log::Info("A marked entry left the bag before the move; it is skipped");
    else
      positions.push_back(index);
  }
  Removed removed;
  // From back to front, so each erase leaves the positions still to come valid.
  for (int p : DescendingPositions(std::move(positions))) {
    const ItemData moved = bag[p];
    // Stored with slot -1, meaning not worn, so that a piece in the warehouse does not count as
    // equipment. The bag entry is erased only after the store succeeded, so a refused item stays
    // where it was.
    if (!Add(moved.Id, moved.Number, moved.Enchant, -1, moved.BrokenLevel, moved.Rune, moved.RuneUpgrade,
             ItemInvenType::Warehouse, Write::None)) {
      Log::Error("Item {} x{} could not be stored; it stays in the bag", moved.Id, moved.Number);
      continue;
    }
    removed.worn |= moved.EquipSlot >= 0;
    // Wear matters for the buff only if the piece was worn; a damaged spare in the bag does not
    // ask for a refresh.
    removed.broken |= moved.EquipSlot >= 0 && moved.BrokenLevel > 0;
    bag.erase(bag.begin() + p);
  }
  // Stored quest items no longer count towards their delivery.
  QuestManager::Instance()->CheckCollectItemQuest();
  // One write for the whole move: a file never holds an entry in both lists.
  SaveNow(db);
  // Cleared even if some marks were skipped: after the erases the remaining numbers would point at
  // different entries.
  invenToWarehouseItemList.clear();
  AfterRemoval(removed, true);
}

void ItemManager::MoveItemFromWarehouseToInventory() {
  DatabaseManager* db = DataManagerFor("MoveItemFromWarehouseToInventory");
  if (!db) return;
  auto& warehouse = db->userData.warehouseData;
  std::vector<int> positions;
  // Unlike the bag's marks, these are positions in the warehouse vector itself, so a range check
  // is enough.
  for (int mark : warehouseToInvenItemList) {
    if (InRange(warehouse, mark))
      positions.push_back(mark);
    else
      Log::Info("Warehouse mark {} names no entry; it is skipped", mark);
  }
  for (int p : DescendingPositions(std::move(positions))) {
    const ItemData moved = warehouse[p];
    if (!Add(moved.Id, moved.Number, moved.Enchant, -1, moved.BrokenLevel, moved.Rune, moved.RuneUpgrade,
             ItemInvenType::Inventory, Write::None)) {
      Log::Error("Item {} x{} could not be taken out; it stays in the warehouse", moved.Id, moved.Number);
      continue;
    }
    // Add has grown the bag and not this vector, so p still names the entry that was copied.
    warehouse.erase(warehouse.begin() + p);
  }
  SaveNow(db);
  warehouseToInvenItemList.clear();
  HeavyBuff();
}

// Adds up all stacks of the id, worn pieces included.
int ItemManager::GetItemTotalCountInInventory(int itemId) {
  const auto* bag = ListOf(ItemInvenType::Inventory);
  if (!bag) return 0;
  std::int64_t total = 0;
  for (const ItemData& entry : *bag)
    if (entry.Id == itemId) total += entry.Number;
  return ClampToInt(total);
}

// Weighs the whole bag, worn pieces included. An entry without an Items row adds nothing to the
// sum and is reported once through RowOf.
float ItemManager::CalcTotalWeight() {
  const auto* bag = ListOf(ItemInvenType::Inventory);
  DatabaseManager* db = DatabaseManager::instance();
  if (!bag || !db) return 0;
  // The rows' weights sorted by Id, read once per sum into a list kept between
  // calls: a kill asks this for every drop roll, and a table walk per bag
  // entry would cost bag size times table size.
  thread_local std::vector<std::pair<int, float>> weights;
  // Empties the list but keeps its memory, so repeated calls need not allocate again. Refilling it
  // each time picks up the table as it now stands.
  weights.clear();
  for (const ItemEntity& row : db->Items.Entities) weights.emplace_back(row.Id, row.Weight);
  // Stable: of rows sharing an Id, the first holds.
  std::stable_sort(weights.begin(), weights.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  // Ten units of 0.1 sum in double to about 1.000000015, which becomes exactly 1 when narrowed to
  // float at the end.
  double total = 0;  // in double, so that many light units add up exactly enough to meet the capacity
  for (const ItemData& entry : *bag) {
    // Finds the first row whose id is not below the entry's. The id still has to be compared
    // afterwards, because for a missing row the search stops at the next higher one.
    auto it = std::lower_bound(weights.begin(), weights.end(), entry.Id,
                               [](const std::pair<int, float>& w, int id) { return w.first < id; });
    if (it != weights.end() && it->first == entry.Id)
      total += static_cast<double>(it->second) * entry.Number;
    else
      RowOf(entry.Id);  // reports the missing row
  }
  return static_cast<float>(total);
}

// The warehouse has no weight limit; the bag needs a living hero to know its own. The test takes
// the load as it stands, without the item about to be picked up: at 99.5 of 100 the answer is yes,
// at exactly 100 it is no.
bool ItemManager::ItemWeightAvailable(ItemInvenType invenType) {
  if (invenType == ItemInvenType::Warehouse) return true;
  const Player* player = Hero();
  return player && CalcTotalWeight() < static_cast<float>(player->carableWeight);
}

// Counts entries, not units. A full list answers no even if the new item would fit onto an
// existing stack.
bool ItemManager::ItemSlotAvailable(ItemInvenType invenType) {
  const auto* list = ListOf(invenType);
  if (!list) return false;
  return static_cast<std::int64_t>(list->size()) < GetInventoryMaxCount(invenType);
}

bool ItemManager::ItemAcquisitionAvailable(ItemInvenType invenType) {
  const bool weight = ItemWeightAvailable(invenType);
  const bool slot = ItemSlotAvailable(invenType);
  return weight && slot;
}

// Base size plus the slots bought: a base of 50 with 3 extensions of 10 slots gives 80. Multiplied
// in 64 bits and clamped, so a very high count cannot turn the limit negative.
int ItemManager::GetInventoryMaxCount(ItemInvenType type) {
  DatabaseManager* db = DatabaseManager::instance();
  if (!db) return 0;
  const int base = db->GetConstant(type == ItemInvenType::Warehouse ? ConstantName::WarehouseMaxCount
                                                                    : ConstantName::InventoryMaxCount);
  const std::int64_t extensions = ExtendCountOf(db->userData, type);
  return ClampToInt(base + extensions * db->GetConstant(ConstantName::ExtendInvenSlotCount));
}

// Gold has a flat price. Otherwise the price is the step times the number of the coming extension,
// up to a ceiling: with a step of 100 and a ceiling of 500, the first costs 100, the third 300 and
// the seventh 500.
int ItemManager::GetInventoryExtendCost(ItemInvenType invenType, CurrencyType currency) {
  DatabaseManager* db = DatabaseManager::instance();
  if (!db) return 0;
  if (currency == CurrencyType::Gold) return db->GetConstant(ConstantName::ExtendCostByGold);
  const std::int64_t step = db->GetConstant(ConstantName::ExtendMinCost);
  const std::int64_t grown = step * (static_cast<std::int64_t>(ExtendCountOf(db->userData, invenType)) + 1);
  return ClampToInt(std::min<std::int64_t>(grown, db->GetConstant(ConstantName::ExtendMaxCost)));
}

void ItemManager::InventoryExtend(ItemInvenType invenType, CurrencyType currency) {
  DatabaseManager* db = DataManagerFor("InventoryExtend");
  if (!db) return;
  GameManager* game = GameManager::instance();
  if (!game) {
    Log::Error("InventoryExtend without a game manager to pay it; nothing bought");
    return;
  }
  // Asked before the count is raised, since the price depends on how many extensions have already
  // been bought.
  const int cost = GetInventoryExtendCost(invenType, currency);
  if (currency == CurrencyType::Gem)
    game->SubtractGem(cost);
  else
    game->SubtractGold(cost);
  auto& records = db->userData.inventoryExtendData;
  auto it = std::find_if(records.begin(), records.end(),
                         [&](const InventoryExtendData& r) { return r.InventoryType == static_cast<int>(invenType); });
  if (it == records.end()) {
    InventoryExtendData record;
    record.InventoryType = static_cast<int>(invenType);
    records.push_back(record);
    // The append may have moved the records, so the old iterator cannot be used; the new record is
    // the last one.
    it = records.end() - 1;
  }
  // At the top of the range the count stays there instead of wrapping to a negative number of
  // extensions.
  engine::SaturatingIncrement(it->ExtendCount);
  SaveNow(db);
}

// ---- equipment and item-type rules ----

bool ItemManager::HasType(int itemId, std::initializer_list<std::string_view> types) {
  const ItemEntity* row = RowOf(itemId);
  // An item without a row has no type, so IsGear, IsWeapon and IsArmor answer false for it.
  if (!row) return false;
  return std::find(types.begin(), types.end(), row->Type) != types.end();
}

// Says where a piece would go if it were put on now. For rings this depends on what is worn, so
// the answer can change between two calls.
EquipSlot ItemManager::GetEquipSlot(int itemId) {
  const ItemEntity* row = RowOf(itemId);
  if (!row) return EquipSlot::Head;
  const std::string& type = row->Type;
  if (type == "Sword" || type == "Bow" || type == "Staff") return EquipSlot::RightHand;
  if (type == "Shield") return EquipSlot::LeftHand;
  if (type == "Shirt") return EquipSlot::Inner;
  if (type == "Armor") return EquipSlot::Chest;
  if (type == "Cloak") return EquipSlot::Back;
  if (type == "Belt") return EquipSlot::Waist;
  if (type == "Gloves") return EquipSlot::Arms;
  if (type == "Boots") return EquipSlot::Foots;
  if (type == "Ring") {
    bool finger0 = false, finger1 = false;
    if (const auto* bag = ListOf(ItemInvenType::Inventory))
      for (const ItemData& entry : *bag) {
        finger0 |= entry.EquipSlot == static_cast<int>(EquipSlot::Finger0);
        finger1 |= entry.EquipSlot == static_cast<int>(EquipSlot::Finger1);
      }
    // The second finger is chosen only when the first is taken and the second is free. With both
    // taken the answer is the first, so EquipGear replaces the ring there.
    return finger0 && !finger1 ? EquipSlot::Finger1 : EquipSlot::Finger0;
  }
  // Head is therefore no proof that the item can be worn; IsGear answers that.
  return EquipSlot::Head;  // "Helmet", and what is no gear
}

bool ItemManager::IsGear(int itemId) {
  return HasType(itemId, {"Helmet", "Sword", "Bow", "Staff", "Shield", "Shirt", "Armor", "Cloak", "Belt", "Gloves",
                          "Boots", "Ring"});
}

bool ItemManager::IsWeapon(int itemId) { return HasType(itemId, {"Sword", "Bow", "Staff"}); }

// Belts and rings are left out: they count as gear, but as neither weapon nor armour.
bool ItemManager::IsArmor(int itemId) {
  return HasType(itemId, {"Helmet", "Shirt", "Armor", "Cloak", "Gloves", "Boots", "Shield"});
}

// An empty Equipable means no restriction, like "All", while an unknown word refuses every attack
// type.
bool ItemManager::IsAvilableEquip(AttackType attackType, int itemId) {
  const ItemEntity* row = RowOf(itemId);
  if (!row) return false;
  const std::string& who = row->Equipable;
  if (who == "All" || who.empty()) return true;
  if (who == "Sword") return attackType == AttackType::Sword;
  if (who == "Bow") return attackType == AttackType::Bow;
  if (who == "Magic") return attackType == AttackType::Magic;
  return false;
}

engine::SpritePtr ItemManager::GetItemIcon(int itemId) {
  const ItemEntity* row = RowOf(itemId);
  if (!row) return nullptr;
  return engine::Sprites::Load(kItemIconFolder + row->Icon);
}

// Keeps one entry per slot and the rules for two-handed weapons. Wearing is only a mark on the bag
// entry, so nothing moves between lists and the pointers taken here stay good.
void ItemManager::EquipGear(ItemHandle curItem) {
  DatabaseManager* db = DataManagerFor("EquipGear");
  if (!db) return;
  ItemData* item = Find(ItemInvenType::Inventory, curItem);
  if (!item) {
    Log::Info("EquipGear: the entry is no longer in the bag");
    return;
  }
  const ItemEntity* row = RowOf(item->Id);
  if (!row) return;
  // Worked out before any mark changes, because a ring's finger is chosen from what is worn at
  // this moment.
  const EquipSlot slot = GetEquipSlot(item->Id);
  auto& bag = db->userData.inventoryData;
  auto holderOf = [&](EquipSlot s) -> ItemData* {
    for (ItemData& entry : bag)
      if (entry.EquipSlot == static_cast<int>(s)) return &entry;
    return nullptr;
  };
  if (ItemData* holder = holderOf(slot)) holder->EquipSlot = -1;
  // A two-handed weapon empties the left hand. The reverse follows below: a left-hand piece takes
  // off a two-handed weapon but leaves a one-handed one in place.
  if (row->Hands == "Two") {
    UnequipGear(EquipSlot::LeftHand);
  } else if (row->Hands == "Left") {
    if (const ItemData* right = holderOf(EquipSlot::RightHand)) {
      const ItemEntity* rightRow = RowOf(right->Id);
      if (rightRow && rightRow->Hands == "Two") UnequipGear(EquipSlot::RightHand);
    }
  }
  // The hand rules only change marks, so the entry has not moved.
  item->EquipSlot = static_cast<int>(slot);
  WeaponBreakBuff();
  SaveNow(db);
}

void ItemManager::UnequipGear(ItemHandle curItem) {
  DatabaseManager* db = DataManagerFor("UnequipGear");
  if (!db) return;
  ItemData* item = Find(ItemInvenType::Inventory, curItem);
  if (!item) {
    Log::Info("UnequipGear: the entry is no longer in the bag");
    return;
  }
  // -1 is the mark for "not worn"; the piece keeps its place in the bag.
  item->EquipSlot = -1;
  WeaponBreakBuff();
  SaveNow(db);
}

void ItemManager::UnequipGear(EquipSlot slot) {
  DatabaseManager* db = DataManagerFor("UnequipGear");
  if (!db) return;
  // Stops at the first match, relying on EquipGear to keep one entry per slot. If the slot is
  // empty, nothing is changed or saved.
  for (ItemData& entry : db->userData.inventoryData)
    if (entry.EquipSlot == static_cast<int>(slot)) {
      entry.EquipSlot = -1;
      WeaponBreakBuff();
      SaveNow(db);
      return;
    }
}

ItemButtonType ItemManager::GearButtonType(AttackType attackType, const ItemData& entry) {
  if (!IsGear(entry.Id)) return ItemButtonType::None;
  // Tested before the fit, so a worn piece can be taken off even if the attack type could not put
  // it on.
  if (entry.EquipSlot >= 0) return ItemButtonType::Unequip;
  return IsAvilableEquip(attackType, entry.Id) ? ItemButtonType::Equip : ItemButtonType::None;
}

// ---- use and loot ----

void ItemManager::UseItemAsQuickSlot(int itemId) {
  // A quick slot knows an item id and no particular entry, so the count over all stacks decides,
  // and the used unit comes from the last stack.
  if (GetItemTotalCountInInventory(itemId) <= 0) return;
  const ItemEntity* row = RowOf(itemId);
  if (!row) return;
  if (ApplyItemEffect(itemId) && row->Delete) RemoveItemByItemId(itemId, 1);
}

void ItemManager::UseItemAsInventory(int index) { UseItemAsInventory(HandleAt(ItemInvenType::Inventory, index)); }

void ItemManager::UseItemAsInventory(ItemHandle entry) {
  const ItemData* item = Find(ItemInvenType::Inventory, entry);
  if (!item) {
    Log::Info("UseItemAsInventory: the entry is no longer in the bag");
    return;
  }
  // Copied out before the effect runs: item points into the bag, which may grow during the effect
  // and leave the pointer dangling.
  const int itemId = item->Id;
  const ItemEntity* row = RowOf(itemId);
  if (!row) return;
  // The effect may add entries (a box, a package): the used one is found again by its handle.
  if (ApplyItemEffect(itemId) && row->Delete) RemoveItem(entry, 1);
}

// Does all its checks before showing or starting anything, so false means that nothing happened
// and the caller keeps the scroll.
bool ItemManager::StartItemBuff(const std::string& buffName) {
  // The bar makes the buff and the hero's buff list holds it: without either, nothing would start.
  BuffManager* bar = BuffManager::instance.get();
  if (!engine::IsAlive(bar) || !PlayerBuff::instance()) {
    Log::Info("No buff bar or hero to start {}; nothing used", buffName);
    return false;
  }
  DatabaseManager* db = DatabaseManager::instance();
  const MagicBuffEntity* row = db ? FindByStringId(db->MagicBuffs.Entities, buffName) : nullptr;
  if (!row) {
    Log::Error("No MagicBuffs row {}; nothing used", buffName);
    return false;
  }
  engine::SpritePtr icon = engine::Sprites::Load(kBuffIconFolder + row->Icon);
  if (buffName == "ShapeChange")
    VFXManager::Instance()->ShowShapeChangeEffect();
  else
    VFXManager::Instance()->ShowFriendEffect();
  bar->CreateBuff(row->Id, row->StringId, static_cast<float>(row->Duration), icon);
  return true;
}

// Returns false before any effect if there is no living hero, so the potion is not used up.
bool ItemManager::DrinkPotion(bool health, int from, int to) {
  Player* player = Hero();
  if (!player) {
    Log::Info("No hero to drink the potion; nothing used");
    return false;
  }
  const engine::Vec3 at = player->transform()->position();
  if (health)
    VFXManager::Instance()->ShowPotionEffect(at, {});
  else
    VFXManager::Instance()->ShowManaPotionEffect(at, {});
  const int amount = engine::Random::Range(from, to);
  if (health)
    player->RestoreHealth(amount);
  else
    player->RestoreMana(amount);
  return true;
}

// Performs the effect and reports whether the item counts as used; taking the unit away is left to
// the two callers. Types and keys without a branch here leave used at true, so they too count for
// the use quest and may be consumed.
bool ItemManager::ApplyItemEffect(int itemId) {
  DatabaseManager* db = DataManagerFor("ApplyItemEffect");
  if (!db) return false;
  const ItemEntity* row = RowOf(itemId);
  if (!row) return false;
  const std::string& type = row->Type;
  // Both refer to the Items row and not to a bag entry, so they stay valid while a box or package
  // adds to the bag.
  const std::string& key = row->StringId;
  bool used = true;
  if (type == "Potion" || type == "MagicStone" || type == "Scroll") {
    if (key == "SmallRedPotion") {
      used = DrinkPotion(true, 10, 30);
    } else if (key == "MediumRedPotion") {
      used = DrinkPotion(true, 20, 45);
    } else if (key == "LargeRedPotion") {
      used = DrinkPotion(true, 35, 60);
    } else if (key == "SmallManaPotion") {
      used = DrinkPotion(false, 5, 15);
    } else if (key == "FriendSummonScroll") {
      used = StartItemBuff("Friend");
    } else if (key == "ShapeChangeScroll") {
      used = StartItemBuff("ShapeChange");
    } else if (key == "ReturningStone") {
      if (MainScene* scene = MainScene::instance())
        scene->GoHome();
      else
        used = false;
    } else if (key == "Whetstone") {
      // Mends the worn right-hand weapon by one level. The check for a level above 0 keeps it from
      // going negative, and an undamaged weapon causes no save.
      for (ItemData& entry : db->userData.inventoryData)
        if (entry.EquipSlot == static_cast<int>(EquipSlot::RightHand)) {
          if (entry.BrokenLevel > 0) {
            --entry.BrokenLevel;
            WeaponBreakBuff();
            SaveNow(db);
          }
          break;
        }
    } else if (key == "Antidote") {
      if (PlayerBuff* buffs = PlayerBuff::instance()) {
        if (BaseBuff* poison = buffs->FindBuff("Poison")) poison->DeActivation();
      } else {
        used = false;
      }
    }
  } else if (type == "ShapeChangeBook" || type == "FriendBook") {
    // Books are matched from the other side: the granted row names the book's StringId in its Book
    // column.
    auto byBook = [&](const auto& r) { return r.Book == key; };
    const bool shape = type == "ShapeChangeBook";
    const ShapeChangeEntity* shapeRow = shape ? FindFirst(db->ShapeChanges.Entities, byBook) : nullptr;
    const FriendEntity* friendRow = shape ? nullptr : FindFirst(db->Friends.Entities, byBook);
    // Only one of the two tables was searched, the one the type names, so both being null means
    // that the search failed.
    if (!shapeRow && !friendRow) {
      Log::Error("Book {} grants no {} row; nothing used", key, shape ? "ShapeChanges" : "Friends");
      return false;
    }
    GameManager* game = GameManager::instance();
    if (!game) {
      Log::Info("No game manager to keep {}; nothing used", key);
      return false;
    }
    if (shape)
      game->GetShapeChange(shapeRow->Id);
    else
      game->GetFriend(friendRow->Id);
    PopupManager::Instance()->NotificationPopup(shape ? PopupMessage::GetShapeChange : PopupMessage::GetFriend);
  } else if (type == "MagicBook") {
    const MagicEntity* magic = FindFirst(db->Magics.Entities, [&](const MagicEntity& r) { return r.Book == key; });
    if (!magic) {
      Log::Error("Book {} teaches no Magics row; nothing used", key);
      return false;
    }
    MagicManager::Instance()->AddMagic(magic->Id);
    PopupManager::Instance()->NotificationPopup(PopupMessage::GetMagic);
  } else if (type == "Box") {
    used = AddItemInBox(key);
  } else if (type == "Package") {
    used = AddItemInPackage(key);
  }
  // Every use that went through counts, with an effect or without; a refused one does not.
  if (used) QuestManager::Instance()->CheckUseItemQuest(itemId);
  return used;
}

std::string ItemManager::DetermineItemTierByProbability(const ItemBoxEntity& curBox) {
  const int r = engine::Random::Range(0, 1000);
  const std::pair<Tier, int> weights[] = {{Tier::Normal, curBox.Normal},
                                          {Tier::Uncommon, curBox.Uncommon},
                                          {Tier::Rare, curBox.Rare},
                                          {Tier::Epic, curBox.Epic},
                                          {Tier::Legendary, curBox.Legendary}};
  std::int64_t sum = 0;
  // Walks up the running sum until it passes the roll. With weights 600, 250, 100, 40 and 10, a
  // roll of 870 passes 600 and 850 and stops at 950, which is Rare. The comparison is strict, so a
  // tier of weight 0 cannot be drawn; if the weights sum to too little, a high roll falls through
  // to Normal.
  for (const auto& [tier, weight] : weights) {
    sum += weight;
    if (sum > r) return std::string(EnumName(tier));
  }
  Log::Warning("No tier matched the probability. Defaulting to 'Normal'.");
  return "Normal";
}

bool ItemManager::AddItemInBox(const std::string& box) {
  DatabaseManager* db = DataManagerFor("AddItemInBox");
  if (!db) return false;
  const ItemBoxEntity* row = FindByStringId(db->ItemBoxes.Entities, box);
  if (!row) {
    Log::Error("Box with ID '" + box + "' not found in database.");
    return false;
  }
  const std::string tier = DetermineItemTierByProbability(*row);
  // The box row sets the type and the roll sets the tier; an item must match both.
  const auto candidates =
      FindAll(db->Items.Entities, [&](const ItemEntity& item) { return item.Type == row->Type && item.Tier == tier; });
  if (candidates.empty()) {
    Log::Error("No items found for type '" + row->Type + "' and tier '" + tier + "'.");
    return false;  // the box is kept
  }
  // Relies on the upper bound being left out: with 4 candidates the positions are 0 to 3. The
  // empty list was turned away above.
  const int id = candidates[engine::Random::Range(0, static_cast<int>(candidates.size()))]->Id;
  // One plain unit: no enchant, not worn (-1), undamaged, no rune (-1) and no rune upgrade.
  AddItem(id, 1, 0, -1, 0, -1, 0, ItemInvenType::Inventory, false);
  PopupManager::Instance()->ItemRewardPopup(id, 1, 0);
  return true;
}

// Builds the contents without granting them. The entries are loose copies in slot order that
// belong to neither list.
std::vector<ItemData> ItemManager::GetItemListInPackage(const std::string& package) {
  std::vector<ItemData> list;
  DatabaseManager* db = DataManagerFor("GetItemListInPackage");
  if (!db) return list;
  const ItemPackageEntity* row = FindByStringId(db->ItemPackages.Entities, package);
  if (!row) {
    Log::Error("Package '{}' has no ItemPackages row", package);
    return list;
  }
  const std::tuple<const std::string&, int, int> slots[] = {
      {row->Item0, row->Item0Enchant, row->Item0Count}, {row->Item1, row->Item1Enchant, row->Item1Count},
      {row->Item2, row->Item2Enchant, row->Item2Count}, {row->Item3, row->Item3Enchant, row->Item3Count},
      {row->Item4, row->Item4Enchant, row->Item4Count}, {row->Item5, row->Item5Enchant, row->Item5Count},
      {row->Item6, row->Item6Enchant, row->Item6Count}, {row->Item7, row->Item7Enchant, row->Item7Count},
      {row->Item8, row->Item8Enchant, row->Item8Count}, {row->Item9, row->Item9Enchant, row->Item9Count}};
  for (const auto& [item, enchant, count] : slots) {
    // A slot without a name or with a count below 1 is an unused one and is passed over without a
    // message.
    if (item.empty() || count <= 0) continue;
    const ItemEntity* itemRow = FindByStringId(db->Items.Entities, item);
    if (!itemRow) {
      Log::Error("Package '{}' names item '{}', which has no Items row; the slot is skipped", package, item);
      continue;
    }
    ItemData entry;
    entry.Id = itemRow->Id;
    entry.Number = count;
    entry.Enchant = enchant;
    list.push_back(std::move(entry));
  }
  return list;
}

bool ItemManager::AddItemInPackage(const std::string& package) {
  DatabaseManager* db = DataManagerFor("AddItemInPackage");
  if (!db) return false;
  if (!FindByStringId(db->ItemPackages.Entities, package)) {
    Log::Error("Package '{}' has no ItemPackages row; nothing used", package);
    return false;
  }
  // Can be empty although the package exists, if its slots are unused or name unknown items. The
  // package is then kept instead of being consumed for nothing.
  const std::vector<ItemData> list = GetItemListInPackage(package);
  if (list.empty()) {
    Log::Warning("Package '{}' holds no items; nothing used", package);
    return false;
  }
  // Every entry is a grant of its own, with its own quest recount, log line and save.
  for (const ItemData& entry : list)
    AddItem(entry.Id, entry.Number, entry.Enchant, -1, 0, -1, 0, ItemInvenType::Inventory, false);
  if (list.size() >= 2)
    PopupManager::Instance()->MultiItemRewardPopup(list);
  else
    PopupManager::Instance()->ItemRewardPopup(list[0].Id, list[0].Number, list[0].Enchant);
  return true;
}

void ItemManager::RuneWordEffect(LivingEntity* caster, int runeWordId, int runeWordUpgrade) {
  DatabaseManager* db = DatabaseManager::instance();
  if (!db || !engine::IsAlive(caster)) return;
  const RuneWordEntity* row = FindById(db->RuneWords.Entities, runeWordId);
  if (!row) {
    // -1 is an unengraved weapon, asked about on every hit.
    if (runeWordId != -1 && reportedMissingRunes_.insert(runeWordId).second)
      Log::Error("Rune word {} has no RuneWords row", runeWordId);
    return;
  }
  const bool health = row->RuneWordEffectType == "HPAbsorb";
  if (!health && row->RuneWordEffectType != "MPAbsorb") return;
  // Health passes in about three of ten calls, mana in two of ten; otherwise the hit has no
  // effect.
  if (engine::Random::value() >= (health ? 0.3f : 0.2f)) return;
  // The upgrade raises the upper end: a value of 5 with 2 per upgrade at level 3 gives 11, and the
  // amount drawn below is 1 to 11. The 1 added there keeps a successful roll from restoring
  // nothing.
  const int sum = ClampToInt(row->RuneWordEffectValue +
                             static_cast<std::int64_t>(runeWordUpgrade) * row->RuneWordEffectUpgradeValue);
  const int amount = engine::SaturatingAdd(1, engine::Random::Range(0, sum));
  const engine::Vec3 at = caster->transform()->position();
  if (health) {
    VFXManager::Instance()->ShowPotionEffect(at, {});
    caster->RestoreHealth(amount);
  } else {
    VFXManager::Instance()->ShowManaPotionEffect(at, {});
    caster->RestoreMana(amount);
  }
}

// Gives a weapon a chance to wear by one level, and returns true only if the level rose. The
// handle is looked for in the bag first and then in the friends' own inventories, since they carry
// weapons too.
bool ItemManager::WeaponBreak(ItemHandle weapon) {
  DatabaseManager* db = DataManagerFor("WeaponBreak");
  if (!db) return false;
  ItemData* entry = Find(ItemInvenType::Inventory, weapon);
  const bool inBag = entry != nullptr;
  for (FriendData& pet : db->userData.friendData) {
    if (entry) break;
    const int index = IndexOfEntry(pet.friendInventoryData, weapon);
    if (index >= 0) entry = &pet.friendInventoryData[index];
  }
  if (!entry) {
    Log::Info("WeaponBreak: the weapon is no longer worn by anyone");
    return false;
  }
  const ItemEntity* row = RowOf(entry->Id);
  if (!row || row->Unbreakable) return false;
  // About one call in twenty goes on, and wear stops at level 10.
  if (engine::Random::value() > 0.05f || entry->BrokenLevel >= 10) return false;
  ++entry->BrokenLevel;
  // The buff concerns the hero's right hand, so a friend's weapon wears without refreshing it.
  if (inBag && entry->EquipSlot == static_cast<int>(EquipSlot::RightHand)) WeaponBreakBuff();
  // Queued, so that the wear is kept even when no other change follows.
  db->RequestSaveUserData();
  return true;
}
