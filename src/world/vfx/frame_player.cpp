/*
 * Turns the time since enabling into a frame index and puts that sprite on the target OnEnable
 * found.
 */
#include "world/vfx/frame_player.h"

#include <string>

#include "engine/ui/graphic.h"
#include "engine/world.h"

void FramePlayer::OnEnable() {
  time_ = 0;
  renderer_ = GetComponent<engine::SpriteRenderer>();
  if (!renderer_) image_ = GetComponent<engine::Image>();
  Show();
}

void FramePlayer::Update() {
  time_ += engine::Time::deltaTime();
  Show();
}

void FramePlayer::Show() {
  if (frames.empty()) return;
  const int count = static_cast<int>(frames.size());
  int i = static_cast<int>(time_ * framesPerSecond);
  // With 4 frames at 10 per second, 0.65 s gives 6: looping shows frame 2, otherwise frame 3
  // stays.
  i = loop ? i % count : std::min(i, count - 1);
  const engine::SpritePtr& frame = frames[static_cast<size_t>(i)];
  if (auto* r = renderer_.get())
    r->sprite = frame;
  else if (auto* img = image_.get())
    img->sprite = frame;
}

std::vector<engine::SpritePtr> FramePlayer::Frames(const std::string& sheet, const std::string& name) {
  std::vector<engine::SpritePtr> out;
  for (int i = 0;; ++i) {
    // The first missing number ends the run, so frames after a gap are not found.
    auto s = engine::Sprites::Find(sheet, name + "_" + std::to_string(i));
    if (!s) break;
    out.push_back(std::move(s));
  }
  return out;
}
