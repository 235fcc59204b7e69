#pragma once
// The analytics layer: an asynchronous dependency check with named statuses, and event
// logging. Every event handed over is appended as one JSON line to <data dir>/analytics.jsonl
// and kept in memory, so play scripts can check what the game sent.
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::analytics {

enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdaterequired,
    UnavailableUpdating,
    UnavailableOther,
};

// "Available", "UnavailableDisabled", ...
std::string_view dependencyStatusName(DependencyStatus status);
bool dependencyStatusFromName(std::string_view name, DependencyStatus& status);

// Where analytics.jsonl goes; empty keeps events in memory only.
void setDataDir(const std::filesystem::path& dir);

// The outcome of later checks and how long (game time) each takes before it completes.
// Defaults: Available after 50 ms, so events sent at start-up are really early.
void setDependencyCheckResult(DependencyStatus status,
                              std::chrono::milliseconds delay = std::chrono::milliseconds(50));
// Completes on another thread, in the first frame whose game time has passed the delay.
void checkAndFixDependenciesAsync(std::function<void(DependencyStatus)> completion);
// Once per frame (the run's frame hook): completes the checks now due, each on its own thread,
// and returns once their callbacks have run, so that the run is the same at any speed.
void advanceDependencyChecks(double gameTimeSeconds);
// Completes every check started so far, due or not, and returns once they have.
void waitForDependencyChecksForTesting();

void logEvent(std::string_view name);
void logEvent(std::string_view name, std::string_view parameterName,
              std::string_view parameterValue);

struct HandedEvent {
    std::string name;
    std::string parameterName;  // empty for a bare event
    std::string parameterValue;
    friend bool operator==(const HandedEvent&, const HandedEvent&) = default;
};
std::vector<HandedEvent> handedEvents();
// True when an event of that name (and, when given, that parameter and value) was handed over.
bool wasEventHanded(std::string_view name, std::string_view parameterName = {},
                    std::string_view parameterValue = {});

struct App {
    std::string name;
};
// The default app instance; the first call initialises the SDK.
App& defaultApp();
bool isInitialized();

// Forgets events, the data dir and the check setting; waits for pending checks first.
void resetForTesting();

}  // namespace platform::analytics
