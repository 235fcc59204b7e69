#include "platform/services/analytics/analytics.h"

#include <ctime>
#include <fstream>
#include <mutex>
#include <thread>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/system/log.h"

namespace platform::analytics {
namespace {

constexpr std::string_view kStatusNames[] = {
    "Available",           "UnavailableDisabled",   "UnavailableInvalid",
    "UnavailableMissing",  "UnavailablePermission", "UnavailableUpdaterequired",
    "UnavailableUpdating", "UnavailableOther",
};

struct State {
    std::mutex mutex;
    std::filesystem::path dataDir;
    std::vector<HandedEvent> events;
    DependencyStatus checkResult = DependencyStatus::Available;
    std::chrono::milliseconds checkDelay{50};
    std::vector<std::thread> checks;
    bool initialized = false;
    App app{"[DEFAULT]"};

    // The log must outlive the check threads joined below.
    State() { log::lineCount(); }
    ~State() {
        for (std::thread& t : checks) t.join();
    }
};

State& state() {
    static State s;
    return s;
}

std::string utcTimestamp() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    const auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() %
        1000;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
    return fmt::format("{}.{:03}Z", text, millis);
}

void hand(HandedEvent event, bool hasParameter) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    if (!s.dataDir.empty()) {
        nlohmann::json line;
        line["time"] = utcTimestamp();
        line["name"] = event.name;
        if (hasParameter) {
            line["param"] = event.parameterName;
            line["value"] = event.parameterValue;
        }
        std::error_code ec;
        std::filesystem::create_directories(s.dataDir, ec);
        std::ofstream file(s.dataDir / "analytics.jsonl", std::ios::app);
        if (file) {
            file << line.dump() << '\n';
        } else {
            log::error(fmt::format("Analytics: cannot append to {}",
                                   (s.dataDir / "analytics.jsonl").string()));
        }
    }
    s.events.push_back(std::move(event));
}

}  // namespace

std::string_view dependencyStatusName(DependencyStatus status) {
    return kStatusNames[static_cast<size_t>(status)];
}

bool dependencyStatusFromName(std::string_view name, DependencyStatus& status) {
    for (size_t i = 0; i < std::size(kStatusNames); ++i) {
        if (kStatusNames[i] == name) {
            status = static_cast<DependencyStatus>(i);
            return true;
        }
    }
    return false;
}

void setDataDir(const std::filesystem::path& dir) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.dataDir = dir;
}

void setDependencyCheckResult(DependencyStatus status, std::chrono::milliseconds delay) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.checkResult = status;
    s.checkDelay = delay;
}

void checkAndFixDependenciesAsync(std::function<void(DependencyStatus)> completion) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.checks.emplace_back(
        [status = s.checkResult, delay = s.checkDelay, completion = std::move(completion)] {
            std::this_thread::sleep_for(delay);
            if (completion) completion(status);
        });
}

void waitForDependencyChecksForTesting() {
    std::vector<std::thread> checks;
    {
        State& s = state();
        std::lock_guard lock(s.mutex);
        checks.swap(s.checks);
    }
    for (std::thread& t : checks) t.join();
}

void logEvent(std::string_view name) {
    hand({std::string(name), {}, {}}, false);
}

void logEvent(std::string_view name, std::string_view parameterName,
              std::string_view parameterValue) {
    hand({std::string(name), std::string(parameterName), std::string(parameterValue)}, true);
}

std::vector<HandedEvent> handedEvents() {
    State& s = state();
    std::lock_guard lock(s.mutex);
    return s.events;
}

bool wasEventHanded(std::string_view name, std::string_view parameterName,
                    std::string_view parameterValue) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    for (const HandedEvent& e : s.events) {
        if (e.name != name) continue;
        if (parameterName.empty() ||
            (e.parameterName == parameterName && e.parameterValue == parameterValue)) {
            return true;
        }
    }
    return false;
}

App& defaultApp() {
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.initialized = true;
    return s.app;
}

bool isInitialized() {
    State& s = state();
    std::lock_guard lock(s.mutex);
    return s.initialized;
}

void resetForTesting() {
    waitForDependencyChecksForTesting();
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.dataDir.clear();
    s.events.clear();
    s.checkResult = DependencyStatus::Available;
    s.checkDelay = std::chrono::milliseconds(50);
    s.initialized = false;
}

}  // namespace platform::analytics
