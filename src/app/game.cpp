#include "app/game.h"

#include <memory>
#include <vector>

#include "data/content_check.h"
#include "data/tables.h"
#include "engine/log.h"
#include "engine/world.h"
#include "platform/data_folder.h"
#include "platform/services/services.h"
#include "platform/settings.h"
#include "items/item_templates.h"
#include "ui/item_ui_templates.h"
#include "ui/ui_templates.h"
#include "world/buff/buff_templates.h"
#include "world/magic/magic_templates.h"
#include "world/scenes.h"

int RunGameContentCheck(const std::string& tablesDir, std::ostream& report) {
  if (RunContentCheck(tablesDir, report) != 0) return 1;
  auto tables = std::make_unique<MasterTables>();
  if (!LoadMasterTables(tablesDir, *tables).empty()) return 1;
  engine::World world;
  RegisterGame(world);
  const std::vector<std::string> problems = CheckMagicTemplates(*tables, world);
  for (const auto& line : problems) report << line << '\n';
  return problems.empty() ? 0 : 1;
}

std::string StartSceneName() { return kStartSceneName; }

void RegisterGame(engine::World& world) {
  RegisterUiTemplates(world);
  RegisterItemUiTemplates(world);
  RegisterItemTemplates(world);
  RegisterWorldScenes(world);
  RegisterBuffTemplates(world);
  RegisterMagicTemplates(world);
}

std::string InitPlatform(const std::string& dataDirFromCli, std::string* error) {
  std::string dir = platform::DataFolder::Resolve(dataDirFromCli, error);
  if (dir.empty()) return dir;
  platform::DataFolder::SetCurrent(dir);
  platform::Settings::Open(dir);
  platform::Services::InstallLocal(dir);
  return dir;
}
