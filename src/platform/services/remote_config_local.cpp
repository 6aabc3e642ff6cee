#include <chrono>
#include <filesystem>

#include "engine/log.h"
#include "platform/services/remote_config.h"

namespace platform {
namespace {
std::string ValueText(const nlohmann::json& v) {
  if (v.is_string()) return v.get<std::string>();
  if (v.is_boolean()) return v.get<bool>() ? "true" : "false";
  if (v.is_null()) return "";
  return v.dump();
}
}  // namespace

LocalRemoteConfigService::LocalRemoteConfigService(std::string folder) : folder_(std::move(folder)) {
  std::error_code ec;
  std::filesystem::create_directories(folder_, ec);
  wallClock_ = [] {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
  };
  auto cfg = ReadJsonFile(folder_ + "/remote_config.json");
  behaviour_ = StandInBehaviour::From(cfg.value_or(nlohmann::json::object()), "QM_REMOTE_CONFIG");
  if (auto st = ReadJsonFile(folder_ + "/remote_config_state.json"); st && st->is_object()) {
    fetched_ = st->value("fetched", nlohmann::json());
    fetchedAt_ = st->value("fetchedAt", -1.0);
    active_ = st->value("active", nlohmann::json::object());
  }
}

engine::Pending<bool> LocalRemoteConfigService::Answer(bool ok) {
  engine::Pending<bool> p;
  if (behaviour_.mode == StandInBehaviour::Mode::Never) return p;
  bool result = ok && behaviour_.mode == StandInBehaviour::Mode::Ok;
  AnswerLater(behaviour_.delaySeconds, [p, result]() mutable { p.Resolve(result); });
  return p;
}

void LocalRemoteConfigService::SaveState() {
  nlohmann::json st = {{"fetched", fetched_}, {"fetchedAt", fetchedAt_}, {"active", active_}};
  if (!WriteJsonFile(folder_ + "/remote_config_state.json", st))
    engine::Log::Warning("Remote configuration stand-in: cannot keep its state in {}", folder_);
}

engine::Pending<bool> LocalRemoteConfigService::SetDefaultsAsync(const std::map<std::string, std::string>& d) {
  defaults_ = d;
  return Answer(true);
}

engine::Pending<bool> LocalRemoteConfigService::FetchAsync(double cacheSeconds) {
  if (behaviour_.mode != StandInBehaviour::Mode::Ok) return Answer(false);
  auto cfg = ReadJsonFile(folder_ + "/remote_config.json").value_or(nlohmann::json::object());
  double interval = cfg.value("minimumFetchIntervalSeconds", cacheSeconds);
  double now = wallClock_();
  bool cached = !fetched_.is_null() && fetchedAt_ >= 0 && now - fetchedAt_ < interval && now >= fetchedAt_;
  if (!cached) {
    fetched_ = cfg.value("values", nlohmann::json::object());
    fetchedAt_ = now;
    SaveState();
  }
  return Answer(true);
}

engine::Pending<bool> LocalRemoteConfigService::ActivateAsync() {
  if (behaviour_.mode != StandInBehaviour::Mode::Ok || fetched_.is_null()) return Answer(false);
  active_ = fetched_;
  SaveState();
  return Answer(true);
}

std::string LocalRemoteConfigService::GetString(const std::string& key) const {
  if (active_.is_object() && active_.contains(key)) return ValueText(active_[key]);
  auto it = defaults_.find(key);
  return it == defaults_.end() ? "" : it->second;
}

bool LocalRemoteConfigService::GetBool(const std::string& key) const {
  std::string v = GetString(key);
  return v == "true" || v == "1" || v == "yes" || v == "on";
}

}  // namespace platform
