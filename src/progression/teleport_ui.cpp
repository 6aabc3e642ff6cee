#include "progression/teleport_ui.h"

#include "engine/ui/ui.h"

// Least bodies: the panel is filled in below.
void MapListItem::InitMapListItem(int, const std::string&, bool, bool, int, bool) {}
void StageSlotItem::InitStageSlotItem(int, bool, bool, bool) {}
void DungeonSlotItem::InitDungeonSlotItem(const std::string&, int, bool, bool) {}
void WholeFieldSlotItem::InitWholeFieldSlotItem(const std::string&) {}

void TeleportUI::Start() {}
void TeleportUI::ClickTab(int) {}
void TeleportUI::ClickArea(int) {}
void TeleportUI::ClickStage(int) {}
void TeleportUI::ClickDungeonReward(int) {}
void TeleportUI::ClickMove() {}
void TeleportUI::ClickClose() { Close(); }
void TeleportUI::UpdateUI() {}
bool TeleportUI::CheckAreaUnlock(const std::string&) { return false; }
std::vector<std::string> TeleportUI::GetUniqueAreaList(const std::vector<MapEntity>&) { return {}; }

namespace {
template <class C>
engine::GameObject* Least(const char* name, engine::Transform* parent) {
  auto* go = engine::CreateUIObject(name, parent);
  go->AddComponent<C>();
  return go;
}
}  // namespace

engine::GameObject* BuildTeleportUI(engine::Transform* parent) { return Least<TeleportUI>("TeleportUI", parent); }
engine::GameObject* BuildMapListItem(engine::Transform* parent) { return Least<MapListItem>("MapListItem", parent); }
engine::GameObject* BuildStageSlotItem(engine::Transform* parent) {
  return Least<StageSlotItem>("StageSlotItem", parent);
}
engine::GameObject* BuildDungeonSlotItem(engine::Transform* parent) {
  return Least<DungeonSlotItem>("DungeonSlotItem", parent);
}
engine::GameObject* BuildWholeFieldSlotItem(engine::Transform* parent) {
  return Least<WholeFieldSlotItem>("WholeFieldSlotItem", parent);
}
