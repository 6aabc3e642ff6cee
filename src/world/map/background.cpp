/*
 * Passes a background's camera and enemy areas to the scene, and looks up its gates and chest
 * places.
 */
#include "world/map/background.h"

#include "engine/physics/collider2d.h"
#include "engine/random.h"
#include "engine/render/camera.h"
#include "engine/world.h"
#include "world/main_scene.h"
#include "world/map/gate.h"

void Background::Awake() {
  MainScene* scene = MainScene::instance();
  if (!scene) return;
  if (auto* cam = scene->followCam.get(); cam && boundary) {
    engine::Bounds b = boundary->bounds();
    cam->SetConfineRect({b.min.x, b.min.y, b.size().x, b.size().y});
  }
  // The scene gets the enemy area, not the camera's, so GetRandomPosWithBoundary keeps its points
  // inside that one.
  scene->boundary = engine::Ref<engine::Collider2D>(enemyBoundary.get());
}

void Background::FindGate() {
  // Emptied first, so a second call doesn't list gates twice.
  gates.clear();
  for (Gate* g : engine::FindObjectsOfType<Gate>()) gates.emplace_back(g);
}

engine::Transform* Background::GetRandomTresureBox() {
  auto* holder = tresurePos.get();
  if (!holder || holder->transform()->childCount() == 0) return nullptr;
  return holder->transform()->GetChild(engine::Random::Range(0, holder->transform()->childCount()));
}
