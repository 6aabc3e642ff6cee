#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace platform {

enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

// One network interface as the device reports it.
struct NetworkInterface {
  std::string name;
  bool up = false;
  bool running = false;
  bool loopback = false;
  bool hasAddress = false;  // holds an IPv4 or IPv6 address
};

// Reachable as soon as one interface other than loopback is up, running and
// addressed; mobile-data interfaces count as the carrier network.
NetworkReachability ReachabilityOf(const std::vector<NetworkInterface>& interfaces);

// The device's interfaces; nothing when they cannot be listed.
std::optional<std::vector<NetworkInterface>> ListNetworkInterfaces();

// "ForceOffline" ("1" or "true") from $QM_FORCE_OFFLINE, else network.json in
// the data folder, else the shipped config: lets a tester play the offline
// branches on a connected machine.
bool ForceOffline();

// The device's view right now. An interface list the device cannot give is no
// report of "no network", so it reads as reachable.
NetworkReachability InternetReachability();

// Tests replace the interface listing; nullptr restores the device's.
using InterfaceLister = std::function<std::optional<std::vector<NetworkInterface>>()>;
void SetInterfaceLister(InterfaceLister lister);

}  // namespace platform
