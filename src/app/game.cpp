#include "app/game.h"

#include "data/database_manager.h"
#include "engine/log.h"
#include "engine/world.h"
#include "platform/data_folder.h"
#include "platform/services/services.h"
#include "platform/settings.h"

std::string StartSceneName() { return "Start"; }

void RegisterGame(engine::World& world) {
  world.RegisterScene("Start", [] {
    auto& w = engine::World::Current();
    w.CreateGameObject("DatabaseManager")->AddComponent<DatabaseManager>();
  });
}

std::string InitPlatform(const std::string& dataDirFromCli, std::string* error) {
  std::string dir = platform::DataFolder::Resolve(dataDirFromCli, error);
  if (dir.empty()) return dir;
  platform::DataFolder::SetCurrent(dir);
  platform::Settings::Open(dir);
  platform::Services::InstallLocal(dir);
  return dir;
}
