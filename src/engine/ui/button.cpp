/*
 * Holds the press flag set by pointer events and turns it, with interactable, into a tint before
 * layout.
 */
#include "engine/ui/button.h"

namespace engine {

void Selectable::Awake() {
  RectOf(this);
  if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnDisable() {
  // Dropped here so the widget does not come back still pressed when it is enabled again.
  pressed_ = false;
  if (Graphic* g = targetGraphic.get()) g->SetStateTint(Color::White());
}

void Selectable::OnPointerDown(PointerEventData&) { pressed_ = true; }
void Selectable::OnPointerUp(PointerEventData&) { pressed_ = false; }

// Recomputed on each call, so a change to interactable or colors needs no notice; disabled wins
// over pressed.
void Selectable::OnBeforeLayout() {
  if (Graphic* g = targetGraphic.get())
    g->SetStateTint(!interactable ? colors.disabled : pressed_ ? colors.pressed : colors.normal);
}

void Button::OnPointerClick(PointerEventData&) {
  if (interactable && isActiveAndEnabled()) onClick.Invoke();
}

}  // namespace engine
