// The signed main and device saves: the file checks, the fallbacks, the
// legacy path, and the record reader behind them.
#include "data/record_json.h"
#include "data/save_records.h"
#include "data/secure_save.h"
#include "fuzz_support.h"
#include "platform/data_folder.h"
#include "platform/settings.h"

namespace {

template <class T>
void ReadAs(const std::string& main) {
  std::optional<std::string> payload;
  bool migrated = false;
  if (SecureSave::Read(main, payload, migrated) != SecureSave::LoadResult::Loaded) return;
  if (!payload) fuzz::Finding("a save loaded without a payload");
  T record;
  if (!FromJson(*payload, record)) return;
  // What the game writes back must read as the same record.
  const std::string written = ToJson(record);
  T again;
  if (!FromJson(written, again) || ToJson(again) != written) fuzz::Finding("a save record does not survive its own round trip");
}

}  // namespace

// Byte 0: bit 0 device save (else main save), bit 1 sign the rest (so the
// record reader sees it), bit 2 this device has signed the file before, bits
// 3-4 which file holds it (the main file, ".tmp", ".bak", or all three).
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const std::string& dir = fuzz::Scratch("signed_saves");
  static const bool ready = [&] {
    platform::DataFolder::SetCurrent(dir);
    platform::Settings::Open(dir);
    SecureSave::SetRetryWait([](int) {});
    return true;
  }();
  (void)ready;
  const uint8_t mode = data[0];
  const std::string body(fuzz::Bytes(data + 1, size - 1));
  const std::string main = dir + ((mode & 1) ? "/LocalData.txt" : "/UserData.txt");
  for (const char* suffix : {"", ".tmp", ".bak", ".invalid", ".tmp.invalid", ".bak.invalid"}) fuzz::Remove(main + suffix);
  const std::string text = (mode & 2) ? body + "\n" + SecureSave::Sign(body) : body;
  const int where = (mode >> 3) & 3;
  for (int i = 0; i < 3; ++i)
    if (where == 3 || where == i) fuzz::Put(main + (i == 0 ? "" : i == 1 ? ".tmp" : ".bak"), text);
  platform::Settings::Instance().SetInt(SecureSave::WatermarkKey(main), (mode & 4) ? 1 : 0);
  if (mode & 1)
    ReadAs<LocalData>(main);
  else
    ReadAs<UserData>(main);
  return 0;
}
