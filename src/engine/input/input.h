#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <string>

#include "engine/math.h"
#include "engine/world.h"

struct _SDL_GameController;

namespace engine {

// Keyboard, pointer and game controllers, fed by the SDL events the window
// loop dispatches (tests dispatch synthetic ones). Presses and releases are
// latched at the start of each frame, so "down this frame" holds for the
// whole frame that follows the event.
class InputSystem : public EngineSystem {
 public:
  static constexpr int kKeys = 512;  // SDL scancodes

  int order() const override { return -200; }
  void OnEvent(const SDL_Event& e) override;
  void PreUpdate() override;

  // "Horizontal": right/D +1, left/A -1; "Vertical": up/W +1, down/S -1. A
  // controller's left stick (past a dead zone) and d-pad feed the same axes;
  // the strongest input wins.
  float GetAxisRaw(const std::string& axis) const;

  // Button 0 is the primary pointer: the left mouse button or the first touch.
  bool GetMouseButton(int button) const;
  bool GetMouseButtonDown(int button) const;
  bool GetMouseButtonUp(int button) const;
  // Screen pixels, origin at the bottom-left, y up (the UI's coordinates).
  Vec3 mousePosition() const;
  int touchCount() const { return static_cast<int>(fingers_.size()); }

  bool GetKey(int scancode) const;
  bool GetKeyDown(int scancode) const;
  bool GetKeyUp(int scancode) const;

  // The window size the pointer is measured in; taken from window events
  // unless set here (for instance to a logical resolution).
  void SetScreenSize(int width, int height);
  Vec2 screenSize() const { return {static_cast<float>(screenW_), static_cast<float>(screenH_)}; }
  int controllerCount() const { return static_cast<int>(pads_.size()); }

  ~InputSystem() override;

 private:
  enum : uint8_t { kHeld = 1, kPendDown = 2, kPendUp = 4, kDown = 8, kUp = 16 };
  static void Press(uint8_t& f);
  static void Release(uint8_t& f);
  static void Latch(uint8_t& f);
  void ReleaseAll();
  void PointerAt(float x, float y);
  void LearnScreenSize(uint32_t windowId);

  struct Pad {
    _SDL_GameController* handle = nullptr;
    int16_t leftX = 0, leftY = 0;
    bool up = false, down = false, left = false, right = false;
  };

  std::array<uint8_t, kKeys> keys_{};
  std::array<uint8_t, 3> buttons_{};
  Vec2 pointer_;
  std::set<int64_t> fingers_;
  int64_t primaryFinger_ = -1;
  bool hasPrimaryFinger_ = false;
  std::map<int32_t, Pad> pads_;  // by joystick instance id
  int screenW_ = 0, screenH_ = 0;
  bool screenFixed_ = false;
  mutable std::set<std::string> unknownAxes_;
};

// Static front over the current world's input.
struct Input {
  static InputSystem& System() { return World::Current().GetSystem<InputSystem>(); }
  static float GetAxisRaw(const std::string& axis) { return System().GetAxisRaw(axis); }
  static bool GetMouseButton(int b) { return System().GetMouseButton(b); }
  static bool GetMouseButtonDown(int b) { return System().GetMouseButtonDown(b); }
  static bool GetMouseButtonUp(int b) { return System().GetMouseButtonUp(b); }
  static Vec3 mousePosition() { return System().mousePosition(); }
  static int touchCount() { return System().touchCount(); }
  static bool GetKey(int scancode) { return System().GetKey(scancode); }
  static bool GetKeyDown(int scancode) { return System().GetKeyDown(scancode); }
};

// Creates the world's input before events arrive and, with a window, starts
// SDL's game controller support (connected pads then announce themselves).
void InitInput(World& world, bool headless);

}  // namespace engine
