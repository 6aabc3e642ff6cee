// A game process that does nothing but change its saves, for the kill test.
//
//   save_churn DIR PACK FIRST [--pause-at N | --pause-in reset|flush K N]
//   save_churn DIR PACK --seed SAVE.json
//
// It starts the data manager on the data folder DIR with the tables in PACK
// (building the first-run saves when DIR holds none), reports what it loaded,
// then runs steps FIRST, FIRST+1, ... until it is killed. Step v stores v in
// the main save (Gold), the device save (CloudId) and the settings
// ("ChurnStep"); every eighth step is queued and written by the 3 s flush, and
// every fifth goes through a pause. Lines on stdout:
//   ready MAIN DEVICE SETTINGS INTEGRITY_ERROR SETTINGS_DAMAGED
//   phase reset|flush        a first-run reset or a flush begins
//   step V                   step V is complete in all three files
//   pause OP FILE            stopped before that file step; waits to be killed
// --pause-at N stops before the N-th changing file step in DIR (0-based);
// --pause-in stops before the N-th one after the K-th time the named phase
// begins (both 0-based).
// --seed writes SAVE.json (a main-save payload) signed into DIR and exits.
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "data/database_manager.h"
#include "data/secure_save.h"
#include "engine/log.h"
#include "platform/data_folder.h"
#include "platform/files.h"
#include "platform/settings.h"
#include "support/harness.h"

namespace {

void Say(const std::string& line) {
  std::string text = line + "\n";
  // One write per line, so a line is either whole in the pipe or absent.
  if (::write(STDOUT_FILENO, text.data(), text.size()) < 0) std::_Exit(4);
}

// Counts the changing steps on files in the data folder and stops before the chosen one.
class PausingFiles : public platform::Files {
 public:
  PausingFiles(std::string dir, long target) : dir_(std::move(dir) + "/"), target_(target) {}

  void PauseAfter(long more) { target_ = count_ + more; }

  std::optional<std::string> ReadAllText(const std::string& path, std::string* error) override {
    return disk_.ReadAllText(path, error);
  }
  platform::IoResult Write(const std::string& path, std::string_view bytes) override {
    Step("Write", path);
    return disk_.Write(path, bytes);
  }
  platform::IoResult Overwrite(const std::string& path, std::string_view bytes) override {
    Step("Overwrite", path);
    return disk_.Overwrite(path, bytes);
  }
  platform::IoResult Flush(const std::string& path) override {
    Step("Flush", path);
    return disk_.Flush(path);
  }
  platform::IoResult MakeDurable() override {
    Step("Durable", dir_);
    return disk_.MakeDurable();
  }
  bool Exists(const std::string& path) override { return disk_.Exists(path); }
  platform::IoResult Copy(const std::string& from, const std::string& to) override {
    Step("Copy", to);
    return disk_.Copy(from, to);
  }
  platform::IoResult Move(const std::string& from, const std::string& to) override {
    Step("Move", to);
    return disk_.Move(from, to);
  }
  platform::IoResult Exchange(const std::string& a, const std::string& b) override {
    Step("Exchange", b);
    return disk_.Exchange(a, b);
  }
  platform::IoResult Delete(const std::string& path) override {
    Step("Delete", path);
    return disk_.Delete(path);
  }
  platform::IoResult Replace(const std::string& source, const std::string& target,
                             const std::string& backup) override {
    Step("Replace", target);
    return disk_.Replace(source, target, backup);
  }

 private:
  void Step(const char* op, const std::string& path) {
    if (path.compare(0, dir_.size(), dir_) != 0) return;  // the services' own folder
    if (count_++ != target_) return;
    Say(std::string("pause ") + op + " " + std::filesystem::path(path).filename().string());
    for (;;) ::pause();
  }

  platform::DiskFiles disk_;
  std::string dir_;
  long target_;
  long count_ = 0;
};

bool AnySave(const std::string& dir) {
  for (const char* name : {"UserData.txt", "LocalData.txt"})
    for (const char* suffix : {"", ".tmp", ".bak"})
      if (std::filesystem::exists(dir + "/" + name + suffix)) return true;
  return false;
}

int Seed(const std::string& dir, const std::string& payloadFile) {
  engine::Log::SetConsoleEnabled(false);
  auto payload = platform::DiskFiles().ReadAllText(payloadFile);
  if (!payload) return 2;
  platform::Settings::Open(dir);
  return SecureSave::Write(dir + "/UserData.txt", *payload) ? 0 : 3;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: save_churn DIR PACK FIRST [--pause-at N | --pause-in PHASE K N]\n");
    return 2;
  }
  const std::string dir = argv[1];
  if (std::string(argv[3]) == "--seed" && argc == 5) return Seed(dir, argv[4]);
  const long first = std::atol(argv[3]);
  long pauseAt = -1;
  std::string pausePhase;
  long pauseTurn = -1, pauseIn = -1;
  if (argc == 6 && std::string(argv[4]) == "--pause-at") pauseAt = std::atol(argv[5]);
  if (argc == 8 && std::string(argv[4]) == "--pause-in") {
    pausePhase = argv[5];
    pauseTurn = std::atol(argv[6]);
    pauseIn = std::atol(argv[7]);
  }

  testing_support::TestWorld tw;
  auto files = std::make_shared<PausingFiles>(dir, pauseAt);
  platform::ScopedFiles use(files);
  auto phase = [&](const std::string& name) {
    Say("phase " + name);
    if (name == pausePhase && pauseTurn-- == 0) files->PauseAfter(pauseIn);
  };

  platform::DataFolder::SetCurrent(dir);
  platform::Settings::Open(dir);
  DatabaseManager::tablesFolder = argv[2];
  const bool fresh = !AnySave(dir);
  if (fresh) phase("reset");
  auto* db = tw.world().CreateGameObject("DatabaseManager")->AddComponent<DatabaseManager>();
  tw.Step();  // the manager's first run: the device save
  db->LoadUserData();
  auto& store = platform::Settings::Instance();
  const bool settingsDamaged = tw.LoggedContaining("Settings file") || tw.LoggedContaining("Settings read from");
  const std::string device = db->localData.CloudId;
  Say("ready " + std::to_string(db->userData.Gold) + " " + (device.empty() ? "0" : device) + " " +
      std::to_string(store.GetInt("ChurnStep", 0)) + " " + (db->dataIntegrityError ? "1" : "0") + " " +
      (settingsDamaged ? "1" : "0"));
  if (db->dataIntegrityError) return 1;

  for (long v = first;; ++v) {
    db->userData.Gold = static_cast<int>(v);
    if (v % 8 == 0) {
      if (!db->CommitUserData(SaveMode::Queued)) return 3;
      phase("flush");
      tw.StepSeconds(DatabaseManager::SaveFlushInterval);
      for (int frame = 0; db->userDataDirty && frame < 60; ++frame) tw.Step();
      if (db->userDataDirty) return 3;
    } else if (!db->CommitUserData(SaveMode::Now)) {
      return 3;
    }
    db->localData.CloudId = std::to_string(v);
    if (!db->SaveLocalData()) return 3;
    store.SetInt("ChurnStep", static_cast<int>(v));
    if (!store.Save()) return 3;
    if (v % 5 == 0) {
      tw.world().SendApplicationPause(true);
      tw.world().SendApplicationPause(false);
    }
    Say("step " + std::to_string(v));
  }
}
