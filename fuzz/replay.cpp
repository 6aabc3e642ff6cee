// Runs every fuzz target over its committed inputs (the seeds and the inputs
// that once made a reader fail), so a build without the fuzzer still checks
// that none of them ends the process.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#define QM_FUZZ_TARGETS(X) \
  X(signed_saves) X(master_table) X(http_date) X(service_files) X(string_tables) X(settings_file) X(background_files) X(input_script)

#define QM_DECLARE_TARGET(name) extern "C" int QmFuzz_##name(const uint8_t* data, size_t size);
QM_FUZZ_TARGETS(QM_DECLARE_TARGET)
#undef QM_DECLARE_TARGET

namespace {

void Replay(const std::string& target, int (*run)(const uint8_t*, size_t)) {
  const std::filesystem::path folder = std::filesystem::path(QM_FUZZ_CORPUS) / target;
  ASSERT_TRUE(std::filesystem::is_directory(folder)) << folder;
  std::vector<std::filesystem::path> inputs;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    if (entry.is_regular_file()) inputs.push_back(entry.path());
  std::sort(inputs.begin(), inputs.end());
  ASSERT_FALSE(inputs.empty()) << folder;
  for (const auto& path : inputs) {
    SCOPED_TRACE(path.filename().string());
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(run(bytes.data(), bytes.size()), 0);
  }
}

#define QM_REPLAY_TARGET(name) \
  TEST(FuzzCorpus, name) { Replay(#name, &QmFuzz_##name); }
QM_FUZZ_TARGETS(QM_REPLAY_TARGET)
#undef QM_REPLAY_TARGET

}  // namespace
