// The game binary started as a player (or a service manager) starts it.
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/temp_folder.h"

extern char** environ;

namespace {

// A started game whose stdout and stderr come back through one pipe.
struct GameRun {
  pid_t pid = -1;
  int out = -1;
  std::string output;

  explicit GameRun(std::vector<std::string> args) {
    args.insert(args.begin(), QM_GAME_BINARY);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    int fds[2];
    EXPECT_EQ(::pipe(fds), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 2);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    EXPECT_EQ(posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    out = fds[0];
  }
  ~GameRun() {
    if (out >= 0) ::close(out);
  }
  // Reads what the game writes until `text` shows up (true) or it ends (false).
  bool ReadUntil(const std::string& text) {
    char buffer[4096];
    while (output.find(text) == std::string::npos) {
      ssize_t n = ::read(out, buffer, sizeof buffer);
      if (n <= 0) return false;
      output.append(buffer, static_cast<size_t>(n));
    }
    return true;
  }
  // The exit status, or -signal when a signal ended it.
  int Wait() {
    ReadUntil(std::string(1, '\0'));  // everything, until the game closes its end
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid) return -1000;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
  }
};

TEST(GameBinary, RefusesADataFolderItCannotUse) {
  platform::TempFolder dir;
  std::ofstream(dir / "a-file") << "x";
  struct Case {
    std::vector<std::string> args;
    int exitCode;
    const char* says;
  };
  const Case cases[] = {
      {{"--headless", "--data-dir", ""}, 2, "--data-dir needs a folder"},
      {{"--headless", "--frames", "1", "--data-dir", dir / "a-file"}, 1, "cannot create data folder"},
  };
  for (const auto& c : cases) {
    GameRun run(c.args);
    EXPECT_EQ(run.Wait(), c.exitCode) << c.says;
    EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
  }
}

TEST(GameBinary, StopSignalsEndAHeadlessRunThroughItsQuit) {
  for (int signal : {SIGTERM, SIGINT}) {
    platform::TempFolder dir;
    const std::string data = dir / "data";
    GameRun run({"--headless", "--frames", "1000000", "--data-dir", data});
    // The start-up has written the saves and waits in its frame loop.
    ASSERT_TRUE(run.ReadUntil("Checking ads consent...")) << run.output;
    std::filesystem::remove(data + "/settings.json");  // the quit writes the settings store again
    ::kill(run.pid, signal);
    EXPECT_EQ(run.Wait(), 0) << strsignal(signal) << "\n" << run.output;
    EXPECT_TRUE(std::filesystem::exists(data + "/settings.json")) << strsignal(signal);
  }
}

}  // namespace
