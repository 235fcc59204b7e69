/*
 * Answers how the machine is connected, from a forced value if one is set, otherwise by scanning
 * the network interfaces afresh on each call. No traffic is sent, so a link that is up counts even
 * without a route to the internet.
 */
#include "platform/system/reachability.h"

#include <ifaddrs.h>
#include <net/if.h>

#include <atomic>
#include <string>

namespace platform {
namespace {
// -1: ask the interfaces.
std::atomic<int> gOverride{-1};

Reachability fromInterfaces() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return Reachability::NotReachable;
    Reachability result = Reachability::NotReachable;
    for (ifaddrs* i = list; i; i = i->ifa_next) {
        if (!i->ifa_addr || !(i->ifa_flags & IFF_UP) || !(i->ifa_flags & IFF_RUNNING)) continue;
        if (i->ifa_flags & IFF_LOOPBACK) continue;
        const std::string name = i->ifa_name ? i->ifa_name : "";
        // Mobile broadband modems name their links wwan* or ppp*.
        if (name.starts_with("wwan") || name.starts_with("ppp") || name.starts_with("rmnet")) {
            // Local wins in either order: eth0 then wwan0 stays local, since carrier only replaces
            // NotReachable.
            if (result == Reachability::NotReachable)
                result = Reachability::ReachableViaCarrierDataNetwork;
        } else {
            result = Reachability::ReachableViaLocalAreaNetwork;
        }
    }
    freeifaddrs(list);
    return result;
}
}  // namespace

Reachability internetReachability() {
    const int o = gOverride.load();
    // Zero is a real override, NotReachable, so the test must include it.
    return o >= 0 ? static_cast<Reachability>(o) : fromInterfaces();
}

void overrideReachability(std::optional<Reachability> value) {
    // An empty optional stores -1, returning to the interface scan.
    gOverride = value ? static_cast<int>(*value) : -1;
}

std::optional<Reachability> parseReachability(std::string_view word) {
    if (word == "none") return Reachability::NotReachable;
    if (word == "carrier") return Reachability::ReachableViaCarrierDataNetwork;
    if (word == "local") return Reachability::ReachableViaLocalAreaNetwork;
    // Matching is exact, so "Local" lands here; passing this result to overrideReachability would
    // clear the override.
    return std::nullopt;
}

}  // namespace platform
