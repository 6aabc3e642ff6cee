// The settings store, and the values the game reads from it by their text forms.
#include <array>

#include "data/database_manager.h"
#include "data/secure_save.h"
#include "data/trusted_clock.h"
#include "fuzz_support.h"
#include "platform/config.h"
#include "platform/data_folder.h"
#include "platform/settings.h"

namespace {

constexpr std::array<const char*, 14> kKeys = {
    "Language",     "BgmVolume",     "SfxVolume",    "Health",         "Mana",
    "CurrentMap",   "CurrentShape",  "SelectShape",  "CurrentFriend",  "SelectFriend",
    "sv_trusted_utc", "sv_wm_signed_UserData.txt", "sv_wm_signed_LocalData.txt", "StoreReview"};

struct Seen {
  std::array<std::string, kKeys.size()> texts;
  std::array<int, kKeys.size()> numbers{};
  std::array<bool, kKeys.size()> present{};
};

Seen Read(const platform::Settings& s) {
  Seen seen;
  for (size_t i = 0; i < kKeys.size(); ++i) {
    seen.texts[i] = s.GetString(kKeys[i], "<absent>");
    seen.numbers[i] = s.GetInt(kKeys[i], -12345);
    seen.present[i] = s.HasKey(kKeys[i]);
    ParseStoredInt(seen.texts[i]);
    ParseStoredFraction(seen.texts[i]);
  }
  return seen;
}

}  // namespace

// Byte 0 picks where the text lies: bits 0-1 the store, its ".tmp" or its ".bak";
// bit 2 the same text as network.json too. The rest is the file.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const std::string& dir = fuzz::Scratch("settings_file");
  static const bool ready = [&] {
    platform::DataFolder::SetCurrent(dir);
    return true;
  }();
  (void)ready;
  const std::string store = dir + "/" + platform::Settings::kFileName;
  for (const char* suffix : {"", ".tmp", ".bak"}) fuzz::Remove(store + suffix);
  fuzz::Remove(dir + "/network.json");
  const std::string_view text = fuzz::Bytes(data + 1, size - 1);
  const int where = data[0] & 3;
  fuzz::Put(store + (where == 1 ? ".tmp" : where == 2 ? ".bak" : ""), text);
  if (data[0] & 4) {
    fuzz::Put(dir + "/network.json", text);
    platform::ReadConfigValue("network.json", "ForceOffline");
  }

  auto& settings = platform::Settings::Open(dir);
  const Seen before = Read(settings);
  TrustedClock clock(TrustedClockHooks{[&settings](const std::string& key) { return settings.GetString(key); },
                                       {}, {}, {}, [] { return 0.0; }, nullptr});
  clock.GetTrustedTimeBinary();
  clock.NowClamped();

  // What the store writes it reads back the same.
  if (!settings.Save()) return 0;
  platform::Settings::Open(dir);
  const Seen after = Read(settings);
  if (before.texts != after.texts || before.numbers != after.numbers || before.present != after.present)
    fuzz::Finding("the settings store does not read back what it wrote");
  return 0;
}
