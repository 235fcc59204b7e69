/*
 * Sends analytics events, either a bare name or the shared gameplay name with a scene word and a
 * button word; the wrapped variant goes through FirebaseAnalytics, the others straight to the
 * platform.
 */
#include "core/analytics_events.h"

#include "core/firebase_analytics.h"
#include "platform/services/analytics/analytics.h"

namespace core {

namespace {
constexpr std::string_view kGameplay = "Gameplay";
}

void logGameplay(std::string_view sceneWord, std::string_view buttonWord) {
    platform::analytics::logEvent(kGameplay, sceneWord, buttonWord);
}

void logBare(std::string_view name) {
    platform::analytics::logEvent(name);
}

void logGameplayWrapped(std::string_view sceneWord, std::string_view buttonWord) {
    FirebaseAnalytics::LogEvent(kGameplay, sceneWord, buttonWord);
}

}  // namespace core
