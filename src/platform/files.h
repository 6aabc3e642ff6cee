#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace platform {

// Outcome of a file operation; the message is for logs and callers, never shown raw.
// A caller that lets a failure pass says so in code.
struct [[nodiscard]] IoResult {
  bool ok = true;
  std::string error;

  static IoResult Ok() { return {}; }
  static IoResult Fail(std::string message) { return {false, std::move(message)}; }
  explicit operator bool() const { return ok; }
};

// The file layer every save goes through. The process-wide instance is the disk;
// tests swap in FaultyFiles to make a chosen step fail.
//
// Changing steps are synchronous but not durable on their own: a change is
// visible to every later read at once and survives the process being killed,
// while pushing it to the disk (fsync) waits for MakeDurable(), which the game
// calls at its flush points. That keeps a save off the disk's latency.
class Files {
 public:
  virtual ~Files() = default;

  // Whole file as bytes (UTF-8 text); nothing when it cannot be read.
  virtual std::optional<std::string> ReadAllText(const std::string& path, std::string* error = nullptr) = 0;
  // Creates or truncates `path` and writes `bytes`.
  virtual IoResult Write(const std::string& path, std::string_view bytes) = 0;
  // Writes `bytes` over the file's content in its place (creating it when
  // missing) and cuts it to their length. Cheaper than Write for a file that
  // is rewritten often; the file is mixed while this runs. Storage that
  // another name shares (a hard link) is never written: this name gets its own.
  virtual IoResult Overwrite(const std::string& path, std::string_view bytes) = 0;
  // Pushes the file's data to the disk (fsync).
  virtual IoResult Flush(const std::string& path) = 0;
  // Pushes every file changed through this layer since the last call, and
  // their folders, to the disk. A file that failed stays listed for the next call.
  virtual IoResult MakeDurable() = 0;
  // False only when nothing is at `path`: a folder, or a path whose check
  // fails (no permission, a loop of links), counts as there, and reading it
  // fails.
  virtual bool Exists(const std::string& path) = 0;
  // Copies, overwriting `to`.
  virtual IoResult Copy(const std::string& from, const std::string& to) = 0;
  // Renames; an existing `to` is replaced in the same step.
  virtual IoResult Move(const std::string& from, const std::string& to) = 0;
  // Swaps two existing files in one step. Fails, changing nothing, where the
  // file system cannot.
  virtual IoResult Exchange(const std::string& a, const std::string& b) = 0;
  // Removing a missing file is not an error.
  virtual IoResult Delete(const std::string& path) = 0;
  // Puts `source` in place of the existing `target` in one step and keeps the
  // previous `target` as `backup` (an older backup is overwritten). `target` is
  // never missing or half-written at any moment of the replace.
  virtual IoResult Replace(const std::string& source, const std::string& target, const std::string& backup) = 0;

  static Files& Current();
  // Installs a file layer for the whole process; nullptr puts the disk back.
  static void Use(std::shared_ptr<Files> files);
};

// How the saves and the settings store are written: `bytes` become the content
// of `target` through the current file layer so that a read, whenever the
// process dies, finds the old or the new file whole; target + ".bak" keeps an
// earlier good file. Two companions take part:
//  - target + ".next", a spare whose storage is reused: the bytes are written
//    over it and one exchange puts it in place (the usual way, once target and
//    its backup exist);
//  - target + ".tmp", a fresh file moved into place with the previous target
//    kept as the backup (the first writes, or a file system without exchanges).
// The first step's failure to take the bytes is returned; so is the failure to
// put them in place, with the previous target still there. Main thread only.
//
// A first write cut short between writing target + ".tmp" and moving it in
// leaves the only copy there, where a reader may take it; `isWhole` tells
// whether such a file is good, and a good one is moved into place before the
// new bytes could be written over it (no check: it is never kept).
IoResult ReplaceFile(const std::string& target, std::string_view bytes,
                     const std::function<bool(const std::string& text)>& isWhole = {});

// The durability barrier of the flush points: pushes everything changed to the
// disk, then refreshes the backup of every file ReplaceFile wrote since the
// last call with that durable content, so a power cut between barriers still
// leaves a good backup. Until then a backup is the file as an earlier barrier
// (or the write before it) left it.
IoResult MakeReplacedFilesDurable();

class DiskFiles : public Files {
 public:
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
  void Changed(const std::string& path);
  void FolderChanged(const std::string& path);
  std::set<std::string> pendingFiles_;
  std::set<std::string> pendingFolders_;
};

// Installs a file layer for one scope (tests).
class ScopedFiles {
 public:
  explicit ScopedFiles(std::shared_ptr<Files> files) { Files::Use(std::move(files)); }
  ~ScopedFiles() { Files::Use(nullptr); }
  ScopedFiles(const ScopedFiles&) = delete;
  ScopedFiles& operator=(const ScopedFiles&) = delete;
};

}  // namespace platform
