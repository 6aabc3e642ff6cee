#pragma once
#include <filesystem>
#include <random>
#include <string>

namespace platform {

// A fresh folder under the system's temporary folder, removed with its
// contents when the object goes (tests and benchmarks).
class TempFolder {
 public:
  TempFolder() {
    std::random_device seed;
    auto base = std::filesystem::temp_directory_path();
    do {
      path_ = base / ("qm-" + std::to_string(seed()) + std::to_string(seed()));
    } while (!std::filesystem::create_directory(path_));
  }
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  std::string str() const { return path_.string(); }
  std::string operator/(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

}  // namespace platform
