#include "app/game.h"

#include "engine/log.h"
#include "engine/world.h"
#include "platform/data_folder.h"
#include "platform/services/services.h"
#include "platform/settings.h"
#include "items/item_templates.h"
#include "ui/item_ui_templates.h"
#include "ui/ui_templates.h"
#include "world/actors/enemy_templates.h"
#include "world/scenes.h"

std::string StartSceneName() { return kStartSceneName; }

void RegisterGame(engine::World& world) {
  RegisterUiTemplates(world);
  RegisterItemUiTemplates(world);
  RegisterItemTemplates(world);
  RegisterWorldScenes(world);
  RegisterEnemyTemplates(world);
}

std::string InitPlatform(const std::string& dataDirFromCli, std::string* error) {
  std::string dir = platform::DataFolder::Resolve(dataDirFromCli, error);
  if (dir.empty()) return dir;
  platform::DataFolder::SetCurrent(dir);
  platform::Settings::Open(dir);
  platform::Services::InstallLocal(dir);
  return dir;
}
