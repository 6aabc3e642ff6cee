/*
 * Fills the HUD's quest tracker and answers a tap on it. BuildQuestNavigationUI creates the parts
 * once and stores them in the component; InitQuestNavigationUI then writes one quest's line, count
 * and hint into them. ClickQuestNavigation does not remember what was shown: it takes the front of
 * the quest manager's in-progress list at the moment of the tap. The hint and the tap use the same
 * trigger row and the same test, so the icon appears just when that row can be replayed.
 */
#include "progression/quest_navigation_ui.h"

#include <string>

#include "data/database_manager.h"
#include "engine/log.h"
#include "engine/render/sprite.h"
#include "engine/ui/ui.h"
#include "progression/dialog_manager.h"
#include "progression/quest_manager.h"
#include "ui/widgets/placement.h"
#include "ui/widgets/window_frame.h"

using engine::RectOf;

namespace {

constexpr const char* kHudSheet = "Sprites/UI/Hud";
constexpr const char* kActionIcons = "Sprites/Icons/Action";

// The first trigger row that links the quest: it decides the hint and the tap.
const GameEventTriggerEntity* FirstLinkedRow(const DatabaseManager& db, const std::string& questStringId) {
  return FindFirst(db.GameEventTriggers.Entities,
                   [&](const GameEventTriggerEntity& r) { return r.LinkedQuest == questStringId; });
}

// A row a tap can replay: it shows a dialog, and names one. A row that moves
// to a map or opens a facility names a map or a townsperson, no dialog.
bool ShowsDialog(const GameEventTriggerEntity* row) {
  return row && row->EventAction == "Dialog" && !row->EventActionValue.empty();
}

// Slicing is set only when the sprite was found. The picture takes no pointer, so a tap on it
// reaches the tracker's button.
engine::Image* HudImage(engine::GameObject* go, const std::string& sheet, const std::string& name, bool sliced) {
  auto* img = go->AddComponent<engine::Image>();
  img->sprite = engine::Sprites::Find(sheet, name);
  if (sliced && img->sprite) img->type = engine::Image::Type::Sliced;
  img->raycastTarget = false;
  return img;
}

}  // namespace

void QuestNavigationUI::InitQuestNavigationUI(int questId) {
  DatabaseManager* db = DatabaseManager::instance();
  const QuestEntity* row = QuestManager::FindQuest(questId);
  // An unknown quest leaves the tracker as it was, with the previous line and count.
  if (!db || !row) {
    engine::Log::Error("Quest tracker: Quests has no row with Id {}", questId);
    return;
  }
  const QuestEntity quest = *row;
  std::string key = quest.StringId;
  // The count's parent is the badge, so switching the parent hides the frame and the number
  // together. A quest with goal 0 shows no badge.
  engine::Text* value = questValue.get();
  if (value && value->transform()->parent())
    value->transform()->parent()->gameObject()->SetActive(quest.MissionValue > 0);
  std::string count;
  if (quest.MissionValue > 0) {
    const QuestData* record = QuestManager::FindQuestData(questId);
    // The count is not clamped: a Value of 7 with goal 5 shows "7/5". A quest without a record
    // shows 0.
    const int progress = record ? record->Value : 0;
    count = std::to_string(progress) + "/" + std::to_string(quest.MissionValue);
    // At the goal, a quest with ChangeDescription switches to a second text: StringId "Q1" reads
    // the key "Q1_Completable". The suffix goes on `key` alone, because the trigger lookup below
    // needs the plain StringId.
    if (quest.ChangeDescription && progress >= quest.MissionValue) key += "_Completable";
  }
  if (value) value->text = count;
  widgets::SetLabelKey(questInfo.get(), key);
  if (auto* tip = tipIcon.get()) tip->SetActive(ShowsDialog(FirstLinkedRow(*db, quest.StringId)));
}

void QuestNavigationUI::ClickQuestNavigation() {
  engine::Log::Info("미션 클릭~!");
  QuestManager* quests = QuestManager::Instance();
  DatabaseManager* db = DatabaseManager::instance();
  if (!db || quests->inProgressQuest.empty()) return;
  const int questId = quests->inProgressQuest.front();
  const QuestEntity* quest = QuestManager::FindQuest(questId);
  if (!quest) return;
  const GameEventTriggerEntity* linked = FirstLinkedRow(*db, quest->StringId);
  if (!ShowsDialog(linked)) return;
  // Copied so that the name does not depend on the table row while the dialog runs.
  const std::string dialog = linked->EventActionValue;
  DialogManager::Instance()->ShowDialog(dialog, questId);
}

QuestNavigationUI* BuildQuestNavigationUI(engine::GameObject* tracker) {
  if (!tracker) return nullptr;
  engine::Transform* t = tracker->transform();
  auto* frame = tracker->AddComponent<engine::Image>();
  frame->sprite = engine::Sprites::Find(kHudSheet, "TrackerFrame");
  if (frame->sprite) frame->type = engine::Image::Type::Sliced;
  auto* button = tracker->AddComponent<engine::Button>();
  button->targetGraphic = frame;
  auto* nav = tracker->AddComponent<QuestNavigationUI>();
  button->onClick.Connect(nav, [nav] { nav->ClickQuestNavigation(); });

  // Read once, so the tracker must have its size before this is called. The 54 taken from the
  // width covers the 8 left margin, the 40 wide badge, its 4 inset and a gap of 2: a 200 wide
  // tracker gets a 146 wide line.
  const engine::Vec2 size = RectOf(tracker)->sizeDelta;
  engine::Text* info = widgets::PlacedLabel(t, "QuestInfo", "", {{0, 0.5f}, {8, 0}, {size.x - 54, size.y - 8}},
                                            engine::TextAnchor::MiddleLeft);
  info->truncate = true;
  nav->questInfo = info;

  engine::GameObject* badge = engine::CreateUIObject("Badge", t);
  RectOf(badge)->Place({1, 0}, {-4, 4}, {40, 18});
  HudImage(badge, kHudSheet, "Badge", true);
  engine::Text* value =
      widgets::PlainLabel(badge->transform(), "", {{0.5f, 0.5f}, {0, 0}, {40, 18}}, engine::TextAnchor::MiddleCenter);
  value->wrap = false;
  value->raycastTarget = false;
  nav->questValue = value;

  engine::GameObject* tip = engine::CreateUIObject("TipIcon", t);
  RectOf(tip)->Place({1, 1}, {-6, -4}, {16, 16});
  HudImage(tip, kActionIcons, "Dialog", false)->preserveAspect = true;
  nav->tipIcon = tip;
  // Hidden until InitQuestNavigationUI finds a dialog to replay.
  tip->SetActive(false);
  return nav;
}
