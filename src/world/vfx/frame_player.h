#pragma once
#include <vector>

#include "engine/game_object.h"
#include "engine/render/sprite.h"

namespace engine {
class Image;
}

// Shows a run of sprite frames on the object's SpriteRenderer (or its UI
// Image), looping or holding the last frame. Effects and the gate glow use
// it; characters use animators.
class FramePlayer : public engine::Component {
 public:
  std::vector<engine::SpritePtr> frames;
  float framesPerSecond = 10;
  bool loop = true;

  void OnEnable() override;
  void Update() override;

  // Every frame "<name>_0", "<name>_1", ... of a sheet, in order.
  static std::vector<engine::SpritePtr> Frames(const std::string& sheet, const std::string& name);

 private:
  void Show();
  float time_ = 0;
  engine::Ref<engine::SpriteRenderer> renderer_;
  engine::Ref<engine::Image> image_;
};
