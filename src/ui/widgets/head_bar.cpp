/*
 * Makes the small bars over an actor: a world-space holder canvas, the sliders inside it, and one
 * call that shows or hides them and sets their values. The bars are for display, so they take no
 * input and their values are set without notifying listeners.
 */
#include "ui/widgets/head_bar.h"

#include "engine/render/sprite.h"
#include "engine/ui/ui.h"
#include "ui/widgets/placement.h"

namespace widgets {

using namespace engine;

Canvas* CreateHeadBarHolder(Transform* actor, float height) {
  Canvas* holder = CreateCanvas("BarHolder", Canvas::RenderMode::WorldSpace, 0, actor);
  holder->transform()->SetLocalPosition({0, height, 0});
  // Room for two bars, one above the other, with 1 unit between them.
  RectOf(holder)->sizeDelta = {kHeadBarSize.x, kHeadBarSize.y * 2 + 1};
  return holder;
}

Slider* CreateHeadBar(Transform* holder, const std::string& name, float y, Color fill) {
  GameObject* go = CreateUIObject(name, holder);
  RectOf(go)->Place({0.5f, 0.5f}, {0, y}, kHeadBarSize);
  auto* back = go->AddComponent<Image>();
  back->sprite = Sprites::Find(kToolkitSheet, "White");
  back->color = {0.08f, 0.06f, 0.1f, 0.85f};
  back->raycastTarget = false;
  auto* slider = go->AddComponent<Slider>();
  slider->interactable = false;
  GameObject* fillGo = CreateUIObject("Fill", go->transform());
  RectOf(fillGo)->Stretch();
  auto* img = fillGo->AddComponent<Image>();
  img->sprite = back->sprite;
  img->color = fill;
  img->raycastTarget = false;
  slider->fillRect = RectOf(fillGo);
  slider->SetMaxValue(1);
  // A new bar reads as full (1 of 1) until ShowHeadBars gives it real numbers.
  slider->SetValueWithoutNotify(1);
  return slider;
}

void ShowHeadBars(Slider* health, Slider* mana, bool active, int healthValue, int healthMax, int manaValue,
                  int manaMax) {
  if (!health) return;
  // Switching the holder hides everything under it at once, so the mana bar has to share the
  // health bar's holder. Hidden bars keep their old values until they are shown again.
  if (Transform* holder = health->transform()->parent()) holder->gameObject()->SetActive(active);
  if (!active) return;
  // The maximum first: a slider clamps its value to the maximum it has.
  health->SetMaxValue(static_cast<float>(healthMax));
  health->SetValueWithoutNotify(static_cast<float>(healthValue));
  if (mana) {
    mana->SetMaxValue(static_cast<float>(manaMax));
    mana->SetValueWithoutNotify(static_cast<float>(manaValue));
  }
}

}  // namespace widgets
