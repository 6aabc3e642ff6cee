#pragma once
#include "engine/game_object.h"

namespace engine {
class Collider2D;
}  // namespace engine

// A chest on a field map. Standing at it lists it among the chests near the
// hero and offers the action button's chest mode; the action button opens it.
// It holds nothing: opening plays its burst and removes it 3 s later.
class TresureBox : public engine::Component {
 public:
  static constexpr double kRemoveDelay = 3.0;

  engine::Ref<engine::GameObject> boxObj;           // the closed chest
  engine::Ref<engine::GameObject> boxEffectNormal;  // its idle sparkle
  engine::Ref<engine::GameObject> boxEffectOpen;    // the opening burst

  // Switches every collider of the chest off (which delivers the hero's exit
  // at once), shows the open chest and removes it 3 s later. Once only.
  void ClickTresureBox();
  bool opened() const { return opened_; }

  void OnTriggerEnter2D(engine::Collider2D* other) override;
  void OnTriggerExit2D(engine::Collider2D* other) override;

 private:
  bool opened_ = false;
};
