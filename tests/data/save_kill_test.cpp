// Kills a process that keeps changing its saves (tests/programs/save_churn.cpp)
// at random moments and starts it again on the same folder: every start must
// load both saves and the settings, each holding the value of its last
// completed step or of the step that was running.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "platform/temp_folder.h"

extern char** environ;

namespace {

const std::string kPack = std::string(QM_TEST_FIXTURES) + "/data/pack";
const std::string kFixtureSave = std::string(QM_TEST_FIXTURES) + "/data/saves/UserData.json";
constexpr int kShards = 8;
constexpr int kKillsPerShard = 26;  // 208 in all
using Clock = std::chrono::steady_clock;

// One run of the churn program with its stdout on a pipe.
class Churn {
 public:
  explicit Churn(const std::vector<std::string>& args) {
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    std::vector<char*> argv;
    std::vector<std::string> all = args;
    all.insert(all.begin(), QM_SAVE_CHURN);
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    if (posix_spawn(&pid_, QM_SAVE_CHURN, &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    fd_ = pipeFds[0];
  }
  ~Churn() {
    Kill();
    if (fd_ >= 0) ::close(fd_);
  }
  bool started() const { return pid_ > 0; }

  // The next whole line, or nothing at the deadline or the end of the output.
  std::optional<std::string> Line(Clock::time_point deadline) {
    for (;;) {
      if (auto nl = buffer_.find('\n'); nl != std::string::npos) {
        std::string line = buffer_.substr(0, nl);
        buffer_.erase(0, nl + 1);
        return line;
      }
      if (ended_) return std::nullopt;
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
      if (left <= 0) return std::nullopt;
      pollfd p{fd_, POLLIN, 0};
      if (::poll(&p, 1, static_cast<int>(left)) <= 0) continue;
      char chunk[4096];
      ssize_t n = ::read(fd_, chunk, sizeof chunk);
      if (n <= 0) ended_ = true;
      else buffer_.append(chunk, static_cast<size_t>(n));
    }
  }

  // Ends the process at once; returns how it ended (-1 killed by us).
  int Kill() {
    if (pid_ <= 0) return status_;
    ::kill(pid_, SIGKILL);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
    status_ = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL ? -1 : WEXITSTATUS(status);
    return status_;
  }

  // The lines that were complete when the process died.
  std::vector<std::string> Rest() {
    std::vector<std::string> out;
    while (auto line = Line(Clock::now() + std::chrono::seconds(5))) out.push_back(*line);
    return out;
  }

 private:
  pid_t pid_ = -1;
  int fd_ = -1;
  std::string buffer_;
  bool ended_ = false;
  int status_ = -1;
};

enum class Moment { Timed, AnyFileStep, FirstRunReset, Flush };

// What the saves must hold: per file the value of the last completed step, or
// the value of the step a kill interrupted.
struct Expectation {
  std::array<long, 3> done{};  // main save, device save, settings
  std::optional<long> interrupted;
  std::optional<long> running;  // the step the current run is on, once it is loaded

  // False when a file holds something else; `folder` tells what is on disk.
  bool Check(const std::array<long, 3>& loaded, const std::string& where,
             const std::function<std::string()>& folder) const {
    static const char* kFiles[] = {"main save", "device save", "settings"};
    bool ok = true;
    for (int f = 0; f < 3; ++f) {
      const bool fine = loaded[f] == done[f] || (interrupted && loaded[f] == *interrupted);
      EXPECT_TRUE(fine) << where << ": " << kFiles[f] << " holds " << loaded[f] << ", expected " << done[f]
                        << (interrupted ? " or " + std::to_string(*interrupted) : std::string()) << "\n"
                        << (fine ? std::string() : folder());
      ok = ok && fine;
    }
    return ok;
  }
};

class SaveKill : public ::testing::TestWithParam<int> {
 protected:
  // The files of the data folder with their sizes and first bytes.
  std::string Folder() const {
    std::vector<std::string> lines;
    std::error_code ec;
    for (auto& e : std::filesystem::directory_iterator(dir.str(), ec)) {
      std::ifstream in(e.path(), std::ios::binary);
      std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      lines.push_back(e.path().filename().string() + " (" + std::to_string(text.size()) + " bytes) " + text.substr(0, 40) +
                      (text.size() > 40 ? " ... " + text.substr(text.size() - 20) : ""));
    }
    std::sort(lines.begin(), lines.end());
    std::string out;
    for (auto& l : lines) out += "  " + l + "\n";
    return out;
  }

  void Wipe() {
    for (auto& e : std::filesystem::directory_iterator(dir.str())) std::filesystem::remove_all(e.path());
    expect = {};
  }

  // Feeds one line of a run into the expectation.
  void Take(const std::string& line, const std::string& where) {
    std::istringstream in(line);
    std::string kind;
    in >> kind;
    if (kind == "ready") {
      std::array<long, 3> loaded{};
      int integrityError = 1, settingsDamaged = 1;
      in >> loaded[0] >> loaded[1] >> loaded[2] >> integrityError >> settingsDamaged;
      EXPECT_EQ(integrityError, 0) << where << ": a save was refused as damaged";
      EXPECT_EQ(settingsDamaged, 0) << where << ": the settings were not readable";
      expect.Check(loaded, where, [this] { return Folder(); });
      expect.done = loaded;
      expect.interrupted.reset();
      expect.running = from;
      loaded_ = true;
    } else if (kind == "step") {
      long v = 0;
      in >> v;
      EXPECT_EQ(expect.running, v) << where;
      expect.done = {v, v, v};
      expect.running = v + 1;
    } else if (kind == "phase") {
      in >> phase_;
    } else if (kind == "pause") {
      paused_ = true;
      if (phase_ == "reset" && !loaded_) ++killedInReset;
      if (phase_ == "flush") ++killedInFlush;
    }
    if (kind == "step") phase_.clear();
  }

  platform::TempFolder dir;
  Expectation expect;
  long from = 0;
  int killedInReset = 0, killedInFlush = 0;
  bool loaded_ = false, paused_ = false;
  std::string phase_;
};

TEST_P(SaveKill, EveryRestartLoadsTheLastCompletedStep) {
  std::mt19937 random(static_cast<unsigned>(GetParam()) * 7919u + 17u);
  {
    Churn seed({dir.str(), kPack, "--seed", kFixtureSave});
    ASSERT_TRUE(seed.started());
    seed.Rest();
    ASSERT_EQ(seed.Kill(), 0) << "the fixture save was not written";
  }
  expect.done = {48210, 0, 0};  // the fixture's gold; no device save or step yet

  for (int run = 0; run <= kKillsPerShard; ++run) {
    const bool last = run == kKillsPerShard;  // only loads what the last kill left
    const auto moment = static_cast<Moment>(run % 4);
    if (!last && moment == Moment::FirstRunReset) Wipe();
    from = (run + 1) * 1'000'000L;  // values never repeat, so a stale file shows
    std::vector<std::string> args = {dir.str(), kPack, std::to_string(from)};
    if (last) {
      // Runs until it has loaded.
    } else if (moment == Moment::AnyFileStep) {
      args.insert(args.end(), {"--pause-at", std::to_string(random() % 400)});
    } else if (moment == Moment::FirstRunReset) {
      args.insert(args.end(), {"--pause-in", "reset", "0", std::to_string(random() % 6)});
    } else if (moment == Moment::Flush) {
      // A flush writes the main save and the settings, then makes them durable: five file steps.
      args.insert(args.end(), {"--pause-in", "flush", std::to_string(random() % 4), std::to_string(random() % 5)});
    }
    const std::string where = "shard " + std::to_string(GetParam()) + " run " + std::to_string(run);
    loaded_ = paused_ = false;
    phase_.clear();

    Churn churn(args);
    ASSERT_TRUE(churn.started()) << where;
    const auto deadline = moment == Moment::Timed && !last
                              ? Clock::now() + std::chrono::microseconds(random() % 80000)
                              : Clock::now() + std::chrono::seconds(20);
    while (!paused_ && !(last && loaded_))
      if (auto line = churn.Line(deadline)) Take(*line, where);
      else break;
    EXPECT_EQ(churn.Kill(), -1) << where << ": the churn program ended by itself";
    for (const auto& line : churn.Rest()) Take(line, where);
    if (moment != Moment::Timed || last) EXPECT_TRUE(paused_ || loaded_) << where << ": never reached its stop";
    if (last) EXPECT_TRUE(loaded_) << where << ": the final start did not load";
    // A run killed before it loaded changed nothing: the last interruption still counts.
    if (loaded_) expect.interrupted = expect.running;
    expect.running.reset();
    if (HasFailure()) break;
  }
  EXPECT_GT(killedInReset, 0);
  EXPECT_GT(killedInFlush, 0);
}

INSTANTIATE_TEST_SUITE_P(Shards, SaveKill, ::testing::Range(0, kShards));

}  // namespace
