#include "platform/services/service_stub.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/log.h"
#include "engine/main_thread.h"
#include "engine/world.h"

namespace platform {

std::optional<StandInBehaviour::Mode> StandInBehaviour::ParseMode(const std::string& t) {
  if (t == "ok") return Mode::Ok;
  if (t == "fail") return Mode::Fail;
  if (t == "cancel") return Mode::Cancel;
  if (t == "never") return Mode::Never;
  return std::nullopt;
}

StandInBehaviour StandInBehaviour::From(const nlohmann::json& j, const std::string& envPrefix) {
  StandInBehaviour b;
  if (j.is_object()) {
    if (j.contains("mode") && j["mode"].is_string())
      if (auto m = ParseMode(j["mode"].get<std::string>())) b.mode = *m;
    // A negative delay in the file becomes 0, whereas a negative one in the environment is
    // ignored.
    if (j.contains("delay") && j["delay"].is_number()) b.delaySeconds = std::max(0.0, j["delay"].get<double>());
  }
  if (const char* m = std::getenv((envPrefix + "_MODE").c_str())) {
    if (auto mode = ParseMode(m))
      b.mode = *mode;
    else
      engine::Log::Warning("{}_MODE: unknown mode '{}'", envPrefix, m);
  }
  if (const char* d = std::getenv((envPrefix + "_DELAY").c_str())) {
    char* end = nullptr;
    double v = std::strtod(d, &end);
    // end == d means no number was read. Trailing text is tolerated: "0.5s" gives 0.5.
    if (end != d && v >= 0) b.delaySeconds = v;
  }
  return b;
}

std::string StandInFolderFor(const std::string& dataDir) {
  std::filesystem::path p(dataDir);
  while (!p.empty() && p.filename().empty()) p = p.parent_path();  // trailing slash
  // "/home/p/data/" has lost its slash by now, so the result is "/home/p/data.services".
  std::string name = p.filename().string();
  return (p.parent_path() / (name + ".services")).string();
}

std::optional<nlohmann::json> ReadJsonFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // A missing file gives nothing silently, as on a first start; broken JSON is logged below.
  if (!in) return std::nullopt;
  std::ostringstream ss;
  ss << in.rdbuf();
  auto j = nlohmann::json::parse(ss.str(), nullptr, false);
  if (j.is_discarded()) {
    engine::Log::Warning("Ignoring unreadable file {}", path);
    return std::nullopt;
  }
  return j;
}

bool WriteJsonFile(const std::string& path, const nlohmann::json& j) {
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
  // The inner block closes the stream before the rename, so buffered text has reached the
  // temporary file by then. A write that fails earlier leaves the old file untouched.
  std::string tmp = path + ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out << j.dump(2);
    if (!out.good()) return false;
  }
  std::filesystem::rename(tmp, path, ec);
  return !ec;
}

void AnswerLater(double delay, std::function<void()> fn) {
  // The due time is counted from World's real-time clock, so a current World must exist.
  double now = engine::World::Current().realtimeSinceStartup();
  engine::MainThread::PostAt(now + delay, std::move(fn));
}

}  // namespace platform
