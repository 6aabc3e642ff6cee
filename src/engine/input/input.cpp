/*
 * Turns SDL events into key, button, pointer and axis state that game code can poll. OnEvent
 * updates a live held bit and leaves pending bits beside it; PreUpdate turns those into the down
 * and up edges, which last until the next PreUpdate. The first finger down drives button 0 and the
 * pointer, so touch and mouse answer the same queries. Controllers keep raw values that are read
 * when an axis is asked for. Events have to arrive before PreUpdate for their edges to show in
 * that frame.
 */
#include "engine/input/input.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/log.h"

namespace engine {
namespace {
// Stick travel below this fraction reads as centred.
constexpr float kDeadZone = 0.19f;

// The clamp is for -32768, which divides to just below -1. A raw 6225 falls inside the dead zone
// and reads 0, while 6226 reads about 0.19: values beyond the zone are not rescaled.
float Stick(int16_t v) {
  float f = std::clamp(static_cast<float>(v) / 32767.f, -1.f, 1.f);
  return std::fabs(f) < kDeadZone ? 0.f : f;
}

// On equal strength the first value wins, so a held key at 1 beats a stick at -1.
float Stronger(float a, float b) { return std::fabs(b) > std::fabs(a) ? b : a; }

// SDL counts left, middle, right, while the indices here run left, right, middle. Other buttons
// give -1, which the caller drops.
int ButtonIndex(uint8_t sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    default: return -1;
  }
}
}  // namespace

InputSystem::~InputSystem() {
  // Once the SDL subsystem has shut down, the handles are no longer valid and must not be closed
  // again.
  if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER)) return;
  for (auto& [id, pad] : pads_)
    if (pad.handle) SDL_GameControllerClose(pad.handle);
}

// Key repeat sends further key-down events during a hold; only a press from the released state
// sets the pending bit, so one hold gives one down edge.
void InputSystem::Press(uint8_t& f) {
  if (!(f & kHeld)) f |= kPendDown;
  f |= kHeld;
}

// Without a held bit there is no up edge, which lets ReleaseAll run over the whole table.
void InputSystem::Release(uint8_t& f) {
  if (f & kHeld) f |= kPendUp;
  f &= static_cast<uint8_t>(~kHeld);
}

// Rebuilds the flags from nothing, which drops the last frame's edges and the pending bits just
// used. A tap pressed and released between two latches shows as down and up in the same frame with
// held clear, so it is not lost.
void InputSystem::Latch(uint8_t& f) {
  uint8_t held = f & kHeld;
  uint8_t down = (f & kPendDown) ? kDown : 0;
  uint8_t up = (f & kPendUp) ? kUp : 0;
  f = held | down | up;
}

void InputSystem::PreUpdate() {
  for (auto& k : keys_) Latch(k);
  for (auto& b : buttons_) Latch(b);
}

void InputSystem::ReleaseAll() {
  // Keys let go while the window was away never send their release.
  for (auto& k : keys_) Release(k);
  for (auto& b : buttons_) Release(b);
  fingers_.clear();
  // A late finger-up for the old finger is then no longer primary, and the next finger to land can
  // take over the pointer.
  hasPrimaryFinger_ = false;
}

void InputSystem::SetScreenSize(int w, int h) {
  screenW_ = w;
  screenH_ = h;
  // From here on neither LearnScreenSize nor a window resize changes the size.
  screenFixed_ = true;
}

void InputSystem::LearnScreenSize(uint32_t windowId) {
  // Asks the window only while no height is known; without one, finger positions would scale to 0
  // and mousePosition would flip against 0.
  if (screenFixed_ || screenH_ > 0) return;
  if (SDL_Window* w = SDL_GetWindowFromID(windowId)) SDL_GetWindowSize(w, &screenW_, &screenH_);
}

void InputSystem::PointerAt(float x, float y) { pointer_ = {x, y}; }

void InputSystem::OnEvent(const SDL_Event& e) {
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      int sc = e.key.keysym.scancode;
      if (sc < 0 || sc >= kKeys) break;
      if (e.type == SDL_KEYDOWN)
        Press(keys_[sc]);
      else
        Release(keys_[sc]);
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID) break;  // touches are read as touches
      int b = ButtonIndex(e.button.button);
      if (b < 0) break;
      LearnScreenSize(e.button.windowID);
      PointerAt(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
      if (e.type == SDL_MOUSEBUTTONDOWN)
        Press(buttons_[b]);
      else
        Release(buttons_[b]);
      break;
    }
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      LearnScreenSize(e.motion.windowID);
      PointerAt(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      int64_t id = e.tfinger.fingerId;
      LearnScreenSize(e.tfinger.windowID);
      bool primary = hasPrimaryFinger_ && id == primaryFinger_;
      if (e.type == SDL_FINGERDOWN) {
        fingers_.insert(id);
        // Later fingers neither press nor move the pointer. When the primary lifts, no remaining
        // finger is promoted; the next one to land becomes primary.
        if (!hasPrimaryFinger_) {
          hasPrimaryFinger_ = true;
          primaryFinger_ = id;
          primary = true;
          Press(buttons_[0]);
        }
      } else if (e.type == SDL_FINGERUP) {
        fingers_.erase(id);
        if (primary) {
          hasPrimaryFinger_ = false;
          Release(buttons_[0]);
        }
      }
      // Finger coordinates are fractions of the window: 0.5 across a width of 800 is 400. The
      // local flag was set before the release cleared the member, so the lift position is still
      // recorded.
      if (primary) PointerAt(e.tfinger.x * static_cast<float>(screenW_), e.tfinger.y * static_cast<float>(screenH_));
      break;
    }
    case SDL_CONTROLLERDEVICEADDED: {
      if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER)) break;
      SDL_GameController* gc = SDL_GameControllerOpen(e.cdevice.which);
      if (!gc) break;
      // The added event carries a device index, but removal, axis and button events carry the
      // instance id, so pads are stored under that.
      int32_t id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(gc));
      if (pads_[id].handle && pads_[id].handle != gc) SDL_GameControllerClose(pads_[id].handle);
      pads_[id].handle = gc;
      Log::Info("Game controller connected: {}", SDL_GameControllerName(gc) ? SDL_GameControllerName(gc) : "?");
      break;
    }
    case SDL_CONTROLLERDEVICEREMOVED: {
      auto it = pads_.find(e.cdevice.which);
      if (it == pads_.end()) break;
      if (it->second.handle && SDL_WasInit(SDL_INIT_GAMECONTROLLER)) SDL_GameControllerClose(it->second.handle);
      pads_.erase(it);
      break;
    }
    case SDL_CONTROLLERAXISMOTION: {
      Pad& p = pads_[e.caxis.which];
      if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) p.leftX = e.caxis.value;
      if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) p.leftY = e.caxis.value;
      break;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      Pad& p = pads_[e.cbutton.which];
      bool on = e.type == SDL_CONTROLLERBUTTONDOWN;
      switch (e.cbutton.button) {
        case SDL_CONTROLLER_BUTTON_DPAD_UP: p.up = on; break;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: p.down = on; break;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: p.left = on; break;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: p.right = on; break;
        default: break;
      }
      break;
    }
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && !screenFixed_) {
        screenW_ = e.window.data1;
        screenH_ = e.window.data2;
      } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        ReleaseAll();
      }
      break;
    default: break;
  }
}

// Opposite keys cancel to 0, then each pad replaces the value only if it is stronger: a stick at
// 0.5 counts with no key held but loses to a key's 1. On one pad, a pressed d-pad direction
// overrides the stick.
float InputSystem::GetAxisRaw(const std::string& axis) const {
  auto held = [this](SDL_Scancode a, SDL_Scancode b) { return (keys_[a] & kHeld) || (keys_[b] & kHeld); };
  float v = 0;
  if (axis == "Horizontal") {
    v = static_cast<float>(held(SDL_SCANCODE_RIGHT, SDL_SCANCODE_D)) - static_cast<float>(held(SDL_SCANCODE_LEFT, SDL_SCANCODE_A));
    for (auto& [id, p] : pads_) {
      float dpad = static_cast<float>(p.right) - static_cast<float>(p.left);
      v = Stronger(v, dpad != 0 ? dpad : Stick(p.leftX));
    }
  } else if (axis == "Vertical") {
    v = static_cast<float>(held(SDL_SCANCODE_UP, SDL_SCANCODE_W)) - static_cast<float>(held(SDL_SCANCODE_DOWN, SDL_SCANCODE_S));
    for (auto& [id, p] : pads_) {
      float dpad = static_cast<float>(p.up) - static_cast<float>(p.down);
      v = Stronger(v, dpad != 0 ? dpad : -Stick(p.leftY));  // the stick's y grows downwards
    }
  } else if (unknownAxes_.insert(axis).second) {
    Log::Error("Input axis '{}' is not set up", axis);
  }
  return v;
}

// Held follows events at once, while the down and up answers change only at PreUpdate. An index
// outside 0 to 2 reads false.
bool InputSystem::GetMouseButton(int b) const { return b >= 0 && b < 3 && (buttons_[b] & kHeld); }
bool InputSystem::GetMouseButtonDown(int b) const { return b >= 0 && b < 3 && (buttons_[b] & kDown); }
bool InputSystem::GetMouseButtonUp(int b) const { return b >= 0 && b < 3 && (buttons_[b] & kUp); }

// Window y grows downwards, so it is flipped to count from the bottom: y 100 in a height of 600
// gives 500.
Vec3 InputSystem::mousePosition() const {
  return {pointer_.x, static_cast<float>(screenH_) - pointer_.y, 0};
}

bool InputSystem::GetKey(int sc) const { return sc >= 0 && sc < kKeys && (keys_[sc] & kHeld); }
bool InputSystem::GetKeyDown(int sc) const { return sc >= 0 && sc < kKeys && (keys_[sc] & kDown); }
bool InputSystem::GetKeyUp(int sc) const { return sc >= 0 && sc < kKeys && (keys_[sc] & kUp); }

void InitInput(World& world, bool headless) {
  world.GetSystem<InputSystem>();
  if (headless || SDL_WasInit(SDL_INIT_GAMECONTROLLER)) return;
  // A failure is only logged, since keyboard, mouse and touch do not depend on this subsystem.
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) Log::Warning("No game controller support: {}", SDL_GetError());
}

}  // namespace engine
