#pragma once
#include <array>
#include <vector>

#include "data/enums.h"
#include "engine/game_object.h"

namespace engine {
class BoxCollider2D;
class Collider2D;
}  // namespace engine
class Gate;

// The root of a background template "Prefabs/Background/<Name>": the map's
// tiles, the camera's bounds, the area monsters and random points keep to, the
// town's arrival point, chest places, and the wall and block behind each of
// the four gates (indexed by GateDirection).
class Background : public engine::Component {
 public:
  engine::Ref<engine::GameObject> playerPos;
  engine::Ref<engine::Collider2D> boundary;
  engine::Ref<engine::BoxCollider2D> enemyBoundary;
  engine::Ref<engine::GameObject> tresurePos;
  std::vector<engine::Ref<Gate>> gates;
  std::array<engine::Ref<engine::GameObject>, 4> gateWalls;
  std::array<engine::Ref<engine::GameObject>, 4> gateBlocks;

  // Points the follow camera's bounds at boundary and MainScene.boundary at enemyBoundary.
  void Awake() override;

  // gates = every Gate in the loaded scenes.
  void FindGate();
  // A child of tresurePos drawn at random; null when it has none.
  engine::Transform* GetRandomTresureBox();
};
