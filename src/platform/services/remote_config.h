#pragma once
#include <map>
#include <string>

#include "engine/routine.h"
#include "platform/services/service_stub.h"

namespace platform {

// The remote configuration service: defaults, a fetch with a cache lifetime,
// activation, then typed reads. Each step reports completion (true = succeeded).
class RemoteConfigService {
 public:
  virtual ~RemoteConfigService() = default;
  virtual engine::Pending<bool> SetDefaultsAsync(const std::map<std::string, std::string>& defaults) = 0;
  virtual engine::Pending<bool> FetchAsync(double cacheSeconds) = 0;
  virtual engine::Pending<bool> ActivateAsync() = 0;
  virtual std::string GetString(const std::string& key) const = 0;
  virtual bool GetBool(const std::string& key) const = 0;
};

// Local stand-in. Its folder holds remote_config.json:
//   {"mode": "ok", "delay": 0.2, "minimumFetchIntervalSeconds": 3600,
//    "values": {"min_supported_version": "0.0.0", "mailbox_enabled": false, ...}}
// A tester edits "values" to force an update or switch the mailbox on. A fetch
// within the cache lifetime reuses the last fetched values (kept in
// remote_config_state.json with the activated ones, so they outlive the run).
class LocalRemoteConfigService : public RemoteConfigService {
 public:
  explicit LocalRemoteConfigService(std::string folder);
  engine::Pending<bool> SetDefaultsAsync(const std::map<std::string, std::string>& defaults) override;
  engine::Pending<bool> FetchAsync(double cacheSeconds) override;
  engine::Pending<bool> ActivateAsync() override;
  std::string GetString(const std::string& key) const override;
  bool GetBool(const std::string& key) const override;

  void SetBehaviour(StandInBehaviour b) { behaviour_ = b; }
  // Wall-clock seconds since the epoch; tests move it.
  void SetWallClock(std::function<double()> clock) { wallClock_ = std::move(clock); }

 private:
  struct FetchSettings {
    double intervalSeconds;
    nlohmann::json values;
  };
  engine::Pending<bool> Answer(bool ok);
  void LoadState();
  void SaveState();
  FetchSettings ReadFetchSettings(double cacheSeconds) const;
  std::string folder_;
  StandInBehaviour behaviour_;
  std::map<std::string, std::string> defaults_;
  nlohmann::json fetched_ = nullptr;   // last fetched values
  double fetchedAt_ = -1;
  nlohmann::json active_ = nlohmann::json::object();
  std::function<double()> wallClock_;
};

}  // namespace platform
