/*
 * Fans each log line out to stderr, an optional log file and the registered listeners. All of it
 * works on one shared state behind one mutex, which Write releases before it calls the listeners.
 * The file takes part only between a successful Init and Shutdown; the console and the listeners
 * need neither call.
 */
#include "engine/log.h"

#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <filesystem>
#include <map>
#include <mutex>

namespace engine {
namespace {

struct LogState {
  std::mutex mutex;
  std::shared_ptr<spdlog::logger> console;
  std::shared_ptr<spdlog::logger> file;
  std::map<int, Log::Listener> listeners;
  int nextId = 1;
  bool consoleEnabled = true;
};

LogState& State() {
  // Built on first use, so code that logs while other statics are still being initialised finds it
  // ready.
  static LogState s;
  return s;
}

spdlog::level::level_enum ToSpd(LogLevel l) {
  switch (l) {
    case LogLevel::Info: return spdlog::level::info;
    case LogLevel::Warning: return spdlog::level::warn;
    case LogLevel::Error: return spdlog::level::err;
  }
  return spdlog::level::info;
}

}  // namespace

std::string Log::PreviousLogPath(const std::string& logFilePath) {
  std::filesystem::path p(logFilePath);
  // The ".1" goes between stem and extension: "logs/game.log" becomes "logs/game.1.log".
  return (p.parent_path() / (p.stem().string() + ".1" + p.extension().string())).string();
}

void Log::Init(const std::string& logFilePath) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  // The run before keeps its log beside the new one: after a failed start the
  // player's next start must not wipe what explains it.
  std::error_code ec;
  // With an error code passed in, a failed check reads as "no file" instead of throwing out of
  // Init.
  if (std::filesystem::exists(logFilePath, ec)) {
    std::filesystem::rename(logFilePath, PreviousLogPath(logFilePath), ec);
    if (ec) fmt::print(stderr, "cannot keep the previous log {}: {}\n", logFilePath, ec.message());
  }
  try {
    s.file = std::make_shared<spdlog::logger>(
        "file", std::make_shared<spdlog::sinks::basic_file_sink_mt>(logFilePath, true));
    s.file->set_pattern("[%Y-%m-%d %H:%M:%S.%e] [%l] %v");
    // Info is the lowest level ToSpd yields, so each line reaches the disk at once and survives a
    // crash right after it.
    s.file->flush_on(spdlog::level::info);
  } catch (const spdlog::spdlog_ex& e) {
    fmt::print(stderr, "cannot open log file {}: {}\n", logFilePath, e.what());
    // Without a file logger Write skips the file, so a path that cannot be opened does not stop
    // the program.
    s.file.reset();
  }
}

void Log::Shutdown() {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  if (s.file) s.file->flush();
  s.file.reset();
}

void Log::Write(LogLevel level, std::string_view text) {
  auto& s = State();
  std::map<int, Listener> listeners;
  {
    std::lock_guard lock(s.mutex);
    if (s.consoleEnabled) {
      // The console logger is made by the first line that needs it; with the console switched off
      // from the start it is not created.
      if (!s.console) {
        s.console = std::make_shared<spdlog::logger>(
            "console", std::make_shared<spdlog::sinks::stderr_color_sink_mt>());
        s.console->set_pattern("[%H:%M:%S.%e] [%^%l%$] %v");
      }
      // The text is passed as an argument, not as the format, so braces inside it are printed as
      // they are.
      s.console->log(ToSpd(level), "{}", text);
    }
    if (s.file) s.file->log(ToSpd(level), "{}", text);
    // Listeners are copied and then called without the lock. A listener may therefore log, add or
    // remove listeners without deadlocking on the non-recursive mutex. One removed during a Write
    // can still get that line.
    listeners = s.listeners;
  }
  std::string line(text);
  for (auto& [id, l] : listeners) l(level, line);
}

int Log::AddListener(Listener l) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  // Ids start at 1 and count up, so an id is not handed out again after its listener is removed.
  int id = s.nextId++;
  s.listeners[id] = std::move(l);
  return id;
}

void Log::RemoveListener(int id) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  s.listeners.erase(id);
}

void Log::SetConsoleEnabled(bool on) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  s.consoleEnabled = on;
}

}  // namespace engine
