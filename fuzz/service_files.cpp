// The files of the online services' local stand-ins: their kept state and
// the configuration a tester edits.
#include <array>

#include "engine/clock.h"
#include "engine/main_thread.h"
#include "engine/world.h"
#include "fuzz_support.h"
#include "platform/services/auth.h"
#include "platform/services/remote_config.h"

namespace {

constexpr std::array<const char*, 4> kFiles = {"remote_config_state.json", "remote_config.json", "auth_state.json",
                                               "auth.json"};

// The stand-ins answer through the main thread of a world.
struct Host {
  engine::FakeClock clock;
  engine::World world;
  Host() {
    world.SetClock(&clock);
    world.MakeCurrent();
    platform::LocalAuthService::SetWorkRunner([](std::function<void()> fn) { fn(); });
  }
};

}  // namespace

// Byte 0 picks the file; the rest is its text. The others are absent.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  static Host host;
  const std::string& dir = fuzz::Scratch("service_files");
  for (const char* file : kFiles) fuzz::Remove(dir + "/" + file);
  fuzz::Put(dir + "/" + kFiles[data[0] % kFiles.size()], fuzz::Bytes(data + 1, size - 1));
  {
    platform::LocalRemoteConfigService remote(dir);
    auto defaults = remote.SetDefaultsAsync({{"min_supported_version", "0.0.0"}, {"mailbox_enabled", "false"}});
    auto fetched = remote.FetchAsync(3600);
    auto activated = remote.ActivateAsync();
    remote.GetString("min_supported_version");
    remote.GetBool("mailbox_enabled");

    platform::LocalAuthService auth(dir);
    auto anonymous = auth.SignInAnonymously();
    auto email = auth.SignInWithEmailAndPassword("fuzz@example.com", "123456");
  }
  // Every answer that is due runs, after the services are gone, as at the end of a run.
  host.clock.Advance(1e6);
  engine::MainThread::Drain(host.world.realtimeSinceStartup());
  engine::MainThread::Clear();
  return 0;
}
