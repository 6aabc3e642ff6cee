#include "app/game.h"

#include "engine/world.h"

std::string StartSceneName() { return "Start"; }

void RegisterGame(engine::World& world) {
  // The start scene fills in as the start-up is built; until then it is empty.
  world.RegisterScene("Start", [] {});
}
