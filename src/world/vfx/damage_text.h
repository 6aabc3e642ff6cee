#pragma once
#include <string>

#include "engine/game_object.h"
#include "engine/math.h"

namespace engine {
class Text;
}

// A floating number or word: rises, swells for a moment, shrinks and fades,
// and goes after destroyTime. Label sizes snap to the font's native size, so
// the size is shown as the object's scale (fontSize / referenceFontSize).
class DamageText : public engine::Component {
 public:
  float minFontSize = 3;
  float sizeChangeSpeed = 2;
  float moveSpeed = 0.15f;
  float alphaSpeed = 1.5f;
  float destroyTime = 0.4f;
  float time = 0;
  std::string damage;
  engine::Color alpha = engine::Color::White();
  engine::Ref<engine::Text> txt;

  float fontSize = 4;           // the current size
  float referenceFontSize = 3;  // the size drawn at scale 1

  // Takes the style of its template (by the object's name).
  void Awake() override;
  void Start() override;
  void Update() override;
};
