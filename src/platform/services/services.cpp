/*
 * Keeps the two service handles in file-level shared pointers and hands them out raw. A getter
 * returns null until something is installed and again after Reset, and its pointer is valid only
 * while the object still has an owner.
 */
#include "platform/services/services.h"

#include "platform/services/auth.h"
#include "platform/services/remote_config.h"

namespace platform {
namespace {
std::shared_ptr<AuthService> g_auth;
std::shared_ptr<RemoteConfigService> g_remote;
}  // namespace

AuthService* Services::Auth() { return g_auth.get(); }
RemoteConfigService* Services::RemoteConfig() { return g_remote.get(); }
void Services::SetAuth(std::shared_ptr<AuthService> s) { g_auth = std::move(s); }
void Services::SetRemoteConfig(std::shared_ptr<RemoteConfigService> s) { g_remote = std::move(s); }

void Services::InstallLocal(const std::string& dataDir) {
  std::string folder = StandInFolderFor(dataDir);
  g_auth = std::make_shared<LocalAuthService>(folder);
  g_remote = std::make_shared<LocalRemoteConfigService>(folder);
}

void Services::Reset() {
  g_auth.reset();
  g_remote.reset();
}

}  // namespace platform
