/*
 * Turns the ad value types into text and back: format names, size descriptions and the one-line
 * forms of errors and response details. The functions keep no state; the format lookups share one
 * name table, and two of the error types share one formatter.
 */
#include "platform/services/adnet/ad_types.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <fmt/format.h>

namespace platform::adnet {
namespace {

// Indexed by the numeric value of AdFormat, so the order must match the enum: Rewarded is 3 and
// reads "rewarded". adFormatFromName() turns a matching index back into the enum by the same rule.
constexpr std::array<std::string_view, kAdFormatCount> kFormatNames = {
    "app-open", "banner", "interstitial", "rewarded", "rewarded-interstitial"};

std::string errorText(int code, const std::string& domain, const std::string& message) {
    // Doubled braces are fmt's escape for one literal brace.
    return fmt::format("{{ Code: {}, Domain: {}, Message: {} }}", code, domain, message);
}

}  // namespace

std::string_view adFormatName(AdFormat format) {
    return kFormatNames[static_cast<size_t>(format)];
}

std::optional<AdFormat> adFormatFromName(std::string_view name) {
    for (size_t i = 0; i < kFormatNames.size(); ++i) {
        if (kFormatNames[i] == name) return static_cast<AdFormat>(i);
    }
    return std::nullopt;
}

// FullWidth, zero and negative widths become 360 dp. Height is 15% of the width, rounded and held
// to 50..90: 360 gives 54, 320 gives 48 and is raised to 50, 700 gives 105 and is cut to 90.
AdSize AdSize::anchoredAdaptive(int widthDp) {
    const int width = widthDp == FullWidth || widthDp <= 0 ? ScreenWidthDp : widthDp;
    // Portrait anchored banners grow with the width, between the standard and a tall banner.
    const int height = std::clamp(static_cast<int>(std::lround(width * 0.15)), 50, 90);
    return {width, height, Kind::AnchoredAdaptive};
}

std::string AdSize::toString() const {
    const char* kindName = kind == Kind::Standard          ? "banner"
                           : kind == Kind::MediumRectangle ? "medium-rectangle"
                                                           : "anchored-adaptive";
    return fmt::format("{} {}x{}", kindName, width, height);
}

std::string LoadAdError::toString() const {
    return errorText(code, domain, message);
}
std::string AdError::toString() const {
    return errorText(code, domain, message);
}
std::string AdInspectorError::toString() const {
    return fmt::format("{{ Code: {}, Message: {} }}", code, message);
}

std::string ResponseInfo::toString() const {
    return fmt::format("{{ Response ID: {}, Adapter: {}, Ad Unit: {} }}", responseId,
                       adapterClassName, adUnitId);
}

}  // namespace platform::adnet
