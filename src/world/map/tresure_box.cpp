/*
 * Lists a chest with MainScene while the hero stands in its circle, and opens it once on demand.
 * Opening switches its colliders off, swaps the closed picture for the open one and leaves the
 * object alive for a delay so the burst can be seen.
 */
#include "world/map/tresure_box.h"

#include <algorithm>

#include "engine/physics/collider2d.h"
#include "engine/world.h"
#include "ui/hud/ui_manager.h"
#include "world/main_scene.h"

namespace {

void SetActive(const engine::Ref<engine::GameObject>& obj, bool on) {
  if (auto* g = obj.get()) g->SetActive(on);
}

// Erases every entry for this chest, and does nothing if it is not listed. Entering calls it
// before adding, so a repeated enter leaves a single entry.
void Unlist(MainScene& scene, const TresureBox* box) {
  auto& list = scene.nearbyTresureBoxes;
  list.erase(
      std::remove_if(list.begin(), list.end(), [box](const engine::Ref<TresureBox>& r) { return r.get() == box; }),
      list.end());
}

}  // namespace

void TresureBox::ClickTresureBox() {
  if (opened_) return;
  // Set before the colliders go off, because the exit callback runs inside that loop and must
  // already see the chest as opened.
  opened_ = true;
  for (engine::Collider2D* c : GetComponentsInChildren<engine::Collider2D>(true)) c->SetEnabled(false);
  SetActive(boxObj, false);
  SetActive(boxEffectNormal, false);
  SetActive(boxEffectOpen, true);
  engine::Destroy(gameObject(), kRemoveDelay);
}

void TresureBox::OnTriggerEnter2D(engine::Collider2D* other) {
  if (!MainScene::IsHeroCollider(other)) return;
  if (MainScene* scene = MainScene::instance()) {
    Unlist(*scene, this);
    scene->nearbyTresureBoxes.emplace_back(this);
  }
  if (UIManager* ui = UIManager::instance()) ui->UpdateActionButton(ActionButtonType::TresureBox);
}

void TresureBox::OnTriggerExit2D(engine::Collider2D* other) {
  if (!MainScene::IsHeroCollider(other)) return;
  // The exit comes also while the scene unloads and when the chest opens.
  if (MainScene* scene = MainScene::instance()) Unlist(*scene, this);
  if (UIManager* ui = UIManager::instance()) ui->UpdateActionButton(ActionButtonType::None);
}
