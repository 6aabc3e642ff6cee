/*
 * Sets up what the entry point needs: the templates and scenes of a world, the platform layer over
 * a data folder, and the content check. The check fills a world of its own through the same
 * registration as a real run, so a magic is tested against the templates the game would use.
 * Problems in the tables do not stop it as long as the tables load, and the backgrounds are
 * checked last.
 */
#include "app/game.h"

#include <filesystem>
#include <memory>

#include "data/content_check.h"
#include "engine/log.h"
#include "engine/world.h"
#include "items/item_templates.h"
#include "platform/data_folder.h"
#include "platform/services/services.h"
#include "platform/settings.h"
#include "progression/progression_templates.h"
#include "progression/travel_panels.h"
#include "ui/item_ui_templates.h"
#include "ui/ui_templates.h"
#include "world/buff/buff_templates.h"
#include "world/magic/magic_templates.h"
#include "world/main_scene.h"
#include "world/map/background_data.h"
#include "world/scenes.h"

std::string StartSceneName() { return kStartSceneName; }

void RegisterGame(engine::World& world) {
  RegisterUiTemplates(world);
  RegisterItemUiTemplates(world);
  RegisterItemTemplates(world);
  RegisterWorldScenes(world);
  RegisterProgressionTemplates(world);
  RegisterTravelPanels(world);
  RegisterBuffTemplates(world);
  RegisterMagicTemplates(world);
}

int RunGameContentCheck(const std::string& tablesDir, std::ostream& report) {
  int rc = RunContentCheck(tablesDir, report);
  std::filesystem::path dir = std::filesystem::path(tablesDir).lexically_normal();
  // A trailing slash leaves an empty last part: "assets/tables/" is cut to "assets/tables", so
  // that parent_path() below gives "assets" and not the tables folder itself.
  if (dir.filename().empty()) dir = dir.parent_path();
  auto tables = std::make_unique<MasterTables>();
  if (!LoadMasterTables(dir.string(), *tables).empty()) return 1;  // reported above
  // Every magic that makes an object has its template.
  {
    engine::World world;
    RegisterGame(world);
    const auto missing = CheckMagicTemplates(*tables, world);
    for (const auto& line : missing) report << line << '\n';
    // Only raises rc to 1, so a failure from the table check survives this step and the early
    // return below.
    if (!missing.empty()) rc = 1;
  }
  const std::string backgrounds = (dir.parent_path() / "Backgrounds").string();
  if (!std::filesystem::is_directory(backgrounds)) return rc;
  auto problems = CheckBackgrounds(*tables, backgrounds, MainScene::kScenePlayerPos);
  for (const auto& line : problems) report << line << '\n';
  if (problems.empty()) {
    report << "Backgrounds in " << backgrounds << " are sound\n";
    return rc;
  }
  report << problems.size() << " problem(s) in the backgrounds\n";
  return 1;
}

std::string InitPlatform(const std::string& dataDirFromCli, std::string* error) {
  std::string dir = platform::DataFolder::Resolve(dataDirFromCli, error);
  // Without a folder nothing is installed, and the caller gets the empty string.
  if (dir.empty()) return dir;
  platform::DataFolder::SetCurrent(dir);
  platform::Settings::Open(dir);
  platform::Services::InstallLocal(dir);
  return dir;
}
