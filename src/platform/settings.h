#pragma once
#include <nlohmann/json.hpp>

#include <string>

#include "platform/files.h"

namespace platform {

// The stored key-value settings: strings and integers by key, kept in
// "settings.json" of a folder. A key holds one kind; asking for the other kind
// reads as absent. Changes stay in memory until Save().
class Settings {
 public:
  static constexpr const char* kFileName = "settings.json";

  // The process-wide store. Until Open() it keeps values in memory only.
  static Settings& Instance();
  // Points the process-wide store at `dir` and loads what is stored there.
  static Settings& Open(const std::string& dir);

  std::string GetString(const std::string& key, const std::string& fallback = "") const;
  int GetInt(const std::string& key, int fallback = 0) const;
  void SetString(const std::string& key, const std::string& value);
  void SetInt(const std::string& key, int value);
  bool HasKey(const std::string& key) const;
  void DeleteKey(const std::string& key);
  void DeleteAll();

  // Writes the store with ReplaceFile (an earlier file is kept as ".bak").
  IoResult Save();

  const std::string& filePath() const { return path_; }

 private:
  void Load();

  nlohmann::json values_ = nlohmann::json::object();
  std::string path_;
};

}  // namespace platform
