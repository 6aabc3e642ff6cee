/*
 * Moves each quest through three id lists and a matching record in the user save, from not
 * accepted to in progress to completed. InitQuest rebuilds the lists from the quest table and the
 * records, so it needs both loaded. Most event checks walk the quests in progress and end in
 * CompleteQuest, either directly or through AdvanceQuestCounter, which raises the record's Value
 * first; the item recount only sets Value. CompleteQuest tests the goal itself, takes back
 * delivered items, pays the rewards, saves, and then runs triggers that can lead back into this
 * class.
 */
#include "progression/quest_manager.h"

#include <algorithm>

#include "data/database_manager.h"
#include "engine/log.h"
#include "engine/singleton.h"
#include "engine/world.h"
#include "items/inventory_ui.h"
#include "items/item_manager.h"
#include "progression/event_trigger_manager.h"
#include "ui/hud/ui_manager.h"
#include "ui/popup_manager.h"
#include "ui/quick_slot_ui.h"
#include "world/game_manager.h"
#include "world/main_scene.h"

engine::Ref<QuestManager> QuestManager::instance;

namespace {

// These State numbers are stored in the save, so changing one would file already saved quests
// under the wrong list.
constexpr int kInProgress = 1;
constexpr int kCompleted = 2;

bool Contains(const std::vector<int>& list, int id) { return std::find(list.begin(), list.end(), id) != list.end(); }

// Keeps the order of the remaining ids, which matters because the front of inProgressQuest is the
// quest the tracker shows. An id that is not in the list changes nothing.
void Remove(std::vector<int>& list, int id) { list.erase(std::remove(list.begin(), list.end(), id), list.end()); }

// Writes a counter step or a completion at once. Unlike other steps these go
// on when the write fails (the data manager reports it and the next flush
// writes the change): a quest stopped half-way, counted to its goal but not
// completed or completed without its story step, could never move on again.
void CommitAndGoOn(DatabaseManager& db) {
  if (!db.CommitUserData(SaveMode::Now)) engine::Log::Warning("Quest progress is kept for the next save");
}

// Without a UI manager the refresh is skipped, and the lists and records still change as usual.
void RefreshTracker() {
  if (UIManager* ui = UIManager::instance()) ui->UpdateQuestNavigationUI();
}

// The StringId of a row found by Id, or empty (logged) when the table has none.
template <class Row>
std::string StringIdOf(const std::vector<Row>& rows, int id, const char* table) {
  if (const Row* row = FindById(rows, id)) return row->StringId;
  engine::Log::Error("{} has no row with Id {}; no quest is checked", table, id);
  // The empty result makes CompleteTargeted stop at once. Without that stop it would match every
  // quest of the type whose MissionTarget is blank.
  return {};
}

// One reward popup per item reward, while the game has that window.
void ShowItemReward(int itemId, int number) {
  engine::World* world = engine::World::CurrentOrNull();
  if (!world || !PopupRegistry::Of(*world).Find(popup_slots::ItemReward)) return;
  PopupManager::Instance()->ItemRewardPopup(itemId, number, 0);
}

}  // namespace

QuestManager* QuestManager::Instance() { return engine::FindOrCreateInstance(instance, "QuestManager"); }

void QuestManager::OnDestroy() {
  // Only the cached manager clears the reference, so destroying a second one leaves the first
  // reachable.
  if (instance.get() == this) instance.reset();
}

// The result points into the save's own list. Adding a record can invalidate it, so look it up
// again after any call that may accept a quest or pay rewards.
QuestData* QuestManager::FindQuestData(int questId) {
  DatabaseManager* db = DatabaseManager::instance();
  if (!db) return nullptr;
  for (QuestData& record : db->userData.questData)
    if (record.Id == questId) return &record;
  return nullptr;
}

const QuestEntity* QuestManager::FindQuest(int questId) {
  DatabaseManager* db = DatabaseManager::instance();
  return db ? FindById(db->Quests.Entities, questId) : nullptr;
}

// Drop rows are tied to a quest by its StringId, not its numeric Id. If several rows name the
// quest, the first in table order decides.
const QuestDropEntity* QuestManager::FindDropRow(const QuestEntity& quest) {
  DatabaseManager* db = DatabaseManager::instance();
  if (!db) return nullptr;
  return FindFirst(db->QuestDrops.Entities, [&](const QuestDropEntity& d) { return d.Quest == quest.StringId; });
}

void QuestManager::InitQuest() {
  // Cleared before the data manager is tested, so a failed rebuild leaves empty lists and not
  // those of an earlier save.
  unacceptedQuest.clear();
  inProgressQuest.clear();
  completedQuest.clear();
  DatabaseManager* db = DatabaseManager::instance();
  if (!db) {
    engine::Log::Error("InitQuest without a data manager: no quest is listed");
    return;
  }
  // The walk follows the table, so a record whose quest has no row is listed nowhere. With rows 1,
  // 2, 3 and records 1 (State 2) and 2 (State 1), completed gets 1, in progress gets 2 and
  // unaccepted gets 3.
  for (const QuestEntity& quest : db->Quests.Entities) {
    const QuestData* record = FindQuestData(quest.Id);
    if (!record)
      unacceptedQuest.push_back(quest.Id);
    else if (record->State == kCompleted)
      completedQuest.push_back(quest.Id);
    else if (record->State == kInProgress)
      inProgressQuest.push_back(quest.Id);
    // A record of any other state lists the quest nowhere.
  }
  RefreshTracker();
}

void QuestManager::AcceptQuest(int questId) {
  DatabaseManager* db = DatabaseManager::instance();
  // The record is what prevents a second acceptance. A completed quest keeps its record, so it
  // cannot be accepted again either.
  if (!db || FindQuestData(questId)) return;
  const QuestEntity* quest = FindQuest(questId);
  if (!quest) {
    engine::Log::Error("AcceptQuest: Quests has no row with Id {}", questId);
    return;
  }
  Remove(unacceptedQuest, questId);
  if (!Contains(inProgressQuest, questId)) inProgressQuest.push_back(questId);
  // Added before the commit so that the write includes it. If the write fails, the record and the
  // list entry stay in memory, but the toast and the tracker refresh are skipped.
  db->userData.questData.push_back(QuestData{questId, kInProgress, 0});
  if (!db->CommitUserData(SaveMode::Now)) return;
  // The row is copied: a toast or a refresh never changes the tables, but the
  // name must outlive anything they do.
  const std::string name = quest->StringId;
  PopupManager::Instance()->QuestAccepedToast(name);
  RefreshTracker();
}

// The goal is inclusive: with MissionValue 3, a Value of 2 fails and 3 passes. A quest with goal 0
// passes as soon as it is accepted (0 >= 0), which is how targeted quests can complete without any
// counting.
bool QuestManager::QuestCompleteAvailable(int questId) {
  const QuestData* record = FindQuestData(questId);
  const QuestEntity* quest = FindQuest(questId);
  return record && quest && record->State == kInProgress && record->Value >= quest->MissionValue;
}

void QuestManager::CompleteQuest(int questId) {
  if (!QuestCompleteAvailable(questId)) return;
  DatabaseManager* db = DatabaseManager::instance();
  // The availability test has already found this row, so the dereference holds. The copy keeps the
  // StringId usable for the trigger at the end, whatever the steps between do.
  const QuestEntity quest = *FindQuest(questId);

  // A delivery takes every carried unit, also those beyond the goal.
  if (const QuestDropEntity* drop = FindDropRow(quest)) {
    if (const ItemEntity* item = FindByStringId(db->Items.Entities, drop->DropItem)) {
      const int itemId = item->Id;
      ItemManager* items = ItemManager::Instance();
      if (const int carried = items->GetItemTotalCountInInventory(itemId); carried > 0)
        items->RemoveItemByItemId(itemId, carried);
    } else {
      engine::Log::Error("Quest {}: no item \"{}\" to take back", quest.StringId, drop->DropItem);
    }
  }

  // Paid after the delivery is taken. In the other order, a reward of the same item would be
  // counted as carried and removed with it.
  ReceiveQuestRewards(questId);
  Remove(inProgressQuest, questId);
  if (!Contains(completedQuest, questId)) completedQuest.push_back(questId);
  // Looked up again: the rewards may have grown the save's lists.
  if (QuestData* record = FindQuestData(questId)) record->State = kCompleted;
  // Runs after State is set, so the save holds the completion together with what was paid.
  CommitAndGoOn(*db);
  RefreshTracker();
  // By now the quest has left inProgressQuest and its record is completed, so a check started by
  // the trigger cannot complete it and pay a second time.
  EventTriggerManager::Instance()->CheckEventTrigger(EventTriggerType::QuestComplete, quest.StringId);
}

void QuestManager::ReceiveQuestRewards(int questId) {
  DatabaseManager* db = DatabaseManager::instance();
  const QuestEntity* row = FindQuest(questId);
  if (!db || !row) return;
  const QuestEntity quest = *row;
  // The strings are references into the local copy `quest`, which therefore has to outlive the
  // array.
  struct Reward {
    const std::string& type;
    const std::string& target;
    int value;
  };
  const Reward rewards[] = {{quest.RewardType0, quest.RewardTarget0, quest.RewardValue0},
                            {quest.RewardType1, quest.RewardTarget1, quest.RewardValue1},
                            {quest.RewardType2, quest.RewardTarget2, quest.RewardValue2},
                            {quest.RewardType3, quest.RewardTarget3, quest.RewardValue3},
                            {quest.RewardType4, quest.RewardTarget4, quest.RewardValue4}};
  for (const Reward& r : rewards) {
    // A blank column does not end the list: with column 0 blank and column 1 filled, column 1 is
    // still paid.
    if (r.type.empty()) continue;
    if (r.type == "Currency") {
      GameManager* gm = GameManager::instance();
      // A reward that cannot be paid is logged and the loop goes on, so one bad column does not
      // cost the player the others.
      if (!gm) {
        engine::Log::Error("Quest {}: no game manager pays {} {}", quest.StringId, r.value, r.target);
      } else if (r.target == "Gem") {
        gm->AddGem(r.value);
      } else {
        // Every currency target other than "Gem" is paid as gold, including a blank one.
        gm->AddGold(r.value);
      }
    } else if (r.type == "Item") {
      const ItemEntity* item = FindByStringId(db->Items.Entities, r.target);
      if (!item) {
        engine::Log::Error("Quest {}: no item \"{}\" to give", quest.StringId, r.target);
        continue;
      }
      const int itemId = item->Id;
      ItemManager::Instance()->AddItem(itemId, r.value, 0, -1, 0, -1, 0, ItemInvenType::Inventory, false);
      ShowItemReward(itemId, r.value);
    } else if (r.type == "MapUnlock") {
      const MapEntity* map = FindByStringId(db->Maps.Entities, r.target);
      MainScene* scene = MainScene::instance();
      if (!map)
        engine::Log::Error("Quest {}: no map \"{}\" to unlock", quest.StringId, r.target);
      else if (scene)
        scene->MapUnlock(map->Id);
    }
    // Any other reward type pays nothing.
  }
  // The quick slots, the buff and the bag are refreshed once, after all columns are paid, and each
  // is skipped when its object is absent.
  MainScene* scene = MainScene::instance();
  if (QuickSlotUI* bar = scene ? scene->quickSlot.get() : nullptr) bar->UpdateUI();
  if (scene) scene->HeavyBuff();
  if (InventoryUI* bag = engine::FindObjectOfType<InventoryUI>(); engine::IsAlive(bag)) bag->UpdateUI();
}

// Looks at the type columns alone, so a column with a type but a value of 0 still counts as a
// reward.
bool QuestManager::IsRewardedQuest(int questId) {
  if (questId < 0) return false;
  const QuestEntity* quest = FindQuest(questId);
  if (!quest) return false;
  for (const std::string* type :
       {&quest->RewardType0, &quest->RewardType1, &quest->RewardType2, &quest->RewardType3, &quest->RewardType4})
    if (!type->empty()) return true;
  return false;
}

// Because the list is copied, a quest completed by an earlier visit is still visited. A visitor
// that counts or completes must therefore test the record itself, as AdvanceQuestCounter and
// CompleteQuest do.
void QuestManager::WalkInProgress(const std::function<void(const QuestEntity& quest)>& visit) {
  const std::vector<int> walk = inProgressQuest;
  for (int questId : walk) {
    const QuestEntity* quest = FindQuest(questId);
    if (!quest) {
      engine::Log::Error("Quest {} is in progress but Quests has no row for it", questId);
      continue;
    }
    const QuestEntity row = *quest;  // the visit may run triggers; the row is read before
    visit(row);
  }
}

void QuestManager::CompleteTargeted(const char* missionType, const std::string& target) {
  if (target.empty()) return;
  WalkInProgress([&](const QuestEntity& quest) {
    // Several quests can share a type and target; each match is offered to CompleteQuest, which
    // ignores those below their goal.
    if (quest.MissionType == missionType && quest.MissionTarget == target) CompleteQuest(quest.Id);
  });
}

void QuestManager::CheckDialogQuest(const std::string& npc) { CompleteTargeted("Dialog", npc); }

// Generates the checks that take an item id; they differ only in name and mission type. If Items
// row 12 has StringId "IronSword", CheckUseItemQuest(12) completes the "UseItem" quests whose
// MissionTarget is "IronSword". Each name also needs its declaration in the class.
#define QM_ITEM_CHECK(Name, Type)                                              \
  void QuestManager::Name(int itemId) {                                        \
    if (DatabaseManager* db = DatabaseManager::instance())                     \
      CompleteTargeted(Type, StringIdOf(db->Items.Entities, itemId, "Items")); \
  }
QM_ITEM_CHECK(CheckGearEquipQuest, "GearEquip")
QM_ITEM_CHECK(CheckUseItemQuest, "UseItem")
QM_ITEM_CHECK(CheckQuickSlotRegistItemQuest, "QuickslotRegistItem")
QM_ITEM_CHECK(CheckQuickSlotSetAutoItemQuest, "QuickslotSetAutoItem")
QM_ITEM_CHECK(CheckFriendGearEquipQuest, "FriendGearEquip")
QM_ITEM_CHECK(CheckTakeOutItemInWarehouseQuest, "TakeOutItemInWarehouse")
#undef QM_ITEM_CHECK

void QuestManager::CheckQuickSlotRegistMagicQuest(int magicId) {
  // From here on each check reads its own table. The same number names a different row in another
  // table, so the id, the table and the mission type have to belong together.
  if (DatabaseManager* db = DatabaseManager::instance())
    CompleteTargeted("QuickslotRegistMagic", StringIdOf(db->Magics.Entities, magicId, "Magics"));
}

void QuestManager::CheckRegistShapeChangeQuest(int shapeChangeId) {
  if (DatabaseManager* db = DatabaseManager::instance())
    CompleteTargeted("RegistShapeChange", StringIdOf(db->ShapeChanges.Entities, shapeChangeId, "ShapeChanges"));
}

void QuestManager::CheckRegistFriendQuest(int friendId) {
  if (DatabaseManager* db = DatabaseManager::instance())
    CompleteTargeted("RegistFriend", StringIdOf(db->Friends.Entities, friendId, "Friends"));
}

void QuestManager::CheckEngraveRuneQuest(int runeWordId) {
  if (DatabaseManager* db = DatabaseManager::instance())
    CompleteTargeted("EngraveRune", StringIdOf(db->RuneWords.Entities, runeWordId, "RuneWords"));
}

void QuestManager::CheckMoveMapQuest(int mapId) {
  if (DatabaseManager* db = DatabaseManager::instance())
    CompleteTargeted("MoveMap", StringIdOf(db->Maps.Entities, mapId, "Maps"));
}

// No second rule is given, so each counted quest is also offered for completion: at Value 2 of 3,
// one call makes it 3 and completes it.
void QuestManager::CheckQuestEnhancementQuest() { AdvanceQuestCounter(MissionTypeIs("Enhancement")); }

void QuestManager::CheckCollectItemQuest() {
  DatabaseManager* db = DatabaseManager::instance();
  if (!db) return;
  WalkInProgress([&](const QuestEntity& quest) {
    // A quest without a drop row returns here, so its Value, which may be an event counter, is not
    // overwritten.
    const QuestDropEntity* drop = FindDropRow(quest);
    if (!drop) return;
    const ItemEntity* item = FindByStringId(db->Items.Entities, drop->DropItem);
    QuestData* record = FindQuestData(quest.Id);
    if (!item || !record) return;
    // Assigned, not added: 5 carried gives 5, and after 2 are sold the next call gives 3. Nothing
    // is completed here, even at the goal.
    record->Value = ItemManager::Instance()->GetItemTotalCountInInventory(item->Id);
  });
}

int QuestManager::AdvanceQuestCounter(const QuestRule& counts, const QuestRule& completes) {
  int steps = 0;
  WalkInProgress([&](const QuestEntity& quest) {
    if (!counts || !counts(quest)) return;
    QuestData* record = FindQuestData(quest.Id);
    // Stops at the goal, so repeated events cannot push Value past it.
    if (!record || record->State != kInProgress || record->Value >= quest.MissionValue) return;
    ++record->Value;
    ++steps;
    // Each step is saved before completion is tried, so an event that advances three quests writes
    // at least three times.
    if (DatabaseManager* db = DatabaseManager::instance()) CommitAndGoOn(*db);
    RefreshTracker();
    // Called after every step, since CompleteQuest does the goal test. With KillRowNames and
    // MissionTypeIs("MonsterKill"), a quest of another type with a matching kill row is counted
    // but not completed here.
    if (!completes || completes(quest)) CompleteQuest(quest.Id);
  });
  return steps;
}

QuestManager::QuestRule QuestManager::MissionTypeIs(std::string missionType) {
  // The rule owns its string, so it stays valid after the caller's argument is gone.
  return [type = std::move(missionType)](const QuestEntity& quest) { return quest.MissionType == type; };
}

QuestManager::QuestRule QuestManager::MissionTypeAndTarget(std::string missionType, std::string missionTarget) {
  return [type = std::move(missionType), target = std::move(missionTarget)](const QuestEntity& quest) {
    return quest.MissionType == type && quest.MissionTarget == target;
  };
}

QuestManager::QuestRule QuestManager::KillRowNames(std::string monsterStringId) {
  return [monster = std::move(monsterStringId)](const QuestEntity& quest) {
    // The table is searched at each call and not when the rule is made. Without a data manager no
    // quest matches, so nothing is counted.
    DatabaseManager* db = DatabaseManager::instance();
    if (!db) return false;
    const QuestKillEntity* kill =
        FindFirst(db->QuestKills.Entities, [&](const QuestKillEntity& k) { return k.Quest == quest.StringId; });
    return kill && kill->Monster == monster;
  };
}
