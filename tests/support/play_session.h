#pragma once
#include <SDL.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/math.h"
#include "engine/ui_pointer.h"
#include "support/harness.h"
#include "support/local_services.h"

namespace engine {
class GameObject;
class SoftwareCanvas;
}  // namespace engine

namespace testing_support {

// One run of the game as a player starts it: every scene and template the
// binary registers, the shipped content, the title screen, the data folder
// and service stand-ins of `services` (so a second session on the same
// services is a second start from the same folder), a device speaking
// `deviceLanguage`, and only the screen, the on-screen stick and the window's
// close to play it with. Time runs on the fake clock; the random source is scripted.
class PlaySession {
 public:
  explicit PlaySession(LocalServices& services, const std::string& deviceLanguage = "en-US");
  ~PlaySession();
  PlaySession(const PlaySession&) = delete;
  PlaySession& operator=(const PlaySession&) = delete;

  // Frames until `done` holds or `maxSeconds` of game time have passed; whether it held.
  bool StepUntil(const std::function<bool()>& done, double maxSeconds = 30);
  void Wait(double seconds) { tw.StepSeconds(seconds); }

  // The title screen (loaded when another scene runs) until it offers the start button.
  bool ReachTitle();
  // The start button tapped, then frames until the map of scene "Main", its
  // hero and its quick-slot bar are built.
  bool PressStart();
  bool InMain();

  // ---- what is on screen ----
  // Shown widgets only: switched-off objects are not found.
  static engine::GameObject* Shown(const std::string& name);
  // The shown label whose text is exactly `text`: one a tap reaches when there is one.
  static engine::GameObject* ShownText(const std::string& text);
  // Whether a tap in the middle of `widget` reaches it (nothing lies over it).
  static bool Reachable(engine::GameObject* widget);
  // The text of the shown label at `path` ("MapName/Text"); empty when none.
  static std::string TextAt(const std::string& path);
  // The texts of the acquisition log's lines, oldest first.
  static std::vector<std::string> LogLines();

  // ---- the hands ----
  // A tap in the middle of a shown widget, then two frames for it to act;
  // false when the widget is not shown or something else took the tap.
  bool Tap(engine::GameObject* widget);
  bool Tap(const std::string& name) { return Tap(Shown(name)); }
  bool TapText(const std::string& text) { return Tap(ShownText(text)); }
  // The on-screen stick pressed and dragged towards `direction` (a full
  // throw) for `seconds`, then let go.
  void Stick(engine::Vec2 direction, double seconds);
  // The window closed: the game's quit, as the window loop sends it.
  void CloseWindow();

  // The frame as the window shows it; also written as QM_SCREENSHOT_DIR/<name>.png when that is set.
  std::shared_ptr<SDL_Surface> Picture(const std::string& name);

  LocalServices& services;
  TestWorld tw;
  ui_test::Pointer pointer{tw};

 private:
  std::unique_ptr<engine::SoftwareCanvas> canvas_;
};

}  // namespace testing_support
