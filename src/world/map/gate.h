#pragma once
#include <string>

#include "data/enums.h"
#include "engine/game_object.h"
#include "engine/math.h"

namespace engine {
class Button;
class Collider2D;
class Text;
}  // namespace engine

struct MapEntity;

// The Maps column naming the neighbour behind a gate of direction d.
const std::string& GateColumn(const MapEntity& row, GateDirection d);
// Where a hero arriving by the gate of direction d stands, from the gate:
// west +1.5, east -1.5 in x; north -2, south +1 in y.
engine::Vec2 ArrivalOffset(GateDirection d);
// The arrival that asks for the gate of direction d of the next map.
PlayerSpawnType ArrivalByGate(GateDirection d);

// A way to the neighbouring map on one side. Its button (and the action
// button while the hero stands in it) travels through it.
class Gate : public engine::Component {
 public:
  GateDirection direction = GateDirection::West;
  engine::Ref<engine::Button> gateButton;
  engine::Ref<engine::GameObject> teleportImage;
  engine::Ref<engine::Text> stageName;  // bound to the target map's name

  // Wires gateButton to ClickGate.
  void Start() override;

  // Shows or hides the gate; shown with a map's StringId, stageName shows its name.
  void InitGate(bool active, const std::string& mapName);
  // Travels to GetTargetMap(current map), loading the scene.
  void ClickGate();
  // The Id of the map behind this gate; sets where the hero arrives there. -1 (logged) without one.
  int GetTargetMap(int currentMap);

  void OnTriggerEnter2D(engine::Collider2D* other) override;
  void OnTriggerExit2D(engine::Collider2D* other) override;
};
