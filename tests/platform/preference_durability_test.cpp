#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <random>
#include <vector>

#include "kill_rounds.h"
#include "platform/system/log.h"
#include "platform/system/preference_store.h"
#include "scratch_dir.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

using kill_rounds::integrityCheck;

// Opens the store and writes key i = i from `first` on, reporting each write that returned.
[[noreturn]] void writeUntilKilled(const fs::path& file, int first, int reportFd) {
    auto store = openPreferenceStore(file);
    if (!store) _exit(3);
    for (int i = first;; ++i) {
        store->setInt(std::to_string(i), i);
        kill_rounds::report(reportFd, i);
    }
}

TEST(PreferenceDurabilityTest, AKilledWriterLosesNoReturnedWriteAndLeavesAHealthyFile) {
    const scratch::ScratchDir dir("prefs-durability");
    const fs::path file = dir / "prefs.db";
    std::mt19937 random(1234);
    // The first round is killed almost at once, to land inside creating the file.
    std::vector<int> delaysMs = {1};
    for (int round = 0; round < 7; ++round) {
        delaysMs.push_back(std::uniform_int_distribution<int>(2, 80)(random));
    }

    int next = 0;
    size_t totalReported = 0;
    for (int delayMs : delaysMs) {
        SCOPED_TRACE(testing::Message() << "killed after " << delayMs << " ms");
        const auto run = kill_rounds::killAfter<int>(
            [&](int reportFd) { writeUntilKilled(file, next, reportFd); }, delayMs);
        const std::vector<int>& reported = run.reports;
        ASSERT_TRUE(run.killed) << "the writer stopped by itself, status " << run.status;
        totalReported += reported.size();

        // Killed before it created the file, the writer left nothing to check.
        if (fs::exists(file)) EXPECT_EQ(integrityCheck(file), "ok");
        log::clear();
        auto store = openPreferenceStore(file);
        ASSERT_NE(store, nullptr);
        // The next start opens it without a complaint (clearing what a kill while it was made
        // left is only worth an info line).
        for (const LogLine& line : log::lines()) EXPECT_EQ(line.level, LogLevel::Info) << line.text;
        std::vector<int> lost;
        for (int i : reported) {
            if (store->getInt(std::to_string(i)) != i) lost.push_back(i);
        }
        EXPECT_EQ(lost, std::vector<int>{});
        if (!reported.empty()) next = *std::max_element(reported.begin(), reported.end()) + 1;
    }
    EXPECT_GT(totalReported, 0u) << "no write ever returned, so nothing was tested";
}

}  // namespace
}  // namespace platform
