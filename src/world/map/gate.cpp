#include "world/map/gate.h"

#include "data/database_manager.h"
#include "engine/log.h"
#include "engine/ui/ui.h"
#include "engine/physics/collider2d.h"
#include "ui/hud/ui_manager.h"
#include "ui/widgets/window_frame.h"
#include "world/game_manager.h"
#include "world/main_scene.h"

namespace {

struct GateSide {
  std::string MapEntity::*column;
  PlayerSpawnType arrival;
};

GateSide SideOf(GateDirection d) {
  switch (d) {
    case GateDirection::West: return {&MapEntity::GateWest, PlayerSpawnType::EastGate};
    case GateDirection::East: return {&MapEntity::GateEast, PlayerSpawnType::WestGate};
    case GateDirection::North: return {&MapEntity::GateNorth, PlayerSpawnType::SouthGate};
    case GateDirection::South: break;
  }
  return {&MapEntity::GateSouth, PlayerSpawnType::NorthGate};
}

}  // namespace

void Gate::Start() {
  if (auto* b = gateButton.get()) b->onClick.Connect(this, [this] { ClickGate(); });
}

void Gate::InitGate(bool active, const std::string& mapName) {
  gameObject()->SetActive(active);
  // The button follows the gate's state from the next frame on; a shut gate's is hidden at once.
  if (auto* b = gateButton.get()) b->gameObject()->SetActive(active);
  if (active && !mapName.empty()) widgets::SetLabelKey(stageName.get(), mapName);
}

int Gate::GetTargetMap(int currentMap) {
  DatabaseManager* db = DatabaseManager::instance();
  if (!db) return -1;
  const MapEntity* here = FindById(db->Maps.Entities, currentMap);
  if (!here) {
    engine::Log::Error("Gate {}: the current map {} has no Maps row", EnumName(direction), currentMap);
    return -1;
  }
  GateSide side = SideOf(direction);
  const std::string& target = here->*side.column;
  const MapEntity* there = FindByStringId(db->Maps.Entities, target);
  if (!there) {
    engine::Log::Error("Gate {} of {}: no map \"{}\"", EnumName(direction), here->StringId, target);
    return -1;
  }
  if (GameManager* gm = GameManager::instance()) gm->playerSpawnType = side.arrival;
  return there->Id;
}

void Gate::ClickGate() {
  DatabaseManager* db = DatabaseManager::instance();
  MainScene* scene = MainScene::instance();
  if (!db || !scene) return;
  int target = GetTargetMap(db->currentMap());
  if (target < 0) return;  // a gate to nowhere stays shut rather than storing a map that is not there
  scene->ChangeCurrentMap(target, true);
}

void Gate::OnTriggerEnter2D(engine::Collider2D* other) {
  if (!MainScene::IsHeroCollider(other)) return;
  if (UIManager* ui = UIManager::instance()) ui->UpdateActionButton(ActionButtonType::Gate);
  if (auto* marker = teleportImage.get()) marker->SetActive(true);
  if (MainScene* scene = MainScene::instance()) scene->nearbyGate = this;
}

void Gate::OnTriggerExit2D(engine::Collider2D* other) {
  if (!MainScene::IsHeroCollider(other)) return;
  if (UIManager* ui = UIManager::instance()) ui->UpdateActionButton(ActionButtonType::None);
  if (auto* marker = teleportImage.get()) marker->SetActive(false);
  if (MainScene* scene = MainScene::instance()) scene->nearbyGate.reset();
}
