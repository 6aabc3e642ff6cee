/*
 * Picks a style by object name, then drives height, size and opacity from frame time. The damage
 * text must be set before Start, which copies it into the label once.
 */
#include "world/vfx/damage_text.h"

#include <algorithm>
#include <string_view>

#include "engine/ui/text.h"
#include "engine/world.h"

namespace {

struct Style {
  std::string_view name;
  float minFontSize, sizeChangeSpeed;
};
constexpr Style kStyles[] = {
    {"PlayerDamageText", 4.2f, 2}, {"EnemyDamageText", 3, 1.5f}, {"Miss", 3.2f, 2}, {"Critical", 3.4f, 2}};

}  // namespace

void DamageText::Awake() {
  for (const Style& s : kStyles)
    if (s.name == gameObject()->name) {
      minFontSize = s.minFontSize;
      sizeChangeSpeed = s.sizeChangeSpeed;
    }
  transform()->SetLocalScale({fontSize / referenceFontSize, fontSize / referenceFontSize, 1});
}

void DamageText::Start() {
  time = 0;
  if (auto* t = txt.get()) {
    t->text = damage;
    alpha = t->color;
  }
  engine::Destroy(gameObject(), destroyTime);
}

void DamageText::Update() {
  const float dt = engine::Time::deltaTime();
  transform()->Translate({0, moveSpeed * dt, 0});
  if (time < 0.2f)
    fontSize += dt * sizeChangeSpeed;
  else if (fontSize > minFontSize)
    fontSize -= dt * sizeChangeSpeed;
  // This clock runs at sizeChangeSpeed, so at speed 2 the swelling above lasts about 0.1 s, not
  // 0.2.
  time += dt * sizeChangeSpeed;
  // The clamp stops a long frame from pushing the opacity below zero.
  alpha.a += (0 - alpha.a) * std::clamp(dt * alphaSpeed, 0.f, 1.f);
  if (auto* t = txt.get()) t->color = alpha;
  const float scale = fontSize / referenceFontSize;
  transform()->SetLocalScale({scale, scale, 1});
}
