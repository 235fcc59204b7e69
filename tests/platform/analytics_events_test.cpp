// Analytics events as JSON Lines, the dependency status names, the default app, and crash
// reports written by a forked child that dies of a fatal signal or an uncaught exception.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "platform/services/analytics/analytics.h"
#include "platform/services/analytics/crash_reporter.h"
#include "platform/system/log.h"
#include "scratch_dir.h"

namespace analytics = platform::analytics;
namespace fs = std::filesystem;

namespace {

// Handed events, the default app and the log live for the whole process, so they are reset around
// each test; files go to a scratch folder of the test's own.
class AnalyticsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        analytics::resetForTesting();
        platform::log::setEchoToStderr(false);
        platform::log::clear();
    }
    void TearDown() override { analytics::resetForTesting(); }
    // Returns the whole file as text; a file that cannot be opened gives an empty string, which
    // then fails the caller's searches.
    static std::string read(const fs::path& path) {
        std::ifstream file(path);
        std::ostringstream text;
        text << file.rdbuf();
        return text.str();
    }
    // Must stay declared above `dir`, which is initialised from it.
    scratch::ScratchDir scratch_{"analytics"};
    const fs::path dir = scratch_.path();
};

TEST_F(AnalyticsTest, EventsAreAppendedAsJsonLinesAndKeptInMemory) {
    analytics::setDataDir(dir);  // created on the first event
    analytics::logEvent("Gameplay", "MainMenu_Scene", "play_btn");
    analytics::logEvent("home_btn");
    // The quote and the newline both need escaping. A raw newline would split this event over two
    // lines, and neither half would parse as JSON.
    analytics::logEvent("Gameplay", "Quote\"Scene", "line\nbreak");

    std::ifstream file(dir / "analytics.jsonl");
    std::vector<nlohmann::json> lines;
    for (std::string line; std::getline(file, line);) lines.push_back(nlohmann::json::parse(line));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]["name"], "Gameplay");
    EXPECT_EQ(lines[0]["param"], "MainMenu_Scene");
    EXPECT_EQ(lines[0]["value"], "play_btn");
    EXPECT_TRUE(lines[0]["time"].is_string());
    EXPECT_EQ(lines[1]["name"], "home_btn");
    // An event logged by name alone leaves these keys out of the file, while the copy in memory
    // holds empty strings for them, as the expected list below shows.
    EXPECT_FALSE(lines[1].contains("param"));
    EXPECT_FALSE(lines[1].contains("value"));
    EXPECT_EQ(lines[2]["value"], "line\nbreak");

    const std::vector<analytics::HandedEvent> expected = {
        {"Gameplay", "MainMenu_Scene", "play_btn"},
        {"home_btn", "", ""},
        {"Gameplay", "Quote\"Scene", "line\nbreak"}};
    EXPECT_EQ(analytics::handedEvents(), expected);
    EXPECT_TRUE(analytics::wasEventHanded("home_btn"));
    EXPECT_TRUE(analytics::wasEventHanded("Gameplay", "MainMenu_Scene", "play_btn"));
    // The value counts in the match too: the name and parameter were logged, but never with this
    // value.
    EXPECT_FALSE(analytics::wasEventHanded("Gameplay", "MainMenu_Scene", "rate_btn"));
}

TEST_F(AnalyticsTest, UnwritableDataDirLogsButKeepsTheEvent) {
    // A regular file cannot have children, so no event file can be created beneath it, whatever
    // the user's permissions.
    std::ofstream(dir / "file") << "x";
    analytics::setDataDir(dir / "file");  // a file where a folder should be
    analytics::logEvent("claim_btn");
    EXPECT_TRUE(platform::log::contains("Analytics: cannot append"));
    EXPECT_TRUE(analytics::wasEventHanded("claim_btn"));
}

TEST_F(AnalyticsTest, StatusNamesRoundTrip) {
    const std::vector<std::pair<analytics::DependencyStatus, std::string>> cases = {
        {analytics::DependencyStatus::Available, "Available"},
        {analytics::DependencyStatus::UnavailableDisabled, "UnavailableDisabled"},
        {analytics::DependencyStatus::UnavailableMissing, "UnavailableMissing"},
        {analytics::DependencyStatus::UnavailableUpdaterequired, "UnavailableUpdaterequired"},
        {analytics::DependencyStatus::UnavailableOther, "UnavailableOther"},
    };
    for (const auto& [status, name] : cases) {
        EXPECT_EQ(analytics::dependencyStatusName(status), name);
        analytics::DependencyStatus parsed = analytics::DependencyStatus::Available;
        EXPECT_TRUE(analytics::dependencyStatusFromName(name, parsed));
        EXPECT_EQ(parsed, status);
    }
    analytics::DependencyStatus parsed;
    EXPECT_FALSE(analytics::dependencyStatusFromName("Fine", parsed));
}

TEST_F(AnalyticsTest, DefaultAppInitialisesOnceAndIsTheSameInstance) {
    // Holds only because SetUp has reset the module; the first defaultApp() call is what
    // initialises it.
    EXPECT_FALSE(analytics::isInitialized());
    analytics::App& first = analytics::defaultApp();
    EXPECT_TRUE(analytics::isInitialized());
    EXPECT_EQ(&first, &analytics::defaultApp());
}

// Runs `body` in a forked child and returns its wait status.
template <typename Body>
int inChild(Body body) {
    // The child gets a copy of the process, so handlers it installs and log lines it writes never
    // reach the parent; only the files and the wait status do. It ends with _exit, which skips
    // destructors and exit handlers, so it neither deletes the parent's scratch folder nor goes on
    // to run the remaining tests.
    const pid_t pid = ::fork();
    if (pid == 0) {
        body();
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // This is the raw wait status, not an exit code: callers must take it apart with WIFSIGNALED,
    // WIFEXITED and their partners.
    return status;
}

void throwHennaError() {
    throw std::runtime_error("the henna ran out");
}
// The exception leaves a noexcept function, so nothing (not even the test runner) catches it.
void throwUncaught() noexcept {
    // The volatile pointer has to be read at run time, so the compiler cannot assume which
    // function is called or that it throws.
    void (*volatile thrower)() = throwHennaError;
    thrower();
}

TEST_F(AnalyticsTest, FatalSignalOrUncaughtExceptionLeavesAReport) {
    struct Case {
        const char* name;
        int signal;
        void (*crash)();
        const char* expected;
    };
    // `signal` is what the child must die of. The uncaught exception expects SIGABRT because
    // leaving a noexcept function calls std::terminate, which ends in abort. The lambdas capture
    // nothing, which is what lets them convert to plain function pointers.
    const std::vector<Case> cases = {
        {"segmentation fault", SIGSEGV, [] { std::raise(SIGSEGV); }, "signal: 11 (SIGSEGV)"},
        {"abort", SIGABRT, [] { std::abort(); }, "reason: SIGABRT"},
        {"floating point", SIGFPE, [] { std::raise(SIGFPE); }, "(SIGFPE)"},
        {"uncaught exception", SIGABRT, throwUncaught,
         "reason: fatal uncaught exception: the henna ran out"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the previous case's report, so that exactly one is found below; the handlers
        // must then recreate the folder themselves.
        fs::remove_all(dir);
        const int status = inChild([&] {
            analytics::setReportUncaughtExceptionsAsFatal(true);
            // A failed install exits normally instead of crashing, so the ASSERT below catches it.
            // The status it prints is the raw one: exit code 3 shows as 768.
            if (!analytics::installCrashHandlers(dir)) ::_exit(3);
            c.crash();
        });
        ASSERT_TRUE(WIFSIGNALED(status)) << "child exit status " << status;
        // Writing the report must not swallow the crash: the process still has to die of the
        // original signal.
        EXPECT_EQ(WTERMSIG(status), c.signal);

        const auto reports = analytics::pendingCrashReports(dir);
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_TRUE(reports[0].filename().string().starts_with("crash-"));
        const std::string report = read(reports[0]);
        EXPECT_NE(report.find(c.expected), std::string::npos) << report;
        EXPECT_NE(report.find("time: "), std::string::npos);
        EXPECT_NE(report.find("backtrace:\n"), std::string::npos);
        // The heading with its newline is 11 characters long, so a report that ends right after it
        // has no frames and fails.
        EXPECT_GT(report.size(), report.find("backtrace:\n") + 11) << "empty backtrace";
    }
}

TEST_F(AnalyticsTest, NextStartReportsALeftOverCrashOnce) {
    // Leaves a real report on disk, which is the only thing the later children inherit from this
    // one.
    const int crashed = inChild([&] {
        analytics::installCrashHandlers(dir);
        std::raise(SIGSEGV);
    });
    ASSERT_TRUE(WIFSIGNALED(crashed));
    ASSERT_EQ(analytics::pendingCrashReports(dir).size(), 1u);

    // Exit code 0: the line was logged and the report is no longer pending.
    auto restart = [&] {
        platform::log::setEchoToStderr(false);
        platform::log::clear();
        analytics::installCrashHandlers(dir);
        const bool found = platform::log::contains("Crash report found: ");
        ::_exit(found && analytics::pendingCrashReports(dir).empty() ? 0 : 1);
    };
    // Both restarts run in children, so each begins without the other's memory. The first must
    // announce the report and take it off the pending list; the second then finds nothing to
    // announce and exits with 1.
    const int first = inChild(restart);
    ASSERT_TRUE(WIFEXITED(first));
    EXPECT_EQ(WEXITSTATUS(first), 0);
    const int second = inChild(restart);
    ASSERT_TRUE(WIFEXITED(second));
    EXPECT_EQ(WEXITSTATUS(second), 1) << "the same report was announced again";
}

TEST_F(AnalyticsTest, UnpreparableCrashFolderTurnsReportingOffWithAMessage) {
    // A plain file already holds this name, so no folder can be made there.
    std::ofstream(dir / "crashes") << "not a folder";
    // A failed EXPECT inside the child would be lost with it, so the outcome is folded into the
    // exit code for the parent to check.
    const int status = inChild([&] {
        platform::log::setEchoToStderr(false);
        const bool installed = analytics::installCrashHandlers(dir);
        ::_exit(!installed && platform::log::contains("Crash reporting is off") ? 0 : 1);
    });
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
