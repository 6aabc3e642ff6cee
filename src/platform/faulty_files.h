#pragma once
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "platform/files.h"

namespace platform {

// A file layer for tests: passes calls to another one (the disk by default),
// records every changing step, and fails the steps it is told to.
//  - Error: the step reports an error and does nothing; later steps run.
//  - Crash: the step is cut short (a write leaves only the first half of its
//    bytes, an overwrite half of the new ones over the old) and every changing
//    step after it fails too, as after a power cut.
class FaultyFiles : public Files {
 public:
  // Store stands for any step that writes a file's bytes (Write or Overwrite)
  // of the file or of the companions ReplaceFile writes through (.tmp, .next),
  // so a test can fail "the next write of the save" whichever way it goes.
  enum class Op { Read, Write, Overwrite, Flush, Copy, Move, Exchange, Delete, Replace, Durable, Store };
  enum class Mode { Error, Crash };

  explicit FaultyFiles(std::shared_ptr<Files> inner = std::make_shared<DiskFiles>());

  // Fails the changing step number `step` (0-based, counted from now).
  void FailStep(int step, Mode mode);
  // Fails calls of `op` whose path ends with `pathSuffix`, `times` times (-1: every time).
  void FailOp(Op op, std::string pathSuffix, int times = -1, Mode mode = Mode::Error);
  void Clear();

  // The changing steps seen so far, as "Write UserData.txt.tmp" (file names
  // only; a durability barrier is "Durable").
  const std::vector<std::string>& steps() const { return steps_; }
  // Hands over the steps seen so far and forgets them, so a long run counts as
  // it goes instead of keeping every step; a FailStep set up before keeps its place.
  std::vector<std::string> TakeSteps();
  // Whether a recorded step wrote a new version of the file named `name` (a
  // first write goes through ".tmp", later ones through ".next").
  static bool WritesVersionOf(const std::string& step, const std::string& name);
  // TakeSteps, counting the new versions written of the files named.
  int TakeVersionsWritten(std::initializer_list<const char*> names);
  int reads() const { return reads_; }
  bool crashed() const { return crashed_; }

  std::optional<std::string> ReadAllText(const std::string& path, std::string* error = nullptr) override;
  IoResult Write(const std::string& path, std::string_view bytes) override;
  IoResult Overwrite(const std::string& path, std::string_view bytes) override;
  IoResult Flush(const std::string& path) override;
  IoResult MakeDurable() override;
  bool Exists(const std::string& path) override;
  IoResult Copy(const std::string& from, const std::string& to) override;
  IoResult Move(const std::string& from, const std::string& to) override;
  IoResult Exchange(const std::string& a, const std::string& b) override;
  IoResult Delete(const std::string& path) override;
  IoResult Replace(const std::string& source, const std::string& target, const std::string& backup) override;

 private:
  struct Rule {
    Op op;
    std::string suffix;
    int times;
    Mode mode;
  };
  // Decides the fate of a changing step: nothing (run it), Error or Crash.
  enum class Fate { Run, Error, Crash };
  Fate Begin(Op op, const std::string& path, const std::string& label);

  std::shared_ptr<Files> inner_;
  std::vector<Rule> rules_;
  std::vector<std::string> steps_;
  int failStep_ = -1;
  Mode failStepMode_ = Mode::Error;
  int stepBase_ = 0;
  int reads_ = 0;
  bool crashed_ = false;
};

}  // namespace platform
