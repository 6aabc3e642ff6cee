#pragma once
// Shared by the fuzz targets: a scratch folder per target, a quiet log, and a
// way to report what no input may cause.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "data/tables.h"
#include "engine/log.h"

namespace fuzz {

// A folder of its own for `target`, made on first use and removed at exit.
// In memory where the system offers it: the readers under test read files.
inline const std::string& Scratch(const std::string& target) {
  static const std::string root = [] {
    std::error_code ec;
    std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ec) ? "/dev/shm" : "/tmp";
    std::string pattern = (base / "qm-fuzz-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) std::abort();
    static const std::string made = pattern;
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(made, ignored);
    });
    engine::Log::SetConsoleEnabled(false);  // readers log what they refuse; millions of lines help nobody
    return pattern;
  }();
  static std::string last;
  last = root + "/" + target;
  std::error_code ec;
  std::filesystem::create_directories(last, ec);
  return last;
}

inline void Put(const std::string& path, std::string_view bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline void Remove(const std::string& path) {
  std::error_code ec;
  std::filesystem::remove_all(path, ec);
}

inline std::string_view Bytes(const uint8_t* data, size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// The fixture pack of the tests, loaded once: the sound tables beside the one under test.
inline const MasterTables& FixturePack() {
  static const MasterTables* pack = [] {
    auto* tables = new MasterTables;
    if (!LoadMasterTables(QM_FUZZ_PACK, *tables).empty()) std::abort();
    return tables;
  }();
  return *pack;
}

// Something no input may cause: the fuzzer keeps the input as a finding.
[[noreturn]] inline void Finding(const char* what) {
  std::fprintf(stderr, "finding: %s\n", what);
  std::abort();
}

}  // namespace fuzz
