/*
 * Reads the command line into a GameOptions in one pass, left to right. An option that takes a
 * value uses up the next word, a repeated option keeps its last value, and the first fault ends
 * the parse with a message in error. The one check that involves two options waits until the pass
 * is over.
 */
#include "app/options.h"

#include <charconv>
#include <cstring>

std::string GameUsage() {
  return "Usage: quillmoor [options]\n"
         "  --headless        run without a window or sound device\n"
         "  --frames N        stop after N frames (headless default: 600)\n"
         "  --fast            headless: run frames as fast as possible (default: at 60 a second)\n"
         "  --data-dir DIR    keep saves, settings and the log in DIR\n"
         "  --check-content DIR  check the content tables in DIR and exit (0: sound)\n"
         "  --scene NAME      start in the named scene (development; \"Dev\" shows the toolkit)\n"
         "  --screenshot FILE save frame N (--frames, default 1) as a PNG and exit\n"
         "  --input FILE      play the timed key and mouse events of FILE\n"
         "  --help            show this text\n";
}

std::optional<GameOptions> ParseGameOptions(int argc, char** argv, std::string& error) {
  GameOptions o;
  // Takes i by reference and moves it onto the value, so the loop's ++i goes on to the next
  // option. The value is taken as it stands: "--scene --fast" gives a scene named "--fast".
  auto needValue = [&](int& i, const char* opt) -> const char* {
    if (i + 1 >= argc) {
      error = std::string("option ") + opt + " needs a value";
      return nullptr;
    }
    return argv[++i];
  };
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--fast") {
      o.fast = true;
    } else if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--frames") {
      const char* v = needValue(i, "--frames");
      if (!v) return std::nullopt;
      long long n = 0;
      auto [p, ec] = std::from_chars(v, v + std::strlen(v), n);
      // from_chars stops at the first character it cannot use, so "12x" leaves p at the x and
      // fails, as do an empty value and a number too large for long long. 0 passes here.
      if (ec != std::errc() || *p != '\0' || n < 0) {
        error = std::string("--frames needs a whole number, not '") + v + "'";
        return std::nullopt;
      }
      o.frames = n;
    } else if (a == "--data-dir") {
      const char* v = needValue(i, "--data-dir");
      if (!v) return std::nullopt;
      // An empty value would quietly fall back to the player's own folder.
      if (!*v) {
        error = "--data-dir needs a folder";
        return std::nullopt;
      }
      o.dataDir = v;
    } else if (a == "--check-content") {
      const char* v = needValue(i, "--check-content");
      if (!v) return std::nullopt;
      o.checkContent = v;
    } else if (a == "--scene") {
      const char* v = needValue(i, "--scene");
      if (!v) return std::nullopt;
      o.scene = v;
    } else if (a == "--input") {
      const char* v = needValue(i, "--input");
      if (!v) return std::nullopt;
      o.input = v;
    } else if (a == "--screenshot") {
      const char* v = needValue(i, "--screenshot");
      if (!v) return std::nullopt;
      o.screenshot = v;
    } else {
      error = "unknown option '" + a + "'";
      return std::nullopt;
    }
  }
  // Tested after the loop so that the two options may come in either order; -1, for no --frames,
  // passes.
  if (!o.screenshot.empty() && o.frames == 0) {
    error = "--screenshot needs at least one frame";
    return std::nullopt;
  }
  return o;
}
