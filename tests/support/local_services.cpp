/*
 * Installs local sign-in and remote configuration as the game's services for the lifetime of one
 * object, and lists the message popups that are open. The constructor points the data folder and
 * settings at its own directory before it creates the services, and the destructor resets what is
 * global.
 */
#include "support/local_services.h"

#include <fstream>

#include "engine/world.h"
#include "platform/data_folder.h"
#include "platform/locale/localized_string.h"
#include "platform/services/services.h"
#include "platform/settings.h"
#include "ui/popups/notification_popup.h"

namespace testing_support {

LocalServices::LocalServices(nlohmann::json remoteConfig, double delay) {
  platform::DataFolder::SetCurrent(dir.str());
  platform::Settings::Open(dir.str());
  platform::LocalAuthService::SetWorkRunner([](std::function<void()> fn) { fn(); });
  remoteConfig["delay"] = delay;
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // service is created over its folder.
  std::ofstream(services / "remote_config.json") << remoteConfig.dump();
  auth = std::make_shared<platform::LocalAuthService>(services.str());
  auth->SetBehaviour({platform::StandInBehaviour::Mode::Ok, delay});
  remote = std::make_shared<platform::LocalRemoteConfigService>(services.str());
  platform::Services::SetAuth(auth);
  platform::Services::SetRemoteConfig(remote);
}

LocalServices::~LocalServices() {
  platform::Services::Reset();
  platform::LocalAuthService::SetWorkRunner(nullptr);
}

std::vector<std::string> OpenNotifications() {
  // Popups without a content text or a localized binding are skipped.
  std::vector<std::string> keys;
  for (auto* p : engine::FindObjectsOfType<NotificationPopup>())
    if (auto* t = p->contentText.get())
      if (auto* b = t->GetComponent<platform::l10n::LocalizedStringBinding>()) keys.push_back(b->entryKey());
  return keys;
}

}  // namespace testing_support
