// The game finds its content wherever its binary is: beside it, in an
// installed layout, or else in the source tree it was built from.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/assets.h"
#include "platform/temp_folder.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// The order is the point of this test: content beside the binary wins over the installed share
// folder, which is found through the parent of the binary's folder. An unknown binary folder,
// given as an empty string, leaves only the source tree.
TEST(ContentFolder, CandidatesGoFromTheBinaryToTheSourceTree) {
  EXPECT_EQ(engine::Assets::ContentCandidates("/opt/qm/bin"),
            (std::vector<std::string>{"/opt/qm/bin/assets", "/opt/qm/share/quillmoor/assets", QM_ASSETS_DIR}));
  EXPECT_EQ(engine::Assets::ContentCandidates(""), (std::vector<std::string>{QM_ASSETS_DIR}));
}

// Runs the game headless for a few frames; returns its exit code.
int RunGame(const std::string& binary, const std::string& dataDir) {
  // argv holds bare pointers into these strings, so args must stay unchanged until the spawn is
  // done.
  std::vector<std::string> args = {binary, "--headless", "--fast", "--frames", "5", "--data-dir", dataDir};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    std::string entry = *e;
    // Settings from the tester's own environment are left out, as they could point the game at
    // another content or data folder than the one under test.
    if (entry.rfind("QM_ASSETS_DIR=", 0) == 0 || entry.rfind("QM_DATA_DIR=", 0) == 0) continue;
    env.push_back(entry);
  }
  // The pointers are taken only once env is complete, because a growing vector moves its strings
  // and would leave earlier pointers dangling.
  std::vector<char*> envp;
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  int spawned = posix_spawn(&pid, binary.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  // The negative results lie outside the range of exit codes: -1 for a failed spawn, -2 for a
  // timeout and -3 for a game ended by a signal.
  if (spawned != 0) return -1;
  int status = 0;
  // WNOHANG makes waitpid return 0 while the game still runs, so this polls every 50 ms, and 600
  // rounds make the 30 s.
  for (int waited = 0; waitpid(pid, &status, WNOHANG) == 0; ++waited) {
    if (waited > 600) {  // 30 s
      kill(pid, SIGKILL);
      // The killed process is still waited for, so that no zombie stays behind.
      waitpid(pid, &status, 0);
      return -2;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -3;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The binary at `at`: a second name for the built one where the file system allows.
void PlaceBinary(const fs::path& at) {
  fs::create_directories(at.parent_path());
  std::error_code ec;
  // A hard link is the same file under a second path, with no target to be resolved back to the
  // build folder. It cannot cross file systems, hence the copy when it fails.
  fs::create_hard_link(QM_GAME_BINARY, at, ec);
  if (ec) fs::copy_file(QM_GAME_BINARY, at);
}

TEST(ContentFolder, TheGameRunsFromAMovedOrInstalledBinary) {
  struct Layout {
    const char* name;
    const char* binary;  // relative to the layout's folder
    const char* assets;  // where the content is put, "" for none
  };
  for (const Layout& c : {Layout{"beside the binary", "game/quillmoor", "game/assets"},
                          Layout{"installed", "bin/quillmoor", "share/quillmoor/assets"},
                          Layout{"no content with it", "elsewhere/quillmoor", ""}}) {
    platform::TempFolder dir;
    const fs::path root(dir.str());
    PlaceBinary(root / c.binary);
    std::string expected = QM_ASSETS_DIR;
    // The layout without content skips this, so the source tree stays the expected folder.
    if (*c.assets) {
      fs::create_directories((root / c.assets).parent_path());
      fs::create_directory_symlink(QM_ASSETS_DIR, root / c.assets);
      expected = (root / c.assets).string();
    }
    const std::string data = dir / "data";
    // A failed run stops the test here, since its log would say nothing useful about the folder.
    ASSERT_EQ(RunGame((root / c.binary).string(), data), 0) << c.name;
    const std::string log = ReadFile(data + "/quillmoor.log");
    // The closing newline makes the whole path match, not just the beginning of a longer one.
    EXPECT_NE(log.find("Content folder: " + expected + "\n"), std::string::npos) << c.name << "\n" << log;
    EXPECT_EQ(log.find("Master table"), std::string::npos) << c.name << ": the tables were not found\n" << log;
    EXPECT_NE(log.find("Save signing key read from " + expected), std::string::npos) << c.name;
  }
}

}  // namespace
