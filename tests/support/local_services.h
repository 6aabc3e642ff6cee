#pragma once
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/services/auth.h"
#include "platform/services/remote_config.h"
#include "platform/temp_folder.h"

namespace testing_support {

// A fresh data folder with its own settings store, and the local stand-ins of
// sign-in and remote configuration in a folder of their own, installed as the
// game's services. Both answer after `delay` seconds; `remoteConfig` is the
// stand-in's file without its delay ({"values": {...}}). Password hashing runs
// inline. Declare it before the TestWorld, so the world goes first.
struct LocalServices {
  platform::TempFolder dir;
  platform::TempFolder services;
  std::shared_ptr<platform::LocalAuthService> auth;
  std::shared_ptr<platform::LocalRemoteConfigService> remote;

  explicit LocalServices(nlohmann::json remoteConfig = nlohmann::json::object(), double delay = 0.1);
  ~LocalServices();
  LocalServices(const LocalServices&) = delete;
  LocalServices& operator=(const LocalServices&) = delete;
};

// The string-table keys of the message popups open in the loaded scenes.
std::vector<std::string> OpenNotifications();

}  // namespace testing_support
