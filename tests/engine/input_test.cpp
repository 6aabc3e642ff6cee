/*
 * Feeds hand-built SDL events into a test world and checks what the static Input functions report
 * after the next step. The fixture sets up input without a window, the small builder functions
 * fill in the event fields a test needs, and Send dispatches the event to the world. State is read
 * after a Step because presses and releases are reported per frame, so the placing of Step calls
 * decides which events share a frame.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/input/input.h"
#include "support/harness.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

SDL_Event Key(SDL_Scancode sc, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.keysym.scancode = sc;
  return e;
}
// A which of SDL_TOUCH_MOUSEID marks a mouse event that SDL made from a touch; the default 0
// stands for a real mouse. Coordinates are window pixels with y growing downwards.
SDL_Event Mouse(bool down, int x, int y, uint32_t which = 0) {
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.which = which;
  e.button.x = x;
  e.button.y = y;
  return e;
}
// Finger coordinates are fractions of the window from 0 to 1, not pixels, so their meaning depends
// on the screen size set on the input system.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}
// The pad is named by its joystick instance id, and v covers the full signed 16-bit range, with
// negative y meaning up.
SDL_Event PadAxis(SDL_JoystickID pad, SDL_GameControllerAxis axis, int16_t v) {
  SDL_Event e{};
  e.type = SDL_CONTROLLERAXISMOTION;
  e.caxis.which = pad;
  e.caxis.axis = static_cast<Uint8>(axis);
  e.caxis.value = v;
  return e;
}
SDL_Event PadButton(SDL_JoystickID pad, SDL_GameControllerButton b, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
  e.cbutton.which = pad;
  e.cbutton.button = static_cast<Uint8>(b);
  return e;
}

class InputTest : public ::testing::Test {
 protected:
  InputTest() { InitInput(tw.world(), /*headless=*/true); }  // as the app does before any event
  void Send(const SDL_Event& e) { tw.world().DispatchEvent(e); }
  InputSystem& input() { return tw.world().GetSystem<InputSystem>(); }
  TestWorld tw;
};

TEST_F(InputTest, KeyboardAxesFromArrowsAndWasd) {
  struct Case {
    std::vector<SDL_Scancode> held;
    float h, v;
  };
  // Opposite keys cancel, two keys for the same direction still give 1 and not 2, and a diagonal
  // is not normalised: left with up gives (-1, 1).
  std::vector<Case> cases = {
      {{}, 0, 0},
      {{SDL_SCANCODE_D}, 1, 0},
      {{SDL_SCANCODE_LEFT}, -1, 0},
      {{SDL_SCANCODE_A, SDL_SCANCODE_RIGHT}, 0, 0},
      {{SDL_SCANCODE_W}, 0, 1},
      {{SDL_SCANCODE_S, SDL_SCANCODE_DOWN}, 0, -1},
      {{SDL_SCANCODE_LEFT, SDL_SCANCODE_UP}, -1, 1},
      {{SDL_SCANCODE_Q}, 0, 0},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.held));
    for (auto sc : c.held) Send(Key(sc, true));
    tw.Step();
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), c.h);
    EXPECT_EQ(Input::GetAxisRaw("Vertical"), c.v);
    // Released before the next case, since all cases share one world and a key left down would
    // leak into the following axis values.
    for (auto sc : c.held) Send(Key(sc, false));
    tw.Step();
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 0);
  }
  EXPECT_EQ(Input::GetAxisRaw("Jump"), 0);
  EXPECT_TRUE(tw.LoggedContaining("'Jump' is not set up"));
}

TEST_F(InputTest, FocusLossLetsGoOfHeldKeys) {
  Send(Key(SDL_SCANCODE_D, true));
  tw.Step();
  EXPECT_TRUE(Input::GetKeyDown(SDL_SCANCODE_D));
  tw.Step();
  EXPECT_FALSE(Input::GetKeyDown(SDL_SCANCODE_D));
  EXPECT_TRUE(Input::GetKey(SDL_SCANCODE_D));
  SDL_Event focus{};
  focus.type = SDL_WINDOWEVENT;
  focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  // No key-up is sent for D: the focus event alone has to clear the held key, as the real key-up
  // would go to another window.
  Send(focus);
  tw.Step();
  EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 0);
}

TEST_F(InputTest, ControllersFeedTheSameAxesAndComeAndGo) {
  struct Case {
    const char* name;
    std::vector<SDL_Event> events;
    float h, v;
  };
  // Sources are not added up; the larger magnitude wins. For two pads, 9830 is about 0.3 down and
  // -26214 about 0.8 up, so the result is 0.8 and not 0.5. A stick at 5000, about 0.15 of its
  // range, counts as centred.
  std::vector<Case> cases = {
      {"stick right", {PadAxis(3, SDL_CONTROLLER_AXIS_LEFTX, 16384)}, 0.5f, 0},
      {"stick inside the dead zone", {PadAxis(3, SDL_CONTROLLER_AXIS_LEFTX, 5000)}, 0, 0},
      {"stick pushed up reads positive", {PadAxis(3, SDL_CONTROLLER_AXIS_LEFTY, -32768)}, 0, 1},
      {"d-pad over the stick", {PadAxis(3, SDL_CONTROLLER_AXIS_LEFTX, 16384), PadButton(3, SDL_CONTROLLER_BUTTON_DPAD_LEFT, true)}, -1, 0},
      {"stronger of keyboard and pad", {Key(SDL_SCANCODE_A, true), PadAxis(3, SDL_CONTROLLER_AXIS_LEFTX, 16384)}, -1, 0},
      {"two pads", {PadAxis(3, SDL_CONTROLLER_AXIS_LEFTY, 9830), PadAxis(4, SDL_CONTROLLER_AXIS_LEFTY, -26214)}, 0, 0.8f},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The pads are never announced with an added event; their first axis or button event is enough
    // for them to count.
    for (auto& e : c.events) Send(e);
    tw.Step();
    EXPECT_NEAR(Input::GetAxisRaw("Horizontal"), c.h, 1e-3f);
    EXPECT_NEAR(Input::GetAxisRaw("Vertical"), c.v, 1e-3f);
    // Unplugging drops what the pads held; the keyboard is reset by hand.
    for (SDL_JoystickID pad : {3, 4}) {
      SDL_Event gone{};
      gone.type = SDL_CONTROLLERDEVICEREMOVED;
      // For a removal this is the instance id, the same number the axis events carry. For an added
      // event SDL puts a device index here instead. Removing pad 4 in cases that never used it
      // must do no harm.
      gone.cdevice.which = pad;
      Send(gone);
    }
    Send(Key(SDL_SCANCODE_A, false));
    tw.Step();
    EXPECT_EQ(input().controllerCount(), 0);
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 0);
    EXPECT_EQ(Input::GetAxisRaw("Vertical"), 0);
  }
  SDL_Event added{};
  added.type = SDL_CONTROLLERDEVICEADDED;
  added.cdevice.which = 7;  // no such device, and no controller support started: ignored
  Send(added);
  EXPECT_EQ(input().controllerCount(), 0);
}

TEST_F(InputTest, PrimaryPointerPressedThisFrameAndPosition) {
  // The size is needed to flip y (600 - 50 = 550) and to scale finger fractions to pixels.
  input().SetScreenSize(800, 600);
  Send(Mouse(true, 100, 50));
  tw.Step();
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_EQ(Input::mousePosition(), (Vec3{100, 550, 0})) << "origin at the bottom-left";
  tw.Step();
  EXPECT_FALSE(Input::GetMouseButtonDown(0)) << "only the frame after the press";
  EXPECT_TRUE(Input::GetMouseButton(0));
  Send(Mouse(false, 120, 60));
  tw.Step();
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_FALSE(Input::GetMouseButton(0));

  // A click between two frames still counts as pressed in the next one.
  Send(Mouse(true, 10, 10));
  Send(Mouse(false, 10, 10));
  tw.Step();
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_FALSE(Input::GetMouseButton(0));

  // The first finger is the pointer; SDL's mouse copies of touches are not a second press.
  Send(Finger(SDL_FINGERDOWN, 11, 0.25f, 0.5f));
  // Sits at the same spot as finger 11: 0.25 x 800 = 200 and 0.5 x 600 = 300. Finger 12 goes down
  // later, so it raises the touch count but does not move the pointer.
  Send(Mouse(true, 200, 300, SDL_TOUCH_MOUSEID));
  Send(Finger(SDL_FINGERDOWN, 12, 0.9f, 0.9f));
  tw.Step();
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::mousePosition(), (Vec3{200, 300, 0}));
  Send(Finger(SDL_FINGERUP, 12, 0.9f, 0.9f));
  // The copied release must not end the press either, because the pointer belongs to finger 11
  // until that finger lifts.
  Send(Mouse(false, 200, 300, SDL_TOUCH_MOUSEID));
  tw.Step();
  EXPECT_TRUE(Input::GetMouseButton(0)) << "the first finger is still down";
  // Motion and lift fall in one frame, and the position must still take the motion: 0.5 x 800 =
  // 400 and 600 - 0.25 x 600 = 450.
  Send(Finger(SDL_FINGERMOTION, 11, 0.5f, 0.25f));
  Send(Finger(SDL_FINGERUP, 11, 0.5f, 0.25f));
  tw.Step();
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_EQ(Input::mousePosition(), (Vec3{400, 450, 0}));
  EXPECT_EQ(Input::touchCount(), 0);
}

}  // namespace
