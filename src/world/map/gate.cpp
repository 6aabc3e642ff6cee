/*
 * Leads the hero from one map to its neighbour. A click reads the Maps column for the gate's side,
 * leaves the arrival side in GameManager and then has MainScene change the map, in that order. The
 * trigger callbacks work apart from this: as the hero enters and leaves, they switch the HUD's
 * action button, the marker and MainScene's nearbyGate. Each singleton is tested for null before
 * use, so a gate also works in a scene that lacks some of them.
 */
#include "world/map/gate.h"

#include "data/database_manager.h"
#include "engine/log.h"
#include "engine/physics/collider2d.h"
#include "engine/ui/ui.h"
#include "ui/hud/ui_manager.h"
#include "ui/widgets/window_frame.h"
#include "world/game_manager.h"
#include "world/main_scene.h"

// Returns a reference into `row`, so the row must outlive the result. South leaves the switch and
// shares the final return, which gives every path a value.
const std::string& GateColumn(const MapEntity& row, GateDirection d) {
  switch (d) {
    case GateDirection::West: return row.GateWest;
    case GateDirection::East: return row.GateEast;
    case GateDirection::North: return row.GateNorth;
    case GateDirection::South: break;
  }
  return row.GateSouth;
}

// The offset points from the gate into the map, with y growing upward: a west gate at (2, 10) puts
// the hero at (3.5, 10), a north gate at (20, 28) puts it at (20, 26).
engine::Vec2 ArrivalOffset(GateDirection d) {
  switch (d) {
    case GateDirection::West: return {1.5f, 0};
    case GateDirection::East: return {-1.5f, 0};
    case GateDirection::North: return {0, -2};
    case GateDirection::South: break;
  }
  return {0, 1};
}

PlayerSpawnType ArrivalByGate(GateDirection d) {
  switch (d) {
    case GateDirection::West: return PlayerSpawnType::WestGate;
    case GateDirection::East: return PlayerSpawnType::EastGate;
    case GateDirection::North: return PlayerSpawnType::NorthGate;
    case GateDirection::South: break;
  }
  return PlayerSpawnType::SouthGate;
}

namespace {

// Passing a gate leads to the opposite gate of the next map.
GateDirection Opposite(GateDirection d) {
  switch (d) {
    case GateDirection::West: return GateDirection::East;
    case GateDirection::East: return GateDirection::West;
    case GateDirection::North: return GateDirection::South;
    case GateDirection::South: break;
  }
  return GateDirection::North;
}

}  // namespace

void Gate::Start() {
  if (auto* b = gateButton.get()) b->onClick.Connect(this, [this] { ClickGate(); });
}

void Gate::InitGate(bool active, const std::string& mapName) {
  gameObject()->SetActive(active);
  // The button follows the gate's state from the next frame on; a shut gate's is hidden at once.
  if (auto* b = gateButton.get()) b->gameObject()->SetActive(active);
  // A hidden gate, or one without a name, keeps the label text it had.
  if (active && !mapName.empty()) widgets::SetLabelKey(stageName.get(), mapName);
}

// More than a lookup: on success it also changes GameManager's playerSpawnType, so call it only
// when the hero is about to travel.
int Gate::GetTargetMap(int currentMap) {
  DatabaseManager* db = DatabaseManager::instance();
  if (!db) return -1;
  const MapEntity* here = FindById(db->Maps.Entities, currentMap);
  if (!here) {
    engine::Log::Error("Gate {}: the current map {} has no Maps row", EnumName(direction), currentMap);
    return -1;
  }
  const std::string& target = GateColumn(*here, direction);
  const MapEntity* there = FindByStringId(db->Maps.Entities, target);
  if (!there) {
    engine::Log::Error("Gate {} of {}: no map \"{}\"", EnumName(direction), here->StringId, target);
    return -1;
  }
  // Set only once the target row is found, so a failed lookup leaves the earlier arrival side
  // alone. Leaving by the East gate stores WestGate, the side of the next map that faces this one.
  if (GameManager* gm = GameManager::instance()) gm->playerSpawnType = ArrivalByGate(Opposite(direction));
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
