#include "data/secure_save.h"

#include <chrono>
#include <filesystem>
#include <mutex>
#include <stdexcept>
#include <thread>

#include <openssl/crypto.h>

#include "engine/log.h"
#include "platform/config.h"
#include "platform/hmac.h"
#include "platform/settings.h"

namespace {

struct KeyState {
  std::mutex mutex;
  std::optional<std::array<unsigned char, 32>> key;
};

KeyState& Key() {
  static KeyState state;
  return state;
}

std::function<void(int)>& RetryWait() {
  static std::function<void(int)> wait = [](int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); };
  return wait;
}

bool IsTrimmedSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

std::string Trim(std::string_view text) {
  size_t b = 0, e = text.size();
  while (b < e && IsTrimmedSpace(text[b])) ++b;
  while (e > b && IsTrimmedSpace(text[e - 1])) --e;
  return std::string(text.substr(b, e - b));
}

// A whole signed file: its payload's signature follows the last line feed.
bool CarriesItsSignature(const std::string& text) {
  const auto split = text.rfind('\n');
  if (split == std::string::npos) return false;
  const std::string signature = Trim(std::string_view(text).substr(split + 1));
  try {
    const std::string expected = SecureSave::Sign(text.substr(0, split));
    return signature.size() == expected.size() &&
           CRYPTO_memcmp(signature.data(), expected.data(), expected.size()) == 0;
  } catch (const std::exception&) {
    return false;
  }
}

// After a fallback read the main file that failed its check must not become
// the next write's ".bak" (the replace keeps the old main file there, and the
// good copy just read would be lost): it goes aside as ".invalid" first, so the
// next write takes the "no main file" step and the good copy stays.
void SetAsideFailedMain(const std::string& mainPath) {
  auto& files = platform::Files::Current();
  if (!files.Exists(mainPath)) return;
  if (auto moved = files.Move(mainPath, mainPath + ".invalid"); !moved)
    engine::Log::Warning("Damaged save not set aside: {}", moved.error);
}

}  // namespace

std::array<unsigned char, 32> SecureSave::BuildKey() {
  auto& state = Key();
  std::lock_guard lock(state.mutex);
  if (state.key) return *state.key;
  // The shipped configuration only: a key from the data folder or the
  // environment would re-key the game (every save reads as altered) and let
  // anyone who can write the folder sign edited saves.
  auto setting = platform::ReadBuildConfigValue("save_signing.json", "SaveSigningKey");
  if (!setting) throw std::runtime_error("save signing key is not configured");
  auto bytes = platform::FromHex(setting->value);
  if (!bytes || bytes->size() != 32)
    throw std::runtime_error("save signing key from " + setting->origin + " is not 64 hex characters");
  std::array<unsigned char, 32> key{};
  std::copy(bytes->begin(), bytes->end(), key.begin());
  engine::Log::Info("Save signing key read from {}", setting->origin);
  state.key = key;
  return key;
}

std::optional<std::string> SecureSave::KeyProblem() {
  try {
    BuildKey();
    return std::nullopt;
  } catch (const std::exception& e) {
    return std::string(e.what());
  }
}

void SecureSave::ReloadKey() {
  auto& state = Key();
  std::lock_guard lock(state.mutex);
  state.key.reset();
}

void SecureSave::SetRetryWait(std::function<void(int)> wait) {
  RetryWait() = wait ? std::move(wait) : [](int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); };
}

std::string SecureSave::Sign(const std::string& payload) {
  auto key = BuildKey();
  return platform::HmacSha256Hex(key, payload);
}

std::string SecureSave::WatermarkKey(const std::string& mainPath) {
  return std::string(SignedWatermarkKeyPrefix) + "_" + std::filesystem::path(mainPath).filename().string();
}

std::optional<std::string> SecureSave::TryReadAllText(const std::string& path) {
  constexpr int kAttempts = 3;
  for (int attempt = 1; attempt <= kAttempts; ++attempt) {
    std::string error;
    if (auto text = platform::Files::Current().ReadAllText(path, &error)) return text;
    engine::Log::Warning("Save read attempt {} of {} failed: {}", attempt, kAttempts, error);
    if (attempt < kAttempts) RetryWait()(50);
  }
  return std::nullopt;
}

platform::IoResult SecureSave::Write(const std::string& mainPath, const std::string& payload) {
  std::string signature;
  try {
    signature = Sign(payload);
  } catch (const std::exception& e) {
    return platform::IoResult::Fail(e.what());
  }
  // Built in a buffer kept for the thread: the main save is written many times a frame.
  thread_local std::string text;
  text.assign(payload).append(1, '\n').append(signature);
  // Atomic for every later read; pushed to the disk at the game's flush points.
  // Read takes a P.tmp left alone by a first write cut short, so a good one is
  // moved in before this write could write over it.
  if (auto r = platform::ReplaceFile(mainPath, text, CarriesItsSignature); !r) return r;

  auto& settings = platform::Settings::Instance();
  const std::string key = WatermarkKey(mainPath);
  if (settings.GetInt(key, 0) == 0) {
    settings.SetInt(key, 1);
    if (auto saved = settings.Save(); !saved) engine::Log::Warning("Settings not written after save: {}", saved.error);
  }
  return platform::IoResult::Ok();
}

SecureSave::LoadResult SecureSave::Read(const std::string& mainPath, std::optional<std::string>& payload,
                                        bool& migrated) {
  payload.reset();
  migrated = false;
  const int watermark = platform::Settings::Instance().GetInt(WatermarkKey(mainPath), 0);
  auto& files = platform::Files::Current();
  bool anyExisted = false;

  const std::string tmpPath = mainPath + ".tmp";
  for (const std::string& candidate : {mainPath, tmpPath, mainPath + ".bak"}) {
    if (!files.Exists(candidate)) continue;
    // A ".tmp" is a write in progress: one cut short (the very first write of a
    // device included) is not a damaged save, so it alone never makes the
    // result Invalid, and it is never taken for an unsigned file.
    const bool inProgress = candidate == tmpPath;
    if (!inProgress) anyExisted = true;
    auto text = TryReadAllText(candidate);
    if (!text) continue;

    const auto split = text->rfind('\n');
    if (split == std::string::npos) {
      // Only a device that has never written this file signed takes an unsigned one.
      if (watermark != 0 || inProgress) {
        engine::Log::Warning("Unsigned save rejected: {}", candidate);
        continue;
      }
      payload = std::move(*text);
      migrated = true;
      return LoadResult::Loaded;
    }
    std::string body = text->substr(0, split);
    const std::string signature = Trim(std::string_view(*text).substr(split + 1));
    std::string expected;
    try {
      expected = Sign(body);
    } catch (const std::exception& e) {
      engine::Log::Error("Cannot check save {}: {}", candidate, e.what());
      continue;
    }
    if (signature.size() == expected.size() &&
        CRYPTO_memcmp(signature.data(), expected.data(), expected.size()) == 0) {
      if (candidate != mainPath) {
        engine::Log::Warning("Save restored from {}", candidate);
        SetAsideFailedMain(mainPath);
      }
      payload = std::move(body);
      return LoadResult::Loaded;
    }
    engine::Log::Warning("Save signature mismatch: {}", candidate);
  }
  return anyExisted ? LoadResult::Invalid : LoadResult::NotFound;
}
