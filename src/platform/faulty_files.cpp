/*
 * Wraps another Files and makes chosen operations fail or crash, while recording in order every
 * forwarded operation except reads and existence checks. The forwarding methods, Exists aside,
 * first ask Begin, which records the step and decides its fate: run the inner call, report an
 * error without it, or crash. After a crash every later change fails until Clear, while reads can
 * still show what was left behind. Failures come from one armed step number or from rules matched
 * by operation and path suffix.
 */
#include "platform/faulty_files.h"

#include <algorithm>
#include <filesystem>
#include <utility>

namespace platform {
namespace {

std::string NameOf(const std::string& path) { return std::filesystem::path(path).filename().string(); }

bool EndsWith(const std::string& text, const std::string& suffix) {
  // The size test must come first: for a text shorter than the suffix the subtraction would wrap
  // around.
  return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

const char* OpName(FaultyFiles::Op op) {
  switch (op) {
    case FaultyFiles::Op::Read: return "Read";
    case FaultyFiles::Op::Write: return "Write";
    case FaultyFiles::Op::Overwrite: return "Overwrite";
    case FaultyFiles::Op::Flush: return "Flush";
    case FaultyFiles::Op::Copy: return "Copy";
    case FaultyFiles::Op::Move: return "Move";
    case FaultyFiles::Op::Exchange: return "Exchange";
    case FaultyFiles::Op::Delete: return "Delete";
    case FaultyFiles::Op::Replace: return "Replace";
    case FaultyFiles::Op::Durable: return "Durable";
    case FaultyFiles::Op::Store: return "Store";
  }
  return "?";
}

}  // namespace

FaultyFiles::FaultyFiles(std::shared_ptr<Files> inner) : inner_(std::move(inner)) {}

// Counts from the steps recorded so far: step 0 is the next operation that is not a read. Arming
// again replaces the earlier choice.
void FaultyFiles::FailStep(int step, Mode mode) {
  stepBase_ = static_cast<int>(steps_.size());
  failStep_ = step;
  failStepMode_ = mode;
}

// A positive count is used up hit by hit, 0 makes the rule idle, and a negative count never runs
// out.
void FaultyFiles::FailOp(Op op, std::string pathSuffix, int times, Mode mode) {
  rules_.push_back({op, std::move(pathSuffix), times, mode});
}

// Recorded steps and the read count stay.
void FaultyFiles::Clear() {
  rules_.clear();
  failStep_ = -1;
  crashed_ = false;
}

std::vector<std::string> FaultyFiles::TakeSteps() {
  // Emptying the list restarts its indices at 0, so the base moves down by the same amount and an
  // armed step keeps its place. With base 5 and 7 steps taken, the base becomes -2, and the next
  // step counts as 0 + 2 = 2, just as 7 - 5 would have.
  stepBase_ -= static_cast<int>(steps_.size());
  return std::exchange(steps_, {});
}

// Compares whole step strings, so it depends on the form Begin records: operation name, a space,
// file name without its folder.
bool FaultyFiles::WritesVersionOf(const std::string& step, const std::string& name) {
  return step == "Write " + name + ".tmp" || step == "Overwrite " + name + ".next";
}

// Uses up all recorded steps, those of other files too; a step counts once even if a name is
// listed twice.
int FaultyFiles::TakeVersionsWritten(std::initializer_list<const char*> names) {
  int n = 0;
  for (const auto& step : TakeSteps())
    n += std::any_of(names.begin(), names.end(), [&step](const char* name) { return WritesVersionOf(step, name); });
  return n;
}

FaultyFiles::Fate FaultyFiles::Begin(Op op, const std::string& path, const std::string& label) {
  // Recorded before the fate is known, so failed steps and those refused after a crash are listed
  // as well.
  if (op != Op::Read) steps_.push_back(label.empty() ? std::string(OpName(op)) : std::string(OpName(op)) + " " + label);
  if (crashed_ && op != Op::Read) return Fate::Error;
  // The step just recorded has index size - 1. An armed step is tested before the rules, so its
  // hit uses up no rule's count, and it disarms itself to fire once.
  if (op != Op::Read && failStep_ >= 0 && static_cast<int>(steps_.size()) - 1 - stepBase_ == failStep_) {
    failStep_ = -1;
    if (failStepMode_ == Mode::Crash) {
      crashed_ = true;
      return Fate::Crash;
    }
    return Fate::Error;
  }
  auto matches = [&](const Rule& rule) {
    // Store is a kind of rule, not a recorded operation: it covers a write or overwrite of the
    // file itself or of its .tmp or .next version.
    if (rule.op == Op::Store)
      return (op == Op::Write || op == Op::Overwrite) &&
             (EndsWith(path, rule.suffix) || EndsWith(path, rule.suffix + ".tmp") || EndsWith(path, rule.suffix + ".next"));
    return rule.op == op && EndsWith(path, rule.suffix);
  };
  // The first matching rule with hits left decides; spent ones are skipped, so a later rule for
  // the same file can take over.
  for (auto& rule : rules_) {
    if (rule.times == 0 || !matches(rule)) continue;
    if (rule.times > 0) --rule.times;
    if (rule.mode == Mode::Crash) {
      crashed_ = true;
      return Fate::Crash;
    }
    return Fate::Error;
  }
  return Fate::Run;
}

std::optional<std::string> FaultyFiles::ReadAllText(const std::string& path, std::string* error) {
  ++reads_;
  if (Begin(Op::Read, path, NameOf(path)) != Fate::Run) {
    if (error) *error = "injected read failure: " + path;
    return std::nullopt;
  }
  return inner_->ReadAllText(path, error);
}

IoResult FaultyFiles::Write(const std::string& path, std::string_view bytes) {
  switch (Begin(Op::Write, path, NameOf(path))) {
    case Fate::Run: return inner_->Write(path, bytes);
    case Fate::Crash:
      // What reaches the disk of a cut-short write does not matter to the caller.
      (void)inner_->Write(path, bytes.substr(0, bytes.size() / 2));
      break;
    case Fate::Error: break;
  }
  return IoResult::Fail("injected write failure: " + path);
}

IoResult FaultyFiles::Overwrite(const std::string& path, std::string_view bytes) {
  switch (Begin(Op::Overwrite, path, NameOf(path))) {
    case Fate::Run: return inner_->Overwrite(path, bytes);
    case Fate::Crash: {
      // Half of the new bytes over the old content, the rest of the old left behind.
      std::string mixed = inner_->ReadAllText(path).value_or("");
      // Grows old content that is shorter than the half to be laid over it, and never cuts it.
      // With 10 old and 8 new bytes, 4 new ones are followed by the last 6 old ones; with 2 old
      // bytes, only the 4 new ones remain.
      mixed.resize(std::max(mixed.size(), bytes.size() / 2));
      mixed.replace(0, bytes.size() / 2, bytes.substr(0, bytes.size() / 2));
      (void)inner_->Overwrite(path, mixed);
      break;
    }
    case Fate::Error: break;
  }
  return IoResult::Fail("injected overwrite failure: " + path);
}

IoResult FaultyFiles::Flush(const std::string& path) {
  // Here, as in the operations below, a crash leaves the inner files untouched just like an error;
  // it differs only in failing later changes too.
  if (Begin(Op::Flush, path, NameOf(path)) != Fate::Run) return IoResult::Fail("injected flush failure: " + path);
  return inner_->Flush(path);
}

IoResult FaultyFiles::MakeDurable() {
  // With an empty path, only a rule whose suffix is empty can match.
  if (Begin(Op::Durable, "", "") != Fate::Run) return IoResult::Fail("injected durability failure");
  return inner_->MakeDurable();
}

// Bypasses Begin, so it is neither recorded nor made to fail, even after a crash.
bool FaultyFiles::Exists(const std::string& path) { return inner_->Exists(path); }

IoResult FaultyFiles::Copy(const std::string& from, const std::string& to) {
  // Rules see the destination path only, though the step names both files.
  if (Begin(Op::Copy, to, NameOf(from) + " " + NameOf(to)) != Fate::Run)
    return IoResult::Fail("injected copy failure: " + to);
  return inner_->Copy(from, to);
}

IoResult FaultyFiles::Move(const std::string& from, const std::string& to) {
  if (Begin(Op::Move, to, NameOf(from) + " " + NameOf(to)) != Fate::Run)
    return IoResult::Fail("injected move failure: " + to);
  return inner_->Move(from, to);
}

IoResult FaultyFiles::Exchange(const std::string& a, const std::string& b) {
  // Rules are matched against the second path, b.
  if (Begin(Op::Exchange, b, NameOf(a) + " " + NameOf(b)) != Fate::Run)
    return IoResult::Fail("injected exchange failure: " + a + " and " + b);
  return inner_->Exchange(a, b);
}

IoResult FaultyFiles::Delete(const std::string& path) {
  if (Begin(Op::Delete, path, NameOf(path)) != Fate::Run) return IoResult::Fail("injected delete failure: " + path);
  return inner_->Delete(path);
}

IoResult FaultyFiles::Replace(const std::string& source, const std::string& target, const std::string& backup) {
  // Rules are matched against the target; the backup appears in neither the match nor the step.
  if (Begin(Op::Replace, target, NameOf(source) + " " + NameOf(target)) != Fate::Run)
    return IoResult::Fail("injected replace failure: " + target);
  return inner_->Replace(source, target, backup);
}

}  // namespace platform
