/*
 * Keeps one mutex-guarded State for the process, holding both the pending dependency checks and
 * the log of events. A check is stored with a due time in game seconds; the frame call takes out
 * those that are due and runs their callbacks on short-lived threads, joining each. Events go
 * through hand(), which appends a JSON line when a data directory is set and then stores the event
 * in memory. Callbacks are run with the mutex released, so they may call back into these
 * functions.
 */
#include "platform/services/analytics/analytics.h"

#include <algorithm>
#include <ctime>
#include <fstream>
#include <mutex>
#include <thread>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/system/log.h"

namespace platform::analytics {
namespace {

// Indexed by the numeric value of DependencyStatus in both directions, so the order must match the
// enum in the header. A new status needs its name at the same position.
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
    struct Check {
        double due = 0;
        DependencyStatus status = DependencyStatus::Available;
        std::function<void(DependencyStatus)> completion;
    };
    std::vector<Check> checks;  // in the order they were started
    double now = 0;             // game time, as the frames report it
    bool initialized = false;
    App app{"[DEFAULT]"};
};

// Completes each check on a thread of its own, one after the other, and waits for it: the
// caller (the frame) goes on only once the callbacks have run, so a run does the same thing
// every time under the same seed.
void complete(std::vector<State::Check> checks) {
    for (State::Check& check : checks) {
        // Capturing by reference is sound because the join below comes before the loop moves on.
        // An exception that leaves the callback would end the process, as it would escape a
        // std::thread.
        std::thread worker([&check] {
            if (check.completion) check.completion(check.status);
        });
        worker.join();
    }
}

State& state() {
    // Built on first use, under the language's thread-safe initialisation of local statics, so
    // code that runs during start-up can call in.
    static State s;
    return s;
}

std::string utcTimestamp() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    // Keeps just the part below one second: 1700000000123 ms leaves 123, printed as ".123Z". The
    // {:03} pads 7 to "007".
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
    // Held across the file write as well, so lines from several threads do not mix and the file
    // keeps the same order as the list in memory.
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
            // dump() without an indent gives a single line and escapes newlines inside strings, so
            // one event stays one line.
            file << line.dump() << '\n';
        } else {
            log::error(fmt::format("Analytics: cannot append to {}",
                                   (s.dataDir / "analytics.jsonl").string()));
        }
    }
    // Reached even when the file could not be opened, so handedEvents() still reports the event.
    // The move comes last because the JSON above reads the fields.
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
    // The output argument is left as it was when no name matches.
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
    const double delay = std::chrono::duration<double>(s.checkDelay).count();
    // Result and due time are fixed now, so a later setDependencyCheckResult affects just the
    // checks started after it. With now at 2.0 and a delay of 50 ms, the check is due at 2.05.
    s.checks.push_back({s.now + delay, s.checkResult, std::move(completion)});
}

void advanceDependencyChecks(double gameTime) {
    std::vector<State::Check> due;
    {
        State& s = state();
        std::lock_guard lock(s.mutex);
        // Game time is not allowed to run backwards here; an older value leaves the clock where it
        // is.
        s.now = std::max(s.now, gameTime);
        for (auto it = s.checks.begin(); it != s.checks.end();) {
            // The tolerance absorbs rounding: a check due at 0.05 completes on the third frame of
            // 1/60 s, even if the sum falls a hair short.
            if (it->due <= s.now + 1e-9) {
                due.push_back(std::move(*it));
                it = s.checks.erase(it);
            } else {
                ++it;
            }
        }
    }
    // Must stay outside the locked block: a callback that calls logEvent would wait for the mutex
    // while this thread waits for the callback.
    complete(std::move(due));
}

void waitForDependencyChecksForTesting() {
    std::vector<State::Check> checks;
    {
        State& s = state();
        std::lock_guard lock(s.mutex);
        // Swapping empties the shared list, so a check started from inside a callback waits there
        // for a later call.
        checks.swap(s.checks);
    }
    complete(std::move(checks));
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
        // Without a parameter name, a match on the event name is enough and parameterValue is not
        // looked at.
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
    // Runs before the lock is taken, because the callbacks may need the same mutex, and before the
    // clearing, so events they log are forgotten too.
    waitForDependencyChecksForTesting();
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.dataDir.clear();
    s.events.clear();
    s.checkResult = DependencyStatus::Available;
    s.checkDelay = std::chrono::milliseconds(50);
    s.now = 0;
    s.initialized = false;
}

}  // namespace platform::analytics
