/*
 * Runs the dependency check when the component starts and finishes the set-up in its completion
 * callback. The callback captures nothing, so it does not depend on this component still existing.
 */
#include "core/crashlytics_initializer.h"

#include <fmt/format.h>

#include "platform/services/analytics/analytics.h"
#include "platform/services/analytics/crash_reporter.h"
#include "platform/system/log.h"

void CrashlyticsInitializer::start() {
    platform::analytics::checkAndFixDependenciesAsync([](platform::analytics::DependencyStatus s) {
        if (s != platform::analytics::DependencyStatus::Available) {
            platform::log::error(fmt::format("Could not resolve all Firebase dependencies: {0}",
                                             platform::analytics::dependencyStatusName(s)));
            // Leaving here skips both the app and the fatal-exception option.
            return;
        }
        // Obtaining the default app initialises the SDK; the option needs it first.
        platform::analytics::defaultApp();
        platform::analytics::setReportUncaughtExceptionsAsFatal(true);
    });
}
