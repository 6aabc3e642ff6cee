#pragma once
#include <optional>
#include <string>
#include <vector>

namespace engine {
class World;
}

// Timed input for a run of the binary (headless or in a window), so a run can
// be played without hands: one event per line, "<seconds> <device> <action> ...",
// the seconds counted in game time from the start of the run, or, after a line
// "scene <Name>", from the first frame that scene is running.
//   scene Main
//   2.0 key down Right          a key by its SDL scancode name ("Right", "W", "Space")
//   3.5 key up Right
//   4.0 mouse down 60 60        the primary button at logical screen pixels,
//   4.1 mouse move 30 60        from the bottom-left corner (640 x 360)
//   5.0 mouse up 30 60
// Blank lines and everything after '#' are ignored.
struct ScriptedInput {
  enum class Kind { KeyDown, KeyUp, MouseDown, MouseUp, MouseMove };
  std::string scene;  // the scene whose start the time counts from; empty: the run's
  double at = 0;
  Kind kind = Kind::KeyDown;
  int scancode = 0;
  float x = 0, y = 0;
};

// The events in order: by scene line, then by time (equal times keep their
// order in the file); or nothing, with `error` naming the line that is wrong.
std::optional<std::vector<ScriptedInput>> ParseInputScript(const std::string& text, std::string& error);

// Sends each event once its time has come; call once a frame.
class InputScriptPlayer {
 public:
  explicit InputScriptPlayer(std::vector<ScriptedInput> events) : events_(std::move(events)) {}
  void Feed(engine::World& world);
  bool done() const { return next_ >= events_.size(); }

 private:
  std::vector<ScriptedInput> events_;
  size_t next_ = 0;
  std::string anchorScene_;
  double anchorTime_ = 0;
};
