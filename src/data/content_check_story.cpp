/*
 * Finds quests that could never complete and texts that the string table lacks. CheckStory works
 * on the tables alone: it first collects the values of the dialog triggers, then tests the quests
 * against that set, so the trigger loop has to come first. CheckStoryTexts also needs the string
 * table, and it passes over empty dialog keys because CheckStory reports those.
 */
#include <set>
#include <string>
#include <vector>

#include "data/content_check.h"
#include "platform/locale/string_table.h"

namespace {

// Fixed to the Quests table; problems in GameEventTriggers write out their own prefix.
std::string Where(size_t row, const char* column) {
  return "Quests row " + std::to_string(row) + " column " + column + ": ";
}

// Tells the quest types whose MissionValue is a goal to count up to. A "CraftItem" quest with a
// goal of 0 is therefore reported, while a "Dialog" quest with 0 is not.
bool IsCounter(const std::string& missionType) {
  for (const char* t : {"MonsterKill", "CraftItem", "MissionClear", "DungeonClear", "Enhancement"})
    if (missionType == t) return true;
  return false;
}

}  // namespace

std::vector<std::string> CheckStory(const MasterTables& tables) {
  std::vector<std::string> problems;
  // The values whose "Dialog" action completes the Dialog quests aimed at them.
  std::set<std::string> dialogValues;
  const auto& triggers = tables.GameEventTriggers.Entities;
  for (size_t i = 0; i < triggers.size(); ++i) {
    const auto& t = triggers[i];
    if (t.EventAction != "Dialog") continue;
    // Stored even when the dialog's key is empty, so that this one gap is not reported a second
    // time against the quest. Triggers that share a value count once.
    dialogValues.insert(t.TriggerValue);
    if (t.EventActionValue.empty())
      problems.push_back("GameEventTriggers row " + std::to_string(i) +
                         " column EventActionValue: a \"Dialog\" action needs the dialog's key");
  }
  const auto& quests = tables.Quests.Entities;
  for (size_t i = 0; i < quests.size(); ++i) {
    const auto& q = quests[i];
    if (q.MissionType == "Dialog" && !dialogValues.contains(q.MissionTarget))
      problems.push_back(Where(i, "MissionTarget") +
                         "no event trigger with the action \"Dialog\" has the TriggerValue \"" + q.MissionTarget +
                         "\", so the quest could never complete");
    // These types are reported whatever their target or value.
    for (const char* never : {"CollectItem", "Achieve", "PurchaseGoods", "CompleteSetGear"})
      if (q.MissionType == never)
        problems.push_back(Where(i, "MissionType") + "no event completes a quest of type \"" + q.MissionType + "\"");
    if (IsCounter(q.MissionType) && q.MissionValue <= 0)
      problems.push_back(Where(i, "MissionValue") + "a quest of type \"" + q.MissionType +
                         "\" counts up to its goal, so a goal of " + std::to_string(q.MissionValue) +
                         " never completes");
  }
  return problems;
}

std::vector<std::string> CheckStoryTexts(const MasterTables& tables, const platform::l10n::StringTable& texts) {
  std::vector<std::string> problems;
  const auto& triggers = tables.GameEventTriggers.Entities;
  for (size_t i = 0; i < triggers.size(); ++i)
    if (triggers[i].EventAction == "Dialog" && !triggers[i].EventActionValue.empty() &&
        !texts.HasKey(triggers[i].EventActionValue))
      problems.push_back("GameEventTriggers row " + std::to_string(i) + " column EventActionValue: no text " +
                         triggers[i].EventActionValue + " in string table LocalizationStringTable");
  const auto& quests = tables.Quests.Entities;
  // Only a quest with ChangeDescription set needs the second text; for StringId "Q1" its key is
  // "Q1_Completable".
  for (size_t i = 0; i < quests.size(); ++i)
    if (quests[i].ChangeDescription && !texts.HasKey(quests[i].StringId + "_Completable"))
      problems.push_back(Where(i, "ChangeDescription") + "no text " + quests[i].StringId +
                         "_Completable in string table LocalizationStringTable");
  std::vector<std::string> keys = {"QuestAccepted", "Confirm"};
  // The keys follow the enum's names, so a new NPCType name also needs its NPCName_ text.
  for (auto npc : kEnumNames<NPCType>) keys.push_back("NPCName_" + std::string(npc));  // the townspeople's buttons
  for (const std::string& key : keys)
    if (!texts.HasKey(key)) problems.push_back("Strings: no text " + key + " in LocalizationStringTable");
  return problems;
}
