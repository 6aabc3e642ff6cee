#pragma once
#include <string>

#include "data/enums.h"
#include "data/tables.h"
#include "engine/game_object.h"

// Runs the story table: for an event (map start, a tap on a townsperson, a
// dialog's end, a quest's completion) the first GameEventTriggers row of that
// event and value whose two quest conditions hold runs its action (hand out a
// quest, show a dialog, open a facility, change the map). It keeps no state
// and is re-entrant: an action may complete quests whose own trigger runs
// before the first call returns.
class EventTriggerManager : public engine::Component {
 public:
  static engine::Ref<EventTriggerManager> instance;
  // The cached manager, else the first in the loaded scenes, else a new object
  // "EventTriggerManager" with the component.
  static EventTriggerManager* Instance();

  void OnDestroy() override;

  // Runs at most one row: the first, in table order, of `type` carrying `value`
  // whose conditions both hold.
  void CheckEventTrigger(EventTriggerType type, const std::string& value);

  // One condition of a row: true for an empty quest; else the state text
  // ("Unaccepted", "InProgress", "InProgressCanNotCompleate",
  // "InProgressCanCompleate", "Completed") tested against the quest's record.
  // Any other text, the empty one too, is never true.
  static bool ConditionHolds(const std::string& conditionQuest, const std::string& conditionQuestState);

  // Runs one row's action for the event value that chose it.
  void RunAction(const GameEventTriggerEntity& row, const std::string& value);
};
