#pragma once
#include <memory>
#include <string>

namespace platform {

class AuthService;
class RemoteConfigService;

// The online service handles the game takes at start. The app installs local
// stand-ins; tests install their own.
struct Services {
  static AuthService* Auth();
  static RemoteConfigService* RemoteConfig();
  static void SetAuth(std::shared_ptr<AuthService> s);
  static void SetRemoteConfig(std::shared_ptr<RemoteConfigService> s);
  // Local stand-ins with their state in StandInFolderFor(dataDir).
  static void InstallLocal(const std::string& dataDir);
  static void Reset();
};

}  // namespace platform
