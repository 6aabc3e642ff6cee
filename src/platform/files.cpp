#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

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

// A rename is only durable once the folder entry is on disk too.
void SyncFolder(const std::string& path) {
  int fd = ::open(ParentOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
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
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      auto fail = IoResult::Fail(Errno("cannot write", path));
      ::close(fd);
      return fail;
    }
    done += static_cast<size_t>(n);
  }
  if (::close(fd) != 0) return IoResult::Fail(Errno("cannot close", path));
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
  return IoResult::Ok();
}

IoResult DiskFiles::Move(const std::string& from, const std::string& to) {
  if (::rename(from.c_str(), to.c_str()) != 0) return IoResult::Fail(Errno("cannot move", from + " to " + to));
  SyncFolder(to);
  return IoResult::Ok();
}

IoResult DiskFiles::Delete(const std::string& path) {
  if (::unlink(path.c_str()) != 0 && errno != ENOENT) return IoResult::Fail(Errno("cannot delete", path));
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
  SyncFolder(target);
  return IoResult::Ok();
}

}  // namespace platform
