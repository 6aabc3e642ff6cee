/*
 * Turns points in screen coordinates into SDL events for a test world, and places widgets for them
 * to hit. Each event starts zeroed, has its point converted by Screen::ToWindow, and is then
 * dispatched and followed by one world step, so a test can check the result right after the call.
 * ClicksInOneFrame queues its presses and releases first and steps once at the end. The world is
 * held by reference and must outlive the pointer.
 */
#pragma once
#include <SDL.h>

#include <cmath>
#include <string>

#include "engine/render/screen.h"
#include "engine/ui/ui.h"
#include "support/harness.h"

namespace ui_test {

using engine::Vec2;

// Synthetic SDL input in screen coordinates (logical pixels, y up), sent the
// way the window loop sends it and delivered on the next frame.
class Pointer {
 public:
  explicit Pointer(testing_support::TestWorld& tw) : tw_(tw) {}

  void Down(Vec2 p) { Button(SDL_MOUSEBUTTONDOWN, p); }
  void Up(Vec2 p) { Button(SDL_MOUSEBUTTONUP, p); }
  void Move(Vec2 p) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    Vec2 w = engine::Screen::ToWindow(p);
    e.motion.x = static_cast<int>(std::lround(w.x));
    e.motion.y = static_cast<int>(std::lround(w.y));
    Send(e);
  }
  void Click(Vec2 p) {
    Down(p);
    Up(p);
  }
  // `count` clicks at one point, all delivered in the same frame.
  void ClicksInOneFrame(Vec2 p, int count) {
    for (int i = 0; i < count; ++i) {
      Queue(ButtonEvent(SDL_MOUSEBUTTONDOWN, p));
      Queue(ButtonEvent(SDL_MOUSEBUTTONUP, p));
    }
    tw_.Step();
  }
  void Wheel(Vec2 at, float notchesUp) {
    // A wheel event carries no position here, so the pointer is moved first, which costs a frame
    // of its own.
    Move(at);
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.y = static_cast<int>(notchesUp);
    e.wheel.preciseY = notchesUp;
    e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    Send(e);
  }
  void Finger(Uint32 type, SDL_FingerID id, Vec2 p) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    Vec2 w = engine::Screen::ToWindow(p);
    // SDL touch positions are fractions of the window, not pixels: x 160 on a width of 640 is sent
    // as 0.25.
    e.tfinger.x = w.x / engine::Screen::width();
    e.tfinger.y = w.y / engine::Screen::height();
    Send(e);
  }
  void Type(const std::string& utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    SDL_strlcpy(e.text.text, utf8.c_str(), sizeof(e.text.text));
    Send(e);
  }
  void Compose(const std::string& utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTEDITING;
    SDL_strlcpy(e.edit.text, utf8.c_str(), sizeof(e.edit.text));
    e.edit.start = static_cast<Sint32>(utf8.size());
    Send(e);
  }
  void Key(SDL_Keycode k) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = k;
    Send(e);
  }

 private:
  static SDL_Event ButtonEvent(Uint32 type, Vec2 p) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    Vec2 w = engine::Screen::ToWindow(p);
    e.button.x = static_cast<int>(std::lround(w.x));
    e.button.y = static_cast<int>(std::lround(w.y));
    return e;
  }
  void Button(Uint32 type, Vec2 p) { Send(ButtonEvent(type, p)); }
  void Queue(const SDL_Event& e) { tw_.world().DispatchEvent(e); }
  void Send(const SDL_Event& e) {
    Queue(e);
    tw_.Step();
  }
  testing_support::TestWorld& tw_;
};

// A widget object on a parent at a canvas-space rectangle (bottom-left anchored).
inline engine::GameObject* Box(const std::string& name, engine::Transform* parent, engine::Rect r) {
  auto* go = engine::CreateUIObject(name, parent);
  auto* rt = go->GetComponent<engine::RectTransform>();
  // With anchors and pivot all at the parent's bottom-left, anchoredPosition is the box's lower
  // left corner and sizeDelta its full size. Under a nested parent, r is relative to that parent.
  rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
  rt->anchoredPosition = {r.x, r.y};
  rt->sizeDelta = {r.width, r.height};
  return go;
}

}  // namespace ui_test
