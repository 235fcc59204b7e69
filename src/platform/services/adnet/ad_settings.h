#pragma once
// How the simulated ad network behaves: per-format fill and failure rates, latency, paid
// values, rewards, fault switches and the seed. Read from a JSON file (assets/ads.json) or set
// from code; every draw the network makes comes from generators seeded here.
#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "platform/services/adnet/ad_types.h"

namespace platform::adnet {

// Our simulated network's own published test unit identifiers and test device.
inline constexpr const char* kTestAppOpenUnit = "sim-test/app-open";
inline constexpr const char* kTestBannerUnit = "sim-test/banner";
inline constexpr const char* kTestMrecUnit = "sim-test/banner";  // rectangles share the banner's
inline constexpr const char* kTestInterstitialUnit = "sim-test/interstitial";
inline constexpr const char* kTestRewardedUnit = "sim-test/rewarded";
inline constexpr const char* kTestRewardedInterstitialUnit = "sim-test/rewarded-interstitial";
inline constexpr const char* kTestDeviceId = "5D15C0DE0000000000000000B21DE001";

// The test unit of a format.
const char* testUnitId(AdFormat format);

struct FormatSettings {
    double fillRate = 1.0;    // share of valid requests that return an ad
    double latencyMin = 0.0;  // seconds of game time from request to callback
    double latencyMax = 0.0;
    double loadFailureRate = 0.0;  // share of requests that fail with a network error
    double openFailureRate = 0.0;  // share of shows that fail to open
    int64_t paidValue = 0;         // micros, reported by the paid event
    std::string currencyCode = "INR";
    // Rewarded formats only.
    bool grantsReward = false;
    std::string rewardType;
    double rewardAmount = 0;
    double watchSeconds = 0;  // how long the ad must stay on screen before the reward
    // Full-screen formats: the close button works only after this long on screen.
    double closeAfterSeconds = 0;
    friend bool operator==(const FormatSettings&, const FormatSettings&) = default;
};

// Misbehaviour that real networks show and that the game must survive.
struct FaultSettings {
    bool rewardTwice = false;         // the reward callback runs twice
    bool rewardNever = false;         // the reward is never delivered
    bool rewardAfterClose = false;    // the reward arrives only after the closed event
    bool eventsAfterDestroy = false;  // destroyed ads and views keep calling back
    friend bool operator==(const FaultSettings&, const FaultSettings&) = default;
};

struct AdSettings {
    uint64_t seed = 1;
    double initializeLatency = 0.0;
    std::array<FormatSettings, kAdFormatCount> formats{};
    FaultSettings faults;
    // Production-style unit identifiers the network also serves, by format.
    std::map<std::string, AdFormat> units;
    AdapterStatusMap adapters;

    FormatSettings& format(AdFormat f) { return formats[static_cast<size_t>(f)]; }
    const FormatSettings& format(AdFormat f) const { return formats[static_cast<size_t>(f)]; }
    friend bool operator==(const AdSettings&, const AdSettings&) = default;
};

// The built-in settings (the same values as the shipped assets/ads.json).
AdSettings defaultSettings();
// Everything at once and always filled: the settings tests start from.
AdSettings instantSettings();

struct SettingsParseResult {
    std::optional<AdSettings> settings;
    std::string error;  // "<JSON pointer>: <what is wrong>" when settings is empty
};
// Keys left out keep their default values; unknown keys and out-of-range values are errors.
SettingsParseResult parseSettings(const std::string& jsonText);

// Reads the file into the network. A missing or bad file logs one error line naming the file
// and what is wrong, installs the defaults and returns false.
bool loadSettings(const std::filesystem::path& path);
void setSettings(const AdSettings& settings);
AdSettings currentSettings();

}  // namespace platform::adnet
