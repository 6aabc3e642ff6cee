#include "app/game.h"

#include "engine/log.h"
#include "engine/world.h"
#include "platform/data_folder.h"
#include "platform/services/services.h"
#include "platform/settings.h"
#include "data/database_manager.h"
#include "ui/audio_manager.h"
#include "ui/popup_manager.h"
#include "ui/popups/popup_sound.h"
#include "ui/ui_templates.h"
#include "world/scenes.h"

std::string StartSceneName() { return kStartSceneName; }

void RegisterGame(engine::World& world) {
  RegisterUiTemplates(world);
  RegisterUiDevScenes(world);
  RegisterWorldScenes(world);
  // Popups click through the scene's audio manager when there is one.
  PopupSound::select = [] { AudioManager::Play(SFX::Select); };
  // Sign-in failures reach the player as notifications.
  DatabaseManager::links.notification = [](PopupMessage m) { PopupManager::Instance()->NotificationPopup(m); };
  DatabaseManager::links.notificationText = [](const std::string& key) {
    PopupManager::Instance()->NotificationPopup(key);
  };
}

std::string InitPlatform(const std::string& dataDirFromCli, std::string* error) {
  std::string dir = platform::DataFolder::Resolve(dataDirFromCli, error);
  if (dir.empty()) return dir;
  platform::DataFolder::SetCurrent(dir);
  platform::Settings::Open(dir);
  platform::Services::InstallLocal(dir);
  return dir;
}
