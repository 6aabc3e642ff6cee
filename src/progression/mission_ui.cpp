#include "progression/mission_ui.h"

#include "engine/ui/ui.h"

// Least bodies: the board is filled in below.
void MissionListItem::InitMissionListItem(int, const std::string&, const std::string&, int, int, int, int, int) {}

void MissionUI::Start() {}
void MissionUI::ClickMission(int) {}
void MissionUI::ClickGiveUp(int) {}
void MissionUI::ClickClaim(int) {}
void MissionUI::ClickRewardItem(int) {}
void MissionUI::ClickRefresh() {}
void MissionUI::ClickForcedRefresh() {}
void MissionUI::ClickClose() { CloseSilently(); }
void MissionUI::MissionSelect() {}
void MissionUI::GiveUpMission() {}
void MissionUI::MissionReset() {}
void MissionUI::MissionForcedReset() {}
void MissionUI::UpdateUI() {}
void MissionUI::MissionClearQuest() {}
MissionListItem* MissionUI::row(int index) const {
  return index >= 0 && index < rowCount() ? rows_[static_cast<size_t>(index)].get() : nullptr;
}
void MissionUI::FillRow(int) {}

engine::GameObject* BuildMissionUI(engine::Transform* parent) {
  auto* go = engine::CreateUIObject(MissionUI::kTemplateName, parent);
  go->AddComponent<MissionUI>();
  return go;
}

engine::GameObject* BuildMissionListItem(engine::Transform* parent) {
  auto* go = engine::CreateUIObject("MissionListItem", parent);
  go->AddComponent<MissionListItem>();
  return go;
}
