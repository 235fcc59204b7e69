// The analytics dependency check completes on another thread, and events logged from several
// threads at once all reach the JSON Lines file whole.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/services/analytics/analytics.h"
#include "scratch_dir.h"

namespace analytics = platform::analytics;
namespace fs = std::filesystem;

namespace {

TEST(AnalyticsThreads, DependencyCheckCompletesOffTheCallingThreadWithItsStatus) {
    analytics::resetForTesting();
    analytics::setDependencyCheckResult(analytics::DependencyStatus::UnavailableMissing,
                                        std::chrono::milliseconds(1));
    std::atomic<bool> done{false};
    std::atomic<bool> onCaller{true};
    std::string name;  // written by the check's thread, read after the join below
    const auto caller = std::this_thread::get_id();
    analytics::checkAndFixDependenciesAsync([&](analytics::DependencyStatus status) {
        name = analytics::dependencyStatusName(status);
        onCaller = std::this_thread::get_id() == caller;
        done = true;
    });
    analytics::waitForDependencyChecksForTesting();
    EXPECT_TRUE(done);
    EXPECT_FALSE(onCaller);
    EXPECT_EQ(name, "UnavailableMissing");
}

// The check's delay is game time: a run that plays a minute in a few milliseconds still sees
// it complete 50 ms into the game, in the same frame every time, on the check's own thread.
TEST(AnalyticsThreads, DependencyCheckCompletesInGameTimeWithinTheFrame) {
    analytics::resetForTesting();
    analytics::setDependencyCheckResult(analytics::DependencyStatus::Available,
                                        std::chrono::milliseconds(50));
    std::atomic<int> completed{0};
    std::atomic<bool> onCaller{true};
    const auto caller = std::this_thread::get_id();
    analytics::checkAndFixDependenciesAsync([&](analytics::DependencyStatus) {
        // A slow callback: the frame must still see it done when it goes on.
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        onCaller = std::this_thread::get_id() == caller;
        ++completed;
    });
    analytics::advanceDependencyChecks(0.016);
    analytics::advanceDependencyChecks(0.033);
    EXPECT_EQ(completed, 0) << "completed before its game time";
    analytics::advanceDependencyChecks(0.05);
    EXPECT_EQ(completed, 1) << "the frame at 50 ms went on without it";
    EXPECT_FALSE(onCaller);
    analytics::advanceDependencyChecks(10);
    EXPECT_EQ(completed, 1);
    analytics::resetForTesting();
}

TEST(AnalyticsThreads, EventsFromManyThreadsAreAllAppendedWhole) {
    analytics::resetForTesting();
    const scratch::ScratchDir dir("analytics-threads");
    analytics::setDataDir(dir.path());
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([t] {
            for (int i = 0; i < 50; ++i) {
                analytics::logEvent("Gameplay", "Thread" + std::to_string(t), std::to_string(i));
            }
        });
    }
    for (auto& thread : threads) thread.join();
    std::ifstream file(dir / "analytics.jsonl");
    int lines = 0;
    for (std::string line; std::getline(file, line); ++lines) {
        EXPECT_TRUE(nlohmann::json::accept(line)) << line;
    }
    EXPECT_EQ(lines, 200);
    EXPECT_EQ(analytics::handedEvents().size(), 200u);
    analytics::resetForTesting();
}

}  // namespace
