#include "platform/files.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "engine/log.h"

namespace platform {
namespace {

std::shared_ptr<Files>& Installed() {
  static std::shared_ptr<Files> files;
  return files;
}

std::string Errno(const char* what, const std::string& path) {
  return std::string(what) + " " + path + ": " + std::strerror(errno);
}

std::string ParentOf(const std::string& path) {
  auto parent = std::filesystem::path(path).parent_path();
  return parent.empty() ? std::string(".") : parent.string();
}

// All of `bytes` into the open file from `offset` on.
IoResult WriteFrom(int fd, size_t offset, std::string_view bytes, const std::string& path) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::pwrite(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(offset + done));
    if (n < 0) {
      if (errno == EINTR) continue;
      return IoResult::Fail(Errno("cannot write", path));
    }
    done += static_cast<size_t>(n);
  }
  return IoResult::Ok();
}

// fsync of a file or folder; a file that is gone by now has nothing to push.
IoResult SyncPath(const std::string& path, bool folder) {
  int fd = ::open(path.c_str(), (folder ? O_RDONLY | O_DIRECTORY : O_WRONLY) | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT ? IoResult::Ok() : IoResult::Fail(Errno("cannot open", path));
  IoResult result = IoResult::Ok();
  if (::fsync(fd) != 0) result = IoResult::Fail(Errno("cannot flush", path));
  ::close(fd);
  return result;
}

}  // namespace

Files& Files::Current() {
  static DiskFiles disk;
  auto& installed = Installed();
  return installed ? *installed : static_cast<Files&>(disk);
}

void Files::Use(std::shared_ptr<Files> files) { Installed() = std::move(files); }

std::optional<std::string> DiskFiles::ReadAllText(const std::string& path, std::string* error) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (error) *error = Errno("cannot open", path);
    return std::nullopt;
  }
  std::string text;
  char buffer[1 << 16];
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      if (error) *error = Errno("cannot read", path);
      ::close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    text.append(buffer, static_cast<size_t>(n));
  }
  ::close(fd);
  return text;
}

IoResult DiskFiles::Write(const std::string& path, std::string_view bytes) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return IoResult::Fail(Errno("cannot create", path));
  if (auto r = WriteFrom(fd, 0, bytes, path); !r) {
    ::close(fd);
    return r;
  }
  if (::close(fd) != 0) return IoResult::Fail(Errno("cannot close", path));
  Changed(path);
  return IoResult::Ok();
}

IoResult DiskFiles::Overwrite(const std::string& path, std::string_view bytes) {
  // No O_TRUNC: the file keeps its storage, so rewriting it frees and allocates nothing.
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return IoResult::Fail(Errno("cannot create", path));
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    auto fail = IoResult::Fail(Errno("cannot inspect", path));
    ::close(fd);
    return fail;
  }
  if (st.st_nlink > 1) {
    // The storage has another name too (a replace cut short leaves a file and
    // its backup linked): writing in place would change that file as well, so
    // this name gets storage of its own.
    ::close(fd);
    if (::unlink(path.c_str()) != 0) return IoResult::Fail(Errno("cannot split", path));
    fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return IoResult::Fail(Errno("cannot create", path));
    st.st_size = 0;
  }
  if (auto r = WriteFrom(fd, 0, bytes, path); !r) {
    ::close(fd);
    return r;
  }
  if (st.st_size > static_cast<off_t>(bytes.size()) && ::ftruncate(fd, static_cast<off_t>(bytes.size())) != 0) {
    auto fail = IoResult::Fail(Errno("cannot cut", path));
    ::close(fd);
    return fail;
  }
  if (::close(fd) != 0) return IoResult::Fail(Errno("cannot close", path));
  Changed(path);
  return IoResult::Ok();
}

IoResult DiskFiles::Flush(const std::string& path) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
  if (fd < 0) return IoResult::Fail(Errno("cannot open", path));
  if (::fsync(fd) != 0) {
    auto fail = IoResult::Fail(Errno("cannot flush", path));
    ::close(fd);
    return fail;
  }
  ::close(fd);
  return IoResult::Ok();
}

void DiskFiles::Changed(const std::string& path) {
  pendingFiles_.insert(path);
  FolderChanged(path);
}

void DiskFiles::FolderChanged(const std::string& path) { pendingFolders_.insert(ParentOf(path)); }

IoResult DiskFiles::MakeDurable() {
  IoResult first = IoResult::Ok();
  auto push = [&first](std::set<std::string>& paths, bool folders) {
    for (auto it = paths.begin(); it != paths.end();) {
      IoResult r = SyncPath(*it, folders);
      if (r) {
        it = paths.erase(it);
        continue;
      }
      if (first) first = r;
      ++it;
    }
  };
  // File data first, then the folder entries that name it.
  push(pendingFiles_, false);
  push(pendingFolders_, true);
  return first;
}

bool DiskFiles::Exists(const std::string& path) {
  // Only "nothing there" is missing. A folder in a save's place, or a path
  // that cannot be checked, is there and unreadable: taken for missing, it
  // would start a new game over the player's save.
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 || errno != ENOENT;
}

IoResult DiskFiles::Copy(const std::string& from, const std::string& to) {
  std::error_code ec;
  std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing, ec);
  if (ec) return IoResult::Fail("cannot copy " + from + " to " + to + ": " + ec.message());
  Changed(to);
  return IoResult::Ok();
}

IoResult DiskFiles::Move(const std::string& from, const std::string& to) {
  if (::rename(from.c_str(), to.c_str()) != 0) return IoResult::Fail(Errno("cannot move", from + " to " + to));
  Changed(to);
  FolderChanged(from);
  return IoResult::Ok();
}

IoResult DiskFiles::Exchange(const std::string& a, const std::string& b) {
  if (::renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE) != 0)
    return IoResult::Fail(Errno("cannot exchange", a + " and " + b));
  Changed(a);
  Changed(b);
  return IoResult::Ok();
}

IoResult DiskFiles::Delete(const std::string& path) {
  if (::unlink(path.c_str()) != 0 && errno != ENOENT) return IoResult::Fail(Errno("cannot delete", path));
  FolderChanged(path);
  return IoResult::Ok();
}

IoResult DiskFiles::Replace(const std::string& source, const std::string& target, const std::string& backup) {
  if (!Exists(source)) return IoResult::Fail("cannot replace " + target + ": " + source + " is missing");
  if (!Exists(target)) return IoResult::Fail("cannot replace " + target + ": it does not exist");
  // The backup is a second name for the current target, so the target itself is
  // never touched until the rename swaps the new file in.
  if (::unlink(backup.c_str()) != 0 && errno != ENOENT) return IoResult::Fail(Errno("cannot delete", backup));
  if (::link(target.c_str(), backup.c_str()) != 0) {
    // File systems without hard links: a copy serves as the backup.
    std::error_code ec;
    std::filesystem::copy_file(target, backup, std::filesystem::copy_options::overwrite_existing, ec);
    if (ec) return IoResult::Fail("cannot keep " + backup + ": " + ec.message());
  }
  if (::rename(source.c_str(), target.c_str()) != 0) return IoResult::Fail(Errno("cannot replace", target));
  // The backup may hold data written since the last barrier too.
  Changed(target);
  Changed(backup);
  FolderChanged(source);
  return IoResult::Ok();
}

// ---- replacing saves ----

namespace {

// What the main thread's writes have learned; saves are written there only.
struct ReplacedFiles {
  std::set<std::string> sinceBarrier;  // written since the last barrier
  std::set<std::string> withBackup;    // known to have a file and a backup, so the spare can go in
};
ReplacedFiles& Replaced() {
  static ReplacedFiles files;
  return files;
}

// A replace through a fresh ".tmp" file, the previous target kept as the backup.
IoResult ReplaceThroughTemporary(Files& files, const std::string& target, std::string_view bytes,
                                 const std::function<bool(const std::string&)>& isWhole) {
  const std::string tmp = target + ".tmp";
  const std::string bak = target + ".bak";
  if (isWhole && !files.Exists(target) && files.Exists(tmp))
    if (auto left = files.ReadAllText(tmp); left && isWhole(*left))
      if (auto moved = files.Move(tmp, target); !moved)
        engine::Log::Warning("File left in {} not moved into place: {}", tmp, moved.error);
  IoResult r = files.Write(tmp, bytes);
  if (r && !files.Exists(target)) {
    r = files.Move(tmp, target);
  } else if (r) {
    r = files.Replace(tmp, target, bak);
    if (!r) {
      engine::Log::Warning("Atomic replace failed ({}); moving files instead", r.error);
      // Errors of these two only cost the backup; the last move decides.
      if (files.Exists(bak)) (void)files.Delete(bak);
      (void)files.Move(target, bak);
      r = files.Move(tmp, target);
    }
  }
  // A write that fails takes its half-made ".tmp" with it, so no later start
  // meets it as an interrupted write.
  if (!r)
    if (auto removed = files.Delete(tmp); !removed) engine::Log::Warning("{}", removed.error);
  return r;
}

}  // namespace

IoResult ReplaceFile(const std::string& target, std::string_view bytes,
                     const std::function<bool(const std::string&)>& isWhole) {
  auto& files = Files::Current();
  auto& known = Replaced();
  known.sinceBarrier.insert(target);
  // What this process wrote itself needs no look at the disk (a save is
  // written many times a frame); a file removed behind its back only sends
  // the write the long way.
  const bool withBackup = known.withBackup.count(target) > 0 || (files.Exists(target) && files.Exists(target + ".bak"));
  if (withBackup) {
    if (auto r = files.Overwrite(target + ".next", bytes); !r) return r;
    if (files.Exchange(target + ".next", target)) {
      known.withBackup.insert(target);
      return IoResult::Ok();
    }
    // No exchange here: the spare is left as it is and the fresh file goes in.
  }
  known.withBackup.erase(target);
  auto r = ReplaceThroughTemporary(files, target, bytes, isWhole);
  if (r && files.Exists(target + ".bak")) known.withBackup.insert(target);
  return r;
}

IoResult MakeReplacedFilesDurable() {
  auto& files = Files::Current();
  // The files themselves first, so every backup below copies durable content.
  IoResult first = files.MakeDurable();
  if (!first) return first;
  auto& targets = Replaced().sinceBarrier;
  for (auto it = targets.begin(); it != targets.end();) {
    const std::string& target = *it;
    const std::string spare = target + ".next";
    const std::string bak = target + ".bak";
    IoResult r = IoResult::Ok();
    if (files.Exists(target)) {
      auto content = files.ReadAllText(target);
      if (!content) r = IoResult::Fail("cannot read " + target);
      if (r) r = files.Overwrite(spare, *content);
      if (r) r = files.Flush(spare);
      // The exchange keeps both files' storage for reuse; a plain move also does.
      if (r && !(files.Exists(bak) && files.Exchange(spare, bak))) r = files.Move(spare, bak);
    }
    if (!r) {
      if (first) first = r;
      ++it;  // tried again at the next barrier
      continue;
    }
    it = targets.erase(it);
  }
  if (auto r = files.MakeDurable(); !r && first) first = r;
  return first;
}

}  // namespace platform
