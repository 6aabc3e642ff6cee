/*
 * Serves configuration values from a local file through the steps of a remote service. A fetch
 * copies the file's values into fetched_, activation copies those into active_, and reads look in
 * active_ first and then in the defaults. Fetched values therefore stay invisible until
 * ActivateAsync is called. Fetch and activation both save the state, which the constructor loads
 * again, whereas defaults must be set in every run. The data changes during the call itself; only
 * the true or false answer is delayed.
 */
#include <chrono>
#include <filesystem>

#include "engine/log.h"
#include "platform/services/remote_config.h"

namespace platform {
namespace {
// Numbers, lists and objects are written as JSON, so 3 becomes "3"; texts come back without
// quotes.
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
  // Mode and delay are read once, here, while the fetch interval and the values are read again at
  // each fetch that is not refused by the mode.
  behaviour_ = StandInBehaviour::From(cfg.value_or(nlohmann::json::object()), "QM_REMOTE_CONFIG");
  LoadState();
}

// The kept state is the stand-in's own file, but a person or a damaged disk can
// change it: a part of the wrong kind is dropped (logged) and the rest kept.
void LocalRemoteConfigService::LoadState() {
  const std::string path = folder_ + "/remote_config_state.json";
  auto st = ReadJsonFile(path);
  if (!st) return;
  if (!st->is_object()) {
    engine::Log::Warning("Remote configuration stand-in: {} is not an object; ignored", path);
    return;
  }
  // Returns a pointer into st, valid only while st lives, so each part is copied out below. A
  // missing key is silent; a wrong kind is logged.
  auto part = [&](const char* key, auto&& fits) -> const nlohmann::json* {
    auto it = st->find(key);
    if (it == st->end()) return nullptr;
    if (fits(*it)) return &*it;
    engine::Log::Warning("Remote configuration stand-in: {} in {} has the wrong kind; ignored", key, path);
    return nullptr;
  };
  auto objectOrNull = [](const nlohmann::json& v) { return v.is_object() || v.is_null(); };
  if (auto* v = part("fetched", objectOrNull)) fetched_ = *v;
  if (auto* v = part("fetchedAt", [](const nlohmann::json& v) { return v.is_number(); })) fetchedAt_ = v->get<double>();
  if (auto* v = part("active", [](const nlohmann::json& v) { return v.is_object(); })) active_ = *v;
}

// What remote_config.json says about fetching; a part of the wrong shape is
// ignored (logged) and its default used, so the chain always completes.
LocalRemoteConfigService::FetchSettings LocalRemoteConfigService::ReadFetchSettings(double cacheSeconds) const {
  // The caller's cacheSeconds stands unless the file holds a numeric interval, which then
  // overrides it.
  FetchSettings out{cacheSeconds, nlohmann::json::object()};
  const std::string path = folder_ + "/remote_config.json";
  auto cfg = ReadJsonFile(path);
  if (!cfg) return out;
  if (!cfg->is_object()) {
    engine::Log::Warning("Remote configuration file {} is not an object; ignored", path);
    return out;
  }
  if (auto it = cfg->find("minimumFetchIntervalSeconds"); it != cfg->end()) {
    if (it->is_number())
      out.intervalSeconds = it->get<double>();
    else
      engine::Log::Warning("Remote configuration file {}: minimumFetchIntervalSeconds is not a number; ignored", path);
  }
  if (auto it = cfg->find("values"); it != cfg->end()) {
    if (it->is_object())
      out.values = *it;
    else
      engine::Log::Warning("Remote configuration file {}: values is not an object; ignored", path);
  }
  return out;
}

// A plain bool cannot tell failing from cancelling, so both modes answer false. Under Never the
// returned Pending stays unresolved.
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
  // Replaces the whole earlier set instead of merging, and does so even in a mode that answers
  // false.
  defaults_ = d;
  return Answer(true);
}

engine::Pending<bool> LocalRemoteConfigService::FetchAsync(double cacheSeconds) {
  if (behaviour_.mode != StandInBehaviour::Mode::Ok) return Answer(false);
  const FetchSettings cfg = ReadFetchSettings(cacheSeconds);
  double now = wallClock_();
  // With an interval of 3600 and a fetch at 1000, a call at 4000 reuses the values (3000 < 3600)
  // and one at 4600 reads new ones. The last test handles a wall clock set back: without it the
  // negative age would count as fresh until the clock caught up.
  bool cached = !fetched_.is_null() && fetchedAt_ >= 0 && now - fetchedAt_ < cfg.intervalSeconds && now >= fetchedAt_;
  if (!cached) {
    fetched_ = cfg.values;
    fetchedAt_ = now;
    SaveState();
  }
  return Answer(true);
}

engine::Pending<bool> LocalRemoteConfigService::ActivateAsync() {
  // Nothing fetched yet means nothing to activate, so active_ keeps its former content and the
  // answer is false.
  if (behaviour_.mode != StandInBehaviour::Mode::Ok || fetched_.is_null()) return Answer(false);
  active_ = fetched_;
  SaveState();
  return Answer(true);
}

std::string LocalRemoteConfigService::GetString(const std::string& key) const {
  // The contains test must come first, as a const JSON object may not be indexed by an absent key.
  // An activated null gives an empty text and still hides the default.
  if (active_.is_object() && active_.contains(key)) return ValueText(active_[key]);
  auto it = defaults_.find(key);
  return it == defaults_.end() ? "" : it->second;
}

bool LocalRemoteConfigService::GetBool(const std::string& key) const {
  std::string v = GetString(key);
  // Works on the text form, so a JSON true, the number 1 and "on" all count. Case matters: "True"
  // reads as false, as does an unknown key.
  return v == "true" || v == "1" || v == "yes" || v == "on";
}

}  // namespace platform
