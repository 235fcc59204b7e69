#pragma once
// Game code run by the engine (an update, a bound operation, a delayed call, a timed sequence)
// may throw. The engine catches it at that boundary and logs one line, "<what> stopped on an
// exception: <why>"; the rest of the frame and the game go on.
#include <exception>
#include <string>
#include <utility>

namespace platform {

// Logs the exception in flight (call it from a catch block) under `what`.
void logStoppedOnException(const std::string& what);

// Runs `body`; on an exception logs it under `describe()`, built only then. True when `body`
// ran to its end.
template <typename Body, typename Describe>
bool runGuarded(Body&& body, Describe&& describe) {
    try {
        std::forward<Body>(body)();
        return true;
    } catch (...) {
        logStoppedOnException(std::forward<Describe>(describe)());
        return false;
    }
}

}  // namespace platform
