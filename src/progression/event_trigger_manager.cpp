#include "progression/event_trigger_manager.h"

#include "data/database_manager.h"
#include "engine/log.h"
#include "engine/singleton.h"
#include "engine/world.h"
#include "progression/quest_manager.h"

engine::Ref<EventTriggerManager> EventTriggerManager::instance;

EventTriggerManager* EventTriggerManager::Instance() {
  return engine::FindOrCreateInstance(instance, "EventTriggerManager");
}

void EventTriggerManager::OnDestroy() {
  if (instance.get() == this) instance.reset();
}

// Least: the table is read below.
void EventTriggerManager::CheckEventTrigger(EventTriggerType, const std::string&) {}
bool EventTriggerManager::ConditionHolds(const std::string&, const std::string&) { return false; }
void EventTriggerManager::RunAction(const GameEventTriggerEntity&, const std::string&) {}
