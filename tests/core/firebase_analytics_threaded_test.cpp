// The dependency checks complete on the analytics layer's own thread, so these run under
// ThreadSanitizer too.
#include <chrono>

#include "core/analytics_events.h"
#include "core/crashlytics_initializer.h"
#include "core/firebase_analytics.h"
#include "core_fixture.h"
#include "platform/scene/engine.h"
#include "platform/services/analytics/analytics.h"
#include "platform/services/analytics/crash_reporter.h"

namespace analytics = platform::analytics;
using analytics::DependencyStatus;

// Analytics state and the static isReady flag belong to the process, not to an engine, so they are
// reset on both sides of each test. Otherwise a successful check in one test would let wrapped
// events through in the next.
class CoreAnalyticsTest : public core_testing::CoreTest {
  protected:
    void SetUp() override {
        CoreTest::SetUp();
        analytics::resetForTesting();
        analytics::setReportUncaughtExceptionsAsFatal(false);
        FirebaseAnalytics::isReady = false;
    }
    void TearDown() override {
        analytics::resetForTesting();
        analytics::setReportUncaughtExceptionsAsFatal(false);
        FirebaseAnalytics::isReady = false;
        CoreTest::TearDown();
    }
    // Starts a component of type T in a scene object and lets its check complete.
    template <typename T>
    void startAndComplete(platform::Engine& engine, DependencyStatus status) {
        // The result has to be set before the step that starts the component. The final wait
        // blocks until the check on the other thread has completed, so the assertions that follow
        // see its outcome and not a race.
        analytics::setDependencyCheckResult(status, std::chrono::milliseconds(0));
        engine.createObject("Services")->addComponent<T>();
        steps(engine);
        analytics::waitForDependencyChecksForTesting();
    }
    // Both components must log this same text, ending in the status name.
    static std::string errorLine(DependencyStatus s) {
        return "Could not resolve all Firebase dependencies: " +
               std::string(analytics::dependencyStatusName(s));
    }
};

TEST_F(CoreAnalyticsTest, WrappedEventsWaitForTheCheckWhileDirectOnesAlwaysGo) {
    // The challenge screen's two buttons pressed before any check has completed.
    core::logGameplayWrapped("MainSlection_Scene", "wedding_btn");
    // Before the check completes, the wrapped calls must hand nothing over, while the direct calls
    // below go out at once. The comparison covers the whole list and its order, and a bare event
    // has an empty parameter name and value.
    FirebaseAnalytics::LogEvent("bare_wrapped");
    core::logGameplay("MainSlection_Scene", "BridalChallenge_btn");
    core::logBare("home_btn");
    EXPECT_EQ(
        analytics::handedEvents(),
        (std::vector<analytics::HandedEvent>{
            {"Gameplay", "MainSlection_Scene", "BridalChallenge_btn"}, {"home_btn", "", ""}}));

    platform::Engine engine(fixtureConfig());
    startAndComplete<FirebaseAnalytics>(engine, DependencyStatus::Available);
    EXPECT_TRUE(FirebaseAnalytics::isReady);
    // The wrapped events are logged again once isReady is set, and only now are they expected
    // among the handed ones.
    core::logGameplayWrapped("MainSlection_Scene", "wedding_btn");
    FirebaseAnalytics::LogEvent("bare_wrapped");
    EXPECT_TRUE(analytics::wasEventHanded("Gameplay", "MainSlection_Scene", "wedding_btn"));
    EXPECT_TRUE(analytics::wasEventHanded("bare_wrapped"));
}

TEST_F(CoreAnalyticsTest, AFailedCheckLogsItsStatusAndKeepsDroppingUntilALaterCheckSucceeds) {
    platform::Engine engine(fixtureConfig());
    for (DependencyStatus s :
         {DependencyStatus::UnavailableMissing, DependencyStatus::UnavailableUpdaterequired,
          DependencyStatus::UnavailableOther}) {
        platform::log::clear();
        // Each pass adds a new object with its own component to the same engine, so each status
        // comes from a separate check.
        startAndComplete<FirebaseAnalytics>(engine, s);
        EXPECT_TRUE(platform::log::contains(errorLine(s)));
        EXPECT_FALSE(FirebaseAnalytics::isReady);
        core::logGameplayWrapped("MainSlection_Scene", "wedding_btn");
    }
    // Covers all three failures together: none of the wrapped events logged in the loop was handed
    // on.
    EXPECT_TRUE(analytics::handedEvents().empty());

    platform::log::clear();
    startAndComplete<FirebaseAnalytics>(engine, DependencyStatus::Available);
    EXPECT_TRUE(FirebaseAnalytics::isReady);
    // The log was cleared before this check, so the text would have to come from the successful
    // run itself.
    EXPECT_FALSE(platform::log::contains("Could not resolve"));
    core::logGameplayWrapped("MainSlection_Scene", "wedding_btn");
    EXPECT_TRUE(analytics::wasEventHanded("Gameplay", "MainSlection_Scene", "wedding_btn"));
}

TEST_F(CoreAnalyticsTest, CrashReportingSwitchesOnOnlyAfterASuccessfulCheck) {
    platform::Engine engine(fixtureConfig());
    startAndComplete<CrashlyticsInitializer>(engine, DependencyStatus::UnavailablePermission);
    EXPECT_TRUE(platform::log::contains(errorLine(DependencyStatus::UnavailablePermission)));
    // A failed check must leave analytics uninitialised as well as the fatal-exception setting
    // off.
    EXPECT_FALSE(analytics::isInitialized());
    EXPECT_FALSE(analytics::reportUncaughtExceptionsAsFatal());
    EXPECT_FALSE(FirebaseAnalytics::isReady) << "its check is its own";

    // A second component repeats the check, so an earlier failure does not block a later success.
    // Even then isReady stays false, because only the FirebaseAnalytics component sets it.
    startAndComplete<CrashlyticsInitializer>(engine, DependencyStatus::Available);
    EXPECT_TRUE(analytics::isInitialized());
    EXPECT_TRUE(analytics::reportUncaughtExceptionsAsFatal());
    EXPECT_FALSE(FirebaseAnalytics::isReady);
}
