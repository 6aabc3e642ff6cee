/*
 * Decides whether the device counts as online. InternetReachability is the entry point: the
 * forced-offline setting is asked first, then an interface list is taken from the replaceable
 * lister or from getifaddrs, and ReachabilityOf turns that list into one answer. Nothing is
 * cached, so each call reads the configuration and the interfaces afresh. The replaceable lister
 * is the one piece of shared state, and it is kept without a lock.
 */
#include "platform/reachability.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#include <algorithm>
#include <cctype>
#include <map>

#include "platform/config.h"

namespace platform {
namespace {

// Built on first use and empty until SetInterfaceLister fills it; empty means the device's own
// listing.
InterfaceLister& Lister() {
  static InterfaceLister lister;
  return lister;
}

// Linux and Android names of mobile-data links.
bool IsCarrierInterface(const std::string& name) {
  // Matches at the start of the name only, so "v4-rmnet_data0" needs its own prefix beside
  // "rmnet".
  for (const char* prefix : {"rmnet", "wwan", "ccmni", "pdp", "v4-rmnet", "seth_"})
    if (name.rfind(prefix, 0) == 0) return true;
  return false;
}

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

}  // namespace

// Order does not matter: {rmnet0, wlan0} and {wlan0, rmnet0} both give the local network, and
// rmnet0 alone gives the carrier.
NetworkReachability ReachabilityOf(const std::vector<NetworkInterface>& interfaces) {
  bool carrier = false;
  for (const auto& i : interfaces) {
    if (i.loopback || !i.up || !i.running || !i.hasAddress) continue;
    if (!IsCarrierInterface(i.name)) return NetworkReachability::ReachableViaLocalAreaNetwork;
    carrier = true;
  }
  return carrier ? NetworkReachability::ReachableViaCarrierDataNetwork : NetworkReachability::NotReachable;
}

std::optional<std::vector<NetworkInterface>> ListNetworkInterfaces() {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return std::nullopt;
  // getifaddrs gives one entry per address; fold them into one per interface.
  std::map<std::string, NetworkInterface> byName;
  for (ifaddrs* a = list; a; a = a->ifa_next) {
    if (!a->ifa_name) continue;
    NetworkInterface& i = byName[a->ifa_name];
    i.name = a->ifa_name;
    // Flags are or-ed, so an entry without an IP address cannot clear what an earlier entry of the
    // same interface set.
    i.up = i.up || (a->ifa_flags & IFF_UP);
    i.running = i.running || (a->ifa_flags & IFF_RUNNING);
    i.loopback = i.loopback || (a->ifa_flags & IFF_LOOPBACK);
    if (a->ifa_addr && (a->ifa_addr->sa_family == AF_INET || a->ifa_addr->sa_family == AF_INET6)) i.hasAddress = true;
  }
  freeifaddrs(list);
  std::vector<NetworkInterface> out;
  for (auto& [name, i] : byName) out.push_back(i);
  return out;
}

bool ForceOffline() {
  auto value = ReadConfigValue("network.json", "ForceOffline", "QM_FORCE_OFFLINE");
  if (!value) return false;
  // Case is ignored, so "TRUE" counts; any other text, such as "yes", leaves the game online.
  const std::string v = Lower(value->value);
  return v == "1" || v == "true";
}

NetworkReachability InternetReachability() {
  if (ForceOffline()) return NetworkReachability::NotReachable;
  auto interfaces = Lister() ? Lister()() : ListNetworkInterfaces();
  // A failed listing lands here, while a list that is merely empty goes on and gives NotReachable.
  if (!interfaces) return NetworkReachability::ReachableViaLocalAreaNetwork;
  return ReachabilityOf(*interfaces);
}

void SetInterfaceLister(InterfaceLister lister) { Lister() = std::move(lister); }

}  // namespace platform
