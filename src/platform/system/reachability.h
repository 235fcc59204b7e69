#pragma once
// Network reachability as the game sees it: read from the machine's network interfaces, or
// set from the command line and play scripts.
#include <optional>
#include <string_view>

namespace platform {

enum class Reachability {
    NotReachable = 0,
    ReachableViaCarrierDataNetwork = 1,
    ReachableViaLocalAreaNetwork = 2
};

Reachability internetReachability();
// Overrides what the interfaces say; nothing restores the machine's answer.
void overrideReachability(std::optional<Reachability> value);
// "none", "carrier" or "local".
std::optional<Reachability> parseReachability(std::string_view word);

}  // namespace platform
