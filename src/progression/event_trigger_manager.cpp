/*
 * Turns a game event into at most one story action. CheckEventTrigger scans the trigger table,
 * ConditionHolds tests a matching row against the quest records, and RunAction carries out the
 * chosen row through the quest, dialog, facility or map code. Dialogs close the loop: when one is
 * closed, DialogUI raises DialogEnd with the dialog's key, which can match a further row and so
 * chain the story.
 */
#include "progression/event_trigger_manager.h"

#include "data/database_manager.h"
#include "data/store_review.h"
#include "engine/log.h"
#include "engine/singleton.h"
#include "engine/world.h"
#include "progression/dialog_manager.h"
#include "progression/quest_manager.h"
#include "ui/hud/ui_manager.h"
#include "world/main_scene.h"

engine::Ref<EventTriggerManager> EventTriggerManager::instance;

EventTriggerManager* EventTriggerManager::Instance() {
  return engine::FindOrCreateInstance(instance, "EventTriggerManager");
}

void EventTriggerManager::OnDestroy() {
  if (instance.get() == this) instance.reset();
}

void EventTriggerManager::CheckEventTrigger(EventTriggerType type, const std::string& value) {
  DatabaseManager* db = DatabaseManager::instance();
  if (!db) return;
  const std::string_view typeName = EnumName(type);
  for (const GameEventTriggerEntity& row : db->GameEventTriggers.Entities) {
    if (row.TriggerType != typeName || row.TriggerValue != value) continue;
    // A row that fails its conditions does not end the scan. A later row with the same event and
    // value can still run, so table order sets the priority among rows.
    if (!ConditionHolds(row.ConditionQuest, row.ConditionQuestState) ||
        !ConditionHolds(row.ConditionQuest2, row.ConditionQuestState2))
      continue;
    // Only the first qualifying row runs; a copy, since its action may run
    // further triggers before it returns.
    const GameEventTriggerEntity chosen = row;
    RunAction(chosen, value);
    return;
  }
}

bool EventTriggerManager::ConditionHolds(const std::string& conditionQuest, const std::string& conditionQuestState) {
  if (conditionQuest.empty()) return true;
  DatabaseManager* db = DatabaseManager::instance();
  const QuestEntity* quest = db ? FindByStringId(db->Quests.Entities, conditionQuest) : nullptr;
  if (!quest) {
    engine::Log::Error("Event trigger condition names no quest \"{}\"; the row does not run", conditionQuest);
    return false;
  }
  const QuestData* record = QuestManager::FindQuestData(quest->Id);
  // A quest without a record counts as unaccepted, so the pointer is tested before State is read.
  // State 1 is in progress and 2 is completed.
  const bool inProgress = record && record->State == 1;
  const auto state = ParseEnum<QuestState>(conditionQuestState);
  if (!state) return false;
  switch (*state) {
    case QuestState::Unaccepted: return !record;
    case QuestState::InProgress: return inProgress;
    case QuestState::Completed: return record && record->State == 2;
    case QuestState::InProgressCanNotCompleate:
      // This state and the next split InProgress in two by the answer of QuestCompleteAvailable.
      // Both need a record in State 1, so neither holds for an unaccepted or completed quest.
      return inProgress && !QuestManager::Instance()->QuestCompleteAvailable(quest->Id);
    case QuestState::InProgressCanCompleate:
      return inProgress && QuestManager::Instance()->QuestCompleteAvailable(quest->Id);
  }
  return false;
}

namespace {

// The Id of the quest named `stringId`; -1 (logged) when the tables have none.
int QuestIdOf(const DatabaseManager& db, const std::string& stringId, const GameEventTriggerEntity& row) {
  if (const QuestEntity* quest = FindByStringId(db.Quests.Entities, stringId)) return quest->Id;
  engine::Log::Error("Event trigger {} links no quest \"{}\"", row.StringId, stringId);
  return -1;
}

}  // namespace

void EventTriggerManager::RunAction(const GameEventTriggerEntity& row, const std::string& value) {
  DatabaseManager* db = DatabaseManager::instance();
  if (!db) return;
  const std::string& action = row.EventAction;
  if (action == "Quest") {
    const int questId = QuestIdOf(*db, row.LinkedQuest, row);
    if (questId < 0) return;
    QuestManager::Instance()->AcceptQuest(questId);
    if (row.LinkedQuest == "TutorialMission") StoreReview::Open();
  } else if (action == "Dialog") {
    // A dialog can go without a quest: an empty LinkedQuest gives -1 silently, and a name the
    // table lacks gives -1 after an error. The dialog opens in both cases and hands out nothing on
    // closing.
    const int questId = row.LinkedQuest.empty() ? -1 : QuestIdOf(*db, row.LinkedQuest, row);
    DialogManager::Instance()->ShowDialog(row.EventActionValue, questId);
    // This passes on the value of the event that chose the row, not the key of the dialog just
    // opened, which is in EventActionValue.
    QuestManager::Instance()->CheckDialogQuest(value);
  } else if (action == "Facility") {
    auto npc = ParseEnum<NPCType>(row.EventActionValue);
    if (!npc)
      engine::Log::Warning("Event trigger {}: no facility \"{}\"; the Portal opens", row.StringId,
                           row.EventActionValue);
    if (UIManager* ui = UIManager::instance()) ui->ShowFacilityUI(npc.value_or(NPCType::Portal));
  } else if (action == "MoveMap") {
    const MapEntity* map = FindByStringId(db->Maps.Entities, row.EventActionValue);
    if (!map) {
      engine::Log::Error("Event trigger {} moves to no map \"{}\"", row.StringId, row.EventActionValue);
      return;
    }
    if (MainScene* scene = MainScene::instance()) scene->ChangeCurrentMap(map->Id, true);
  } else if (action != "HideNPC") {
    // Hiding a townsperson has no effect; any other text is a content error.
    engine::Log::Error("Event trigger {} has no action \"{}\"", row.StringId, action);
  }
}
