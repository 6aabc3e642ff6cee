#pragma once
#include <array>
#include <functional>
#include <optional>
#include <string>

#include "data/enums.h"
#include "platform/files.h"

QM_ENUM(SecureSaveLoadResult, Loaded, NotFound, Invalid);

// Signed save files: the JSON payload, one line feed, and 64 lower-case hex
// characters of HMAC-SHA256 over the payload. Each main path P has companions
// P.tmp (write in progress), P.bak (an earlier good file), P.next (the spare
// that writes go through, never read) and P.invalid (a copy kept of a file
// that failed its check). platform::ReplaceFile tells how they are written.
class SecureSave {
 public:
  using LoadResult = SecureSaveLoadResult;

  static constexpr const char* SignedWatermarkKeyPrefix = "sv_wm_signed";

  static std::string Sign(const std::string& payload);
  // The stored-settings key of the integer that is 1 once this device has
  // written `mainPath` signed: "sv_wm_signed_" + the file name.
  static std::string WatermarkKey(const std::string& mainPath);
  // The whole text, or nothing after three failed attempts 50 ms apart.
  static std::optional<std::string> TryReadAllText(const std::string& path);
  // Writes the signed file with platform::ReplaceFile. A failure to write the
  // bytes or to put them in place is returned.
  [[nodiscard]] static platform::IoResult Write(const std::string& mainPath, const std::string& payload);
  // When a companion (".tmp" or ".bak") is accepted because the main file
  // failed, the main file is moved to P.invalid, so the next write keeps the
  // good companion.
  static LoadResult Read(const std::string& mainPath, std::optional<std::string>& payload, bool& migrated);

  // The 32-byte signing key: "SaveSigningKey" (64 hex characters) of the
  // shipped assets/config/save_signing.json, nothing else. Read once and kept.
  // Throws std::runtime_error when no valid key is configured.
  static std::array<unsigned char, 32> BuildKey();
  // Why there is no usable key, or nothing when there is one. Without a key no
  // save can be checked or written: a configuration fault, not a damaged save.
  static std::optional<std::string> KeyProblem();
  // Forgets the kept key so the next use reads the setting again.
  static void ReloadKey();

  // How TryReadAllText waits between attempts (tests record the waits instead).
  static void SetRetryWait(std::function<void(int milliseconds)> wait);
};
