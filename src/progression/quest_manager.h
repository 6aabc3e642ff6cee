#pragma once
#include <functional>
#include <string>
#include <vector>

#include "data/save_records.h"
#include "data/tables.h"
#include "engine/game_object.h"

// The player's story quests: which are not yet accepted, in progress or done,
// how they are accepted, advanced by the game's events and completed, and what
// completing one pays. Progress is one QuestData record per accepted quest in
// the main save; every change to a record is written at once.
//
// Walks: every check and counter walks a copy of inProgressQuest taken when it
// starts, so a quest that completes on the way (and whose completion trigger
// may accept quests or change the map) leaves the rest of the walk as it was,
// and a quest accepted during the walk waits for the next event.
class QuestManager : public engine::Component {
 public:
  static engine::Ref<QuestManager> instance;
  // The cached manager, else the first in the loaded scenes, else a new object
  // "QuestManager" with the component.
  static QuestManager* Instance();

  // Ids of the quests without a record, in Quests order.
  std::vector<int> unacceptedQuest;
  // Ids of the quests whose record has State 1: Quests order, then order of
  // acceptance. Element 0 is the quest the HUD tracker shows. Read it; only
  // this manager changes it.
  std::vector<int> inProgressQuest;
  // Ids of the quests whose record has State 2.
  std::vector<int> completedQuest;

  void OnDestroy() override;

  // Rebuilds the three lists from the save, then refreshes the tracker.
  void InitQuest();
  // A quest without a record gets one (State 1, Value 0), written at once; then
  // the accept toast and the tracker. A quest with a record is left alone.
  void AcceptQuest(int questId);
  // Record State 1 and Value >= the row's MissionValue.
  bool QuestCompleteAvailable(int questId);
  // Unless completable, nothing. Else: every carried unit of the quest's drop
  // item goes, the rewards are paid, the lists move on, State 2 is written, the
  // tracker refreshes, and last the quest-complete trigger runs (it may accept
  // quests, open dialogs or change the map before this returns).
  void CompleteQuest(int questId);
  // Pays reward columns 0 to 4 in order (no capacity test: the quest completes
  // anyway, so a refused item would be lost).
  void ReceiveQuestRewards(int questId);
  // False for a negative id; else whether any reward column is filled.
  bool IsRewardedQuest(int questId);

  // A tap on a townsperson (by its NPCType name): completes the Dialog quests aimed at it.
  void CheckDialogQuest(const std::string& npc);

  // Target checks: each completes the quests in progress of its type whose
  // MissionTarget is the StringId of the id's row. They count nothing, so a
  // quest whose goal is above its Value stays in progress.
  void CheckGearEquipQuest(int itemId);
  void CheckUseItemQuest(int itemId);
  void CheckQuickSlotRegistItemQuest(int itemId);
  void CheckQuickSlotSetAutoItemQuest(int itemId);
  void CheckFriendGearEquipQuest(int itemId);
  void CheckTakeOutItemInWarehouseQuest(int itemId);
  void CheckQuickSlotRegistMagicQuest(int magicId);
  void CheckRegistShapeChangeQuest(int shapeChangeId);
  void CheckRegistFriendQuest(int friendId);
  void CheckEngraveRuneQuest(int runeWordId);
  void CheckMoveMapQuest(int mapId);

  // One successful enhancement: the counter of the "Enhancement" quests.
  void CheckQuestEnhancementQuest();
  // The recount: every quest in progress with a drop row takes the carried
  // count of its drop item as Value (up or down, past the goal too). It writes
  // nothing and refreshes nothing: the item change that calls it saves.
  void CheckCollectItemQuest();

  // ---- the counter every counting event uses ----

  // Decides from a quest's row whether an event concerns it.
  using QuestRule = std::function<bool(const QuestEntity& quest)>;

  // Walks the quests in progress (a copy, see above). Each one whose row
  // `counts` admits, whose record has State 1 and whose Value is below its
  // MissionValue: Value + 1, the main save written, the tracker refreshed, and
  // then, when `completes` admits the row too (an empty rule admits every
  // counted quest), CompleteQuest, which completes it only at the goal. A quest
  // at its goal is left alone, so a goal of 0 never completes. Returns the
  // number of steps counted.
  //   dungeon clear:  AdvanceQuestCounter(MissionTypeIs("DungeonClear"))
  //   crafting:       AdvanceQuestCounter(MissionTypeAndTarget("CraftItem", itemStringId))
  //   mission reward: AdvanceQuestCounter(MissionTypeIs("MissionClear"))
  //   monster kill:   AdvanceQuestCounter(KillRowNames(monsterStringId), MissionTypeIs("MonsterKill"))
  int AdvanceQuestCounter(const QuestRule& counts, const QuestRule& completes = {});

  // Rules for the counter. MissionType is compared as text: "Enhancement" is no
  // QuestMissionType value and must still match.
  static QuestRule MissionTypeIs(std::string missionType);
  static QuestRule MissionTypeAndTarget(std::string missionType, std::string missionTarget);
  // The quest's first QuestKills row names the monster.
  static QuestRule KillRowNames(std::string monsterStringId);

  // Calls `visit` for every quest that is in progress now, in list order, with
  // its row; quests accepted on the way are not visited. A quest without a
  // Quests row is logged and skipped.
  void WalkInProgress(const std::function<void(const QuestEntity& quest)>& visit);

  // The quest's record in the main save; null when it has none (or no save is loaded).
  static QuestData* FindQuestData(int questId);
  // The quest's row; null when the tables have none.
  static const QuestEntity* FindQuest(int questId);
  // The quest's first QuestDrops row; null when it has none.
  static const QuestDropEntity* FindDropRow(const QuestEntity& quest);

 private:
  // Completes the quests in progress of `missionType` aimed at `target`.
  void CompleteTargeted(const char* missionType, const std::string& target);
};
