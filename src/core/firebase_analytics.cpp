/*
 * Opens a gate for wrapped events once the dependency check reports success. The check starts with
 * the component, while both LogEvent overloads are static and consult the shared flag, so callers
 * need no instance.
 */
#include "core/firebase_analytics.h"

#include <fmt/format.h>

#include "platform/services/analytics/analytics.h"
#include "platform/system/log.h"

// Atomic because the check's callback and LogEvent callers may be on different threads.
std::atomic<bool> FirebaseAnalytics::isReady{false};

void FirebaseAnalytics::start() {
    // The callback may outlive this component, so it touches only the static flag and the log.
    platform::analytics::checkAndFixDependenciesAsync([](platform::analytics::DependencyStatus s) {
        if (s != platform::analytics::DependencyStatus::Available) {
            platform::log::error(fmt::format("Could not resolve all Firebase dependencies: {0}",
                                             platform::analytics::dependencyStatusName(s)));
            // A failed check leaves the flag as it was, so an earlier success still counts.
            return;
        }
        isReady = true;
    });
}

void FirebaseAnalytics::LogEvent(std::string_view name, std::string_view parameterName,
                                 std::string_view parameterValue) {
    // Events arriving early are not queued, so they are not sent later.
    if (!isReady) return;
    platform::analytics::logEvent(name, parameterName, parameterValue);
}

void FirebaseAnalytics::LogEvent(std::string_view name) {
    if (!isReady) return;
    platform::analytics::logEvent(name);
}
