#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Outcome of a file operation; the message is for logs and callers, never shown raw.
struct IoResult {
  bool ok = true;
  std::string error;

  static IoResult Ok() { return {}; }
  static IoResult Fail(std::string message) { return {false, std::move(message)}; }
  explicit operator bool() const { return ok; }
};

// The file layer every save goes through. The process-wide instance is the disk;
// tests swap in FaultyFiles to make a chosen step fail.
class Files {
 public:
  virtual ~Files() = default;

  // Whole file as bytes (UTF-8 text); nothing when it cannot be read.
  virtual std::optional<std::string> ReadAllText(const std::string& path, std::string* error = nullptr) = 0;
  // Creates or truncates `path` and writes `bytes`; the data may still sit in the page cache.
  virtual IoResult Write(const std::string& path, std::string_view bytes) = 0;
  // Pushes the file's data to the disk (fsync).
  virtual IoResult Flush(const std::string& path) = 0;
  // False only when nothing is at `path`: a folder, or a path whose check
  // fails (no permission, a loop of links), counts as there, and reading it
  // fails.
  virtual bool Exists(const std::string& path) = 0;
  // Copies, overwriting `to`.
  virtual IoResult Copy(const std::string& from, const std::string& to) = 0;
  // Renames; an existing `to` is replaced in the same step.
  virtual IoResult Move(const std::string& from, const std::string& to) = 0;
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

class DiskFiles : public Files {
 public:
  std::optional<std::string> ReadAllText(const std::string& path, std::string* error = nullptr) override;
  IoResult Write(const std::string& path, std::string_view bytes) override;
  IoResult Flush(const std::string& path) override;
  bool Exists(const std::string& path) override;
  IoResult Copy(const std::string& from, const std::string& to) override;
  IoResult Move(const std::string& from, const std::string& to) override;
  IoResult Delete(const std::string& path) override;
  IoResult Replace(const std::string& source, const std::string& target, const std::string& backup) override;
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
