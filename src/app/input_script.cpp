/*
 * Turns a text script into timed events and plays them into the world as SDL events.
 * ParseInputScript sorts the events within each scene line's segment, and the player walks that
 * list with one index, so an event that is not due holds back the ones after it. Times are
 * relative to an anchor that moves when the next event's scene differs from the anchored one.
 */
#include "app/input_script.h"

#include <SDL.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <sstream>

#include "engine/log.h"
#include "engine/render/screen.h"
#include "engine/world.h"

namespace {

// The whole word must be a number: "2.0s" stops before the s and fails. from_chars also reads
// "inf" and "nan", which the last test turns away.
bool Number(const std::string& word, double& out) {
  auto [p, ec] = std::from_chars(word.data(), word.data() + word.size(), out);
  return ec == std::errc() && p == word.data() + word.size() && std::isfinite(out);
}

}  // namespace

std::optional<std::vector<ScriptedInput>> ParseInputScript(const std::string& text, std::string& error) {
  std::vector<ScriptedInput> events;
  std::string scene;
  size_t segmentStart = 0;
  // Sorts only from segmentStart on, so times never mix across scene lines: a 5.0 under one scene
  // stays ahead of a 1.0 under the next.
  auto sortSegment = [&] {
    std::stable_sort(events.begin() + static_cast<std::ptrdiff_t>(segmentStart), events.end(),
                     [](const ScriptedInput& a, const ScriptedInput& b) { return a.at < b.at; });
  };
  std::istringstream lines(text);
  std::string line;
  for (int number = 1; std::getline(lines, line); ++number) {
    if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    std::istringstream words(line);
    std::vector<std::string> w;
    for (std::string word; words >> word;) w.push_back(word);
    if (w.empty()) continue;
    auto fail = [&](const std::string& what) {
      error = "input line " + std::to_string(number) + ": " + what;
      return std::nullopt;
    };
    if (w[0] == "scene") {
      if (w.size() != 2) return fail("expected 'scene <Name>'");
      sortSegment();
      segmentStart = events.size();
      scene = w[1];
      continue;
    }
    ScriptedInput e;
    e.scene = scene;
    if (!Number(w[0], e.at) || e.at < 0) return fail("'" + w[0] + "' is no time in seconds");
    if (w.size() == 4 && w[1] == "key" && (w[2] == "down" || w[2] == "up")) {
      e.kind = w[2] == "down" ? ScriptedInput::Kind::KeyDown : ScriptedInput::Kind::KeyUp;
      e.scancode = SDL_GetScancodeFromName(w[3].c_str());
      if (e.scancode == SDL_SCANCODE_UNKNOWN) return fail("no key named '" + w[3] + "'");
    } else if (w.size() == 5 && w[1] == "mouse" && (w[2] == "down" || w[2] == "up" || w[2] == "move")) {
      e.kind = w[2] == "down" ? ScriptedInput::Kind::MouseDown
               : w[2] == "up" ? ScriptedInput::Kind::MouseUp
                              : ScriptedInput::Kind::MouseMove;
      double x = 0, y = 0;
      // A value such as 1e39 fits a double but not a float, so the range is tested after the
      // conversion too.
      if (!Number(w[3], x) || !Number(w[4], y) || !std::isfinite(static_cast<float>(x)) ||
          !std::isfinite(static_cast<float>(y)))
        return fail("a mouse event needs two numbers");
      e.x = static_cast<float>(x);
      e.y = static_cast<float>(y);
    } else {
      return fail("expected '<seconds> key down|up <Key>' or '<seconds> mouse down|up|move <x> <y>'");
    }
    events.push_back(e);
  }
  sortSegment();
  return events;
}

void InputScriptPlayer::Feed(engine::World& world) {
  for (; next_ < events_.size(); ++next_) {
    const ScriptedInput& in = events_[next_];
    // Events ahead of the first scene line carry an empty scene, which equals the initial anchor,
    // so they count from time 0.
    if (in.scene != anchorScene_) {
      // The clock of a scene line starts at the first frame that scene runs.
      if (world.activeScene().name != in.scene || world.sceneLoadPending()) return;
      anchorScene_ = in.scene;
      anchorTime_ = world.time();
      engine::Log::Info("Input script: scene {} from frame {}", in.scene, world.frameCount());
    }
    // Leaves next_ in place, so the event is tried again next frame: with the anchor at 3.0, an
    // event at 2.0 goes out once the world reads 5.0.
    if (anchorTime_ + in.at > world.time()) return;
    SDL_Event e{};
    switch (in.kind) {
      case ScriptedInput::Kind::KeyDown:
      case ScriptedInput::Kind::KeyUp:
        e.type = in.kind == ScriptedInput::Kind::KeyDown ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.scancode = static_cast<SDL_Scancode>(in.scancode);
        break;
      case ScriptedInput::Kind::MouseDown:
      case ScriptedInput::Kind::MouseUp:
      case ScriptedInput::Kind::MouseMove: {
        // SDL events carry whole window pixels, so the logical point is converted with the screen
        // as it is at sending time, then rounded.
        const engine::Vec2 w = engine::Screen::ToWindow({in.x, in.y});
        const int x = static_cast<int>(std::lround(w.x)), y = static_cast<int>(std::lround(w.y));
        if (in.kind == ScriptedInput::Kind::MouseMove) {
          e.type = SDL_MOUSEMOTION;
          e.motion.x = x;
          e.motion.y = y;
        } else {
          e.type = in.kind == ScriptedInput::Kind::MouseDown ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
          e.button.button = SDL_BUTTON_LEFT;
          e.button.x = x;
          e.button.y = y;
        }
        break;
      }
    }
    world.DispatchEvent(e);
  }
}
