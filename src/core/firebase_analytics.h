#pragma once
// The game's analytics component: runs the analytics dependency check at scene start and
// forwards wrapped events only once a check has succeeded. Most screens log straight to
// platform::analytics instead (see core/analytics_events.h for which path each event takes).
#include <atomic>
#include <string_view>

#include "platform/scene/component.h"

class FirebaseAnalytics : public platform::Component {
  public:
    // Written once, false to true, from the check's completion thread; never reset in a run.
    static std::atomic<bool> isReady;

    void start() override;

    // Dropped silently until isReady.
    static void LogEvent(std::string_view name, std::string_view parameterName,
                         std::string_view parameterValue);
    static void LogEvent(std::string_view name);
};
