#pragma once
#include <fmt/format.h>

#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Info, Warning, Error };

// The engine log: stderr plus, once Init has a path, a log file. Listeners see
// every line (tests read what the game logged through them).
class Log {
 public:
  using Listener = std::function<void(LogLevel, const std::string&)>;

  // Starts a new log file; the one a previous run left there is kept as
  // PreviousLogPath (name.1.ext), replacing an older one.
  static void Init(const std::string& logFilePath);
  static std::string PreviousLogPath(const std::string& logFilePath);
  static void Shutdown();
  static void Write(LogLevel level, std::string_view text);

  static void Info(std::string_view text) { Write(LogLevel::Info, text); }
  static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
  static void Error(std::string_view text) { Write(LogLevel::Error, text); }

  template <class... A>
  static void Info(fmt::format_string<A...> f, A&&... a) {
    Write(LogLevel::Info, fmt::format(f, std::forward<A>(a)...));
  }
  template <class... A>
  static void Warning(fmt::format_string<A...> f, A&&... a) {
    Write(LogLevel::Warning, fmt::format(f, std::forward<A>(a)...));
  }
  template <class... A>
  static void Error(fmt::format_string<A...> f, A&&... a) {
    Write(LogLevel::Error, fmt::format(f, std::forward<A>(a)...));
  }

  static int AddListener(Listener l);
  static void RemoveListener(int id);
  // Quiet mode keeps stderr clean in tests; listeners and the file still get lines.
  static void SetConsoleEnabled(bool on);
};

}  // namespace engine
