#pragma once
#include <string>
#include <vector>

#include "engine/game_object.h"
#include "engine/render/sprite.h"

namespace engine {
class ParticleSystem;
}

// Plays the frames of an effect sheet on the sprite renderer of its object.
class EffectFlipbook : public engine::Component {
 public:
  std::vector<engine::SpritePtr> frames;
  float framesPerSecond = 12;
  bool loop = true;

  void Update() override;

 private:
  float time_ = 0;
};

// Lies flat whatever its parent's turn (a mark on the ground under a turned burst).
class KeepUpright : public engine::Component {
 public:
  void Start() override;
};

// Drawing order of magic effects: above the ground (0) and the actors (1).
inline constexpr int kEffectSortingLayer = 2;

// A visual object: the frames of "Sprites/Effects/<sheet>" on a sprite
// renderer, at `scale`, flipping at `fps` (once through when not looping).
engine::GameObject* CreateEffectVisual(const std::string& name, engine::Transform* parent, const std::string& sheet,
                                       float scale = 1, float fps = 12, bool loop = true);

// A small emitter of the sheet's first frame, for sparks and trails.
engine::ParticleSystem* AddEffectParticles(engine::GameObject* go, const std::string& sheet, engine::Color tint,
                                           float rate, float lifetime, float size);
