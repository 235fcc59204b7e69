#pragma once
// Value types of the ad network layer: formats, anchors, sizes, requests, errors, rewards.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::adnet {

enum class AdFormat { AppOpen, Banner, Interstitial, Rewarded, RewardedInterstitial };
inline constexpr int kAdFormatCount = 5;

// "app-open", "banner", "interstitial", "rewarded", "rewarded-interstitial".
std::string_view adFormatName(AdFormat format);
std::optional<AdFormat> adFormatFromName(std::string_view name);

// Screen anchors of banner views; the numbers are part of the contract.
enum class AdPosition {
    Top = 0,
    Bottom = 1,
    TopLeft = 2,
    TopRight = 3,
    BottomLeft = 4,
    BottomRight = 5,
    Center = 6,
};

enum class ScreenOrientation { Portrait, Landscape };

// A banner size in dp (1 dp = 3 canvas units on the 1080x1920 canvas).
struct AdSize {
    enum class Kind { Standard, MediumRectangle, AnchoredAdaptive };
    // Stands for the full width of the screen when asking for an adaptive size.
    static constexpr int FullWidth = -1;
    static constexpr int ScreenWidthDp = 360;

    int width = 320;
    int height = 50;
    Kind kind = Kind::Standard;

    static AdSize banner() { return {320, 50, Kind::Standard}; }
    static AdSize mediumRectangle() { return {300, 250, Kind::MediumRectangle}; }
    // The anchored adaptive size for the current orientation (the game is portrait only).
    static AdSize anchoredAdaptive(int widthDp);

    std::string toString() const;
    friend bool operator==(const AdSize&, const AdSize&) = default;
};

struct AdRequest {
    std::map<std::string, std::string> extras;
};

// Applies to every later request.
struct RequestConfiguration {
    std::vector<std::string> testDeviceIds;
};

enum class AdapterState { NotReady = 0, Ready = 1 };

struct AdapterStatus {
    AdapterState initializationState = AdapterState::NotReady;
    std::string description;
    int latencyMillis = 0;
    friend bool operator==(const AdapterStatus&, const AdapterStatus&) = default;
};

// Adapter name -> status, in name order.
using AdapterStatusMap = std::map<std::string, AdapterStatus>;

// Revenue of one paid event, in micros of the currency.
struct AdValue {
    int64_t value = 0;
    std::string currencyCode;
};

struct Reward {
    std::string type;
    double amount = 0;
};

struct LoadAdError {
    int code = 0;
    std::string domain = "sim.ads";
    std::string message;
    std::string toString() const;
};

struct AdError {
    int code = 0;
    std::string domain = "sim.ads";
    std::string message;
    std::string toString() const;
};

struct AdInspectorError {
    int code = 0;
    std::string message;
    std::string toString() const;
};

struct ResponseInfo {
    std::string responseId;
    std::string adapterClassName;
    std::string adUnitId;
    std::string toString() const;
};

// Load error codes the simulated network reports.
inline constexpr int kErrorInternal = 0;
inline constexpr int kErrorInvalidRequest = 1;
inline constexpr int kErrorNetwork = 2;
inline constexpr int kErrorNoFill = 3;
inline constexpr int kErrorFormatMismatch = 4;
// Show error codes.
inline constexpr int kShowErrorAlreadyUsed = 1;
inline constexpr int kShowErrorNotReady = 2;
inline constexpr int kShowErrorAnotherAdShowing = 3;
inline constexpr int kShowErrorFailedToOpen = 4;

}  // namespace platform::adnet
