#pragma once
#include <optional>
#include <string>

// Command-line options of the game binary.
struct GameOptions {
  bool headless = false;
  long long frames = -1;
  std::string dataDir;
  std::string scene;  // start in this registered scene (development)
  std::string checkContent;  // check a content pack folder and exit
  std::string screenshot;  // save the last frame as a PNG here and exit
  std::string input;  // a file of timed key and mouse events to play (see input_script.h)
  bool fast = false;  // headless frames as fast as they go, not at wall-clock pace
  bool help = false;
};

// Parses argv; on a bad option returns nullopt and fills error.
std::optional<GameOptions> ParseGameOptions(int argc, char** argv, std::string& error);
std::string GameUsage();
