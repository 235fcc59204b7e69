/*
 * Turns the simulated network's banners, full-screen ad and inspector into a flat list of
 * rectangles and text lines, and routes pointer input back to them. Drawing and hit testing share
 * bannerRect() and kCloseButton, so a press lands on what is drawn. Input is tested from the top
 * layer down: inspector, full-screen ad, banners. The free functions at the end forward to the one
 * SimulatedNetwork, whose methods take mutex_ before reading its state; bannersAt() and the
 * methods ending in Locked rely on a caller that already holds it. Event callbacks are handed to
 * schedule() instead of being called directly from the click code.
 */
#include "platform/services/adnet/ad_overlay.h"

#include <cmath>
#include <set>

#include <fmt/format.h>

#include "platform/services/adnet/simulated_network.h"

namespace platform::adnet {
namespace {

constexpr Color kBackdrop{0.12f, 0.04f, 0.07f, 0.94f};
constexpr Color kIvory{1.0f, 0.97f, 0.9f, 1.0f};
constexpr Color kMaroon{0.5f, 0.07f, 0.16f, 1.0f};
constexpr Color kGold{0.85f, 0.65f, 0.13f, 1.0f};
constexpr Color kRose{0.93f, 0.6f, 0.64f, 1.0f};
constexpr Color kGrey{0.55f, 0.52f, 0.5f, 1.0f};
constexpr Color kInspectorBackdrop{0.08f, 0.08f, 0.1f, 0.96f};

// Covers x 930 to 1040 and y 1770 to 1880, the top right corner, as y grows upwards. The ad card
// and the inspector both use it, for drawing and for clicks.
constexpr Rect kCloseButton{930, 1770, 110, 110};

OverlayElement filled(Rect rect, Color color, float radius = 0) {
    OverlayElement e;
    e.kind = OverlayElement::Kind::FilledRect;
    e.rect = rect;
    e.color = color;
    e.cornerRadius = radius;
    return e;
}

OverlayElement text(std::string s, Rect rect, float size, Color color,
                    TextAlign align = TextAlign::Center) {
    OverlayElement e;
    e.kind = OverlayElement::Kind::Text;
    e.rect = rect;
    e.color = color;
    e.text = std::move(s);
    e.fontSize = size;
    e.align = align;
    return e;
}

std::string displayName(AdFormat format) {
    switch (format) {
        case AdFormat::AppOpen:
            return "App open";
        case AdFormat::Banner:
            return "Banner";
        case AdFormat::Interstitial:
            return "Interstitial";
        case AdFormat::Rewarded:
            return "Rewarded";
        case AdFormat::RewardedInterstitial:
            return "Rewarded interstitial";
    }
    return "";
}

// Where a view of this size sits at its anchor, in canvas units.
Rect bannerRect(AdSize size, AdPosition position) {
    // Sizes arrive in dp and are tripled, with the width capped at the canvas. A 320x50 banner
    // becomes 960x150 units; centred at the top it sits at x 60, y 1770. A width of 400 would give
    // 1200 and is cut to 1080.
    const float w = std::min(kCanvasWidth, size.width * kCanvasUnitsPerDp);
    const float h = size.height * kCanvasUnitsPerDp;
    const float left = 0, centreX = (kCanvasWidth - w) / 2, right = kCanvasWidth - w;
    const float top = kCanvasHeight - h, bottom = 0, centreY = (kCanvasHeight - h) / 2;
    switch (position) {
        case AdPosition::Top:
            return {centreX, top, w, h};
        case AdPosition::Bottom:
            return {centreX, bottom, w, h};
        case AdPosition::TopLeft:
            return {left, top, w, h};
        case AdPosition::TopRight:
            return {right, top, w, h};
        case AdPosition::BottomLeft:
            return {left, bottom, w, h};
        case AdPosition::BottomRight:
            return {right, bottom, w, h};
        case AdPosition::Center:
            return {centreX, centreY, w, h};
    }
    // Reached only by a value outside the enumeration, which is placed like Top.
    return {centreX, top, w, h};
}

void closeButton(std::vector<OverlayElement>& out, bool allowed, const std::string& label) {
    // A radius of half the width turns the square into a circle.
    out.push_back(filled(kCloseButton, allowed ? kGold : kGrey, kCloseButton.w / 2));
    out.push_back(text(label, kCloseButton, 56, kMaroon));
}

}  // namespace

std::vector<OverlayElement> SimulatedNetwork::overlay() {
    std::lock_guard lock(mutex_);
    std::vector<OverlayElement> out;
    for (const auto& [id, banner] : banners_) {
        // bannersAt() applies the same three conditions; keep them in step, or a banner that is
        // not drawn could still take clicks.
        if (banner.destroyed || !banner.visible || !banner.loaded) continue;
        const Rect r = bannerRect(banner.size, banner.position);
        const bool rectangle = banner.size.kind == AdSize::Kind::MediumRectangle;
        out.push_back(filled(r, kRose, rectangle ? 18.0f : 0.0f));
        const std::string label =
            fmt::format("Test ad {}x{}", banner.size.width, banner.size.height);
        // The label takes 40% of the banner's height, up to 48 units: a height of 150 would give
        // 60 and is capped, while 96 gives 38.4.
        out.push_back(text(label, r, std::min(48.0f, r.h * 0.4f), kMaroon));
    }
    if (shown_) {
        const AdFormat format = shown_->ad->format();
        const FormatSettings& fs = settings_.format(format);
        out.push_back(filled({0, 0, kCanvasWidth, kCanvasHeight}, kBackdrop));
        out.push_back(filled({90, 420, 900, 1080}, kIvory, 36));
        out.push_back(filled({90, 1360, 900, 140}, kMaroon, 36));
        out.push_back(text("Test ad - " + displayName(format), {90, 1360, 900, 140}, 56, kIvory));
        out.push_back(text("Simulated network", {90, 960, 900, 90}, 48, kMaroon));
        out.push_back(text(shown_->ad->adUnitId(), {90, 860, 900, 70}, 32, kGrey));
        if (isRewardedFormat(format) && fs.grantsReward) {
            // With shownAt 10, watchSeconds 5 and now_ 12.3, 2.7 seconds are left and the text
            // says 3. Clamping at zero keeps the count from going negative when the time has run
            // out but rewardEarned is not yet set.
            const double left = shown_->shownAt + fs.watchSeconds - now_;
            const std::string status =
                shown_->rewardEarned
                    ? "Reward earned"
                    : fmt::format("Reward in {} s",
                                  static_cast<int>(std::ceil(std::max(0.0, left))));
            out.push_back(text(status, {90, 600, 900, 90}, 52, kGold));
        }
        const double closeIn = shown_->shownAt + fs.closeAfterSeconds - now_;
        // click() asks closeAllowed() as well, so the button's colour and label agree with whether
        // a press on it works. While it is refused, the label counts whole seconds rounded up: 3.8
        // left shows as 4.
        const bool allowed = closeAllowed();
        closeButton(out, allowed,
                    allowed ? "X" : fmt::format("{}", static_cast<int>(std::ceil(closeIn))));
    }
    if (inspectorOpen_) {
        out.push_back(filled({0, 0, kCanvasWidth, kCanvasHeight}, kInspectorBackdrop));
        const std::string all = inspectorTextLocked();
        float y = 1640;
        size_t start = 0;
        // Splits the text at newlines, one element per line. For "ab\ncd" the passes cover 0 to 2
        // and 3 to 5, then start becomes 6, past the size of 5, and the loop ends. The first line
        // is the title, drawn larger at y 1640; the following lines sit at 1530, 1474 and so on
        // downwards.
        while (start <= all.size()) {
            size_t end = all.find('\n', start);
            if (end == std::string::npos) end = all.size();
            const bool title = start == 0;
            out.push_back(text(all.substr(start, end - start), {60, y, 960, title ? 90.f : 50.f},
                               title ? 60.f : 30.f, kIvory, TextAlign::Left));
            y -= title ? 110 : 56;
            start = end + 1;
        }
        closeButton(out, true, "X");
    }
    return out;
}

// The caller must hold mutex_. Hits come back in the iteration order of banners_, which is also
// the drawing order in overlay(), so the last one is the topmost. A banner whose view no longer
// exists is left out, and the returned pointers keep the other views alive.
std::vector<std::shared_ptr<BannerView>> SimulatedNetwork::bannersAt(float x, float y) {
    std::vector<std::shared_ptr<BannerView>> hits;
    for (const auto& [id, banner] : banners_) {
        if (banner.destroyed || !banner.visible || !banner.loaded) continue;
        if (!bannerRect(banner.size, banner.position).contains({x, y})) continue;
        if (auto view = banner.view.lock()) hits.push_back(std::move(view));
    }
    return hits;
}

// Only reports whether the overlay takes the press; closing and click events happen in click().
bool SimulatedNetwork::pointerDown(float x, float y) {
    std::lock_guard lock(mutex_);
    return inspectorOpen_ || shown_ || !bannersAt(x, y).empty();
}

bool SimulatedNetwork::click(float x, float y) {
    std::lock_guard lock(mutex_);
    if (inspectorOpen_) {
        // The open inspector swallows clicks outside its button too, so nothing beneath it reacts.
        if (kCloseButton.contains({x, y})) closeInspectorLocked();
        return true;
    }
    if (shown_) {
        if (kCloseButton.contains({x, y})) {
            // A press on the button before closing is allowed does nothing, yet still counts as
            // taken and does not reach the game.
            if (closeAllowed()) closeShownLocked();
        } else {
            // The lambda holds its own shared pointer, so the ad outlives the wait for the
            // callback even if shown_ is cleared first.
            const std::shared_ptr<FullScreenAd> ad = shown_->ad;
            schedule(0, ad->id(), [ad] { raiseEvent(ad->onAdClicked); });
        }
        return true;
    }
    const auto hits = bannersAt(x, y);
    if (hits.empty()) return false;
    // The view drawn last is on top.
    const std::shared_ptr<BannerView> view = hits.back();
    // A banner click queues three events with no delay: the click, then the content it leads to
    // opening and closing. Each lambda keeps the view alive until it has run.
    schedule(0, view->id(), [view] { raiseEvent(view->onAdClicked); });
    schedule(0, view->id(), [view] { raiseEvent(view->onAdFullScreenContentOpened); });
    schedule(0, view->id(), [view] { raiseEvent(view->onAdFullScreenContentClosed); });
    return true;
}

void SimulatedNetwork::closeShown() {
    std::lock_guard lock(mutex_);
    // Makes no closeAllowed() check here, unlike click(), so a script need not wait for the button
    // to become active.
    closeShownLocked();
}

void SimulatedNetwork::rewardShown() {
    std::lock_guard lock(mutex_);
    if (!shown_) return;
    // The reward is earned before the close, while shown_ still refers to the ad. The call does
    // not wait for watchSeconds, and other formats are just closed.
    if (isRewardedFormat(shown_->ad->format())) earnReward();
    closeShownLocked();
}

std::optional<std::string> SimulatedNetwork::shownFormat() {
    std::lock_guard lock(mutex_);
    if (!shown_) return std::nullopt;
    return std::string(adFormatName(shown_->ad->format()));
}

std::optional<Rect> SimulatedNetwork::closeRect() {
    std::lock_guard lock(mutex_);
    // The open inspector also yields the rectangle, as it draws its button in the same place. The
    // result does not tell whether the button is active yet.
    if (!shown_ && !inspectorOpen_) return std::nullopt;
    return kCloseButton;
}

std::string SimulatedNetwork::inspectorText() {
    std::lock_guard lock(mutex_);
    return inspectorTextLocked();
}

// The caller must hold mutex_: overlay() calls this with the lock already taken, and
// inspectorText() takes it first. Units are listed with the test units first in format order, then
// those from the settings, then those with statistics.
std::string SimulatedNetwork::inspectorTextLocked() const {
    std::string out = "Ad inspector";
    std::vector<std::string> order;
    std::set<std::string> seen;
    auto add = [&](const std::string& unit) {
        // insert() reports whether the unit is new, so one found in several sources gets a single
        // line at its first position.
        if (seen.insert(unit).second) order.push_back(unit);
    };
    for (int i = 0; i < kAdFormatCount; ++i) add(testUnitId(static_cast<AdFormat>(i)));
    for (const auto& [unit, format] : settings_.units) add(unit);
    for (const auto& [unit, stats] : units_) add(unit);
    for (const std::string& unit : order) {
        const auto stats = units_.find(unit);
        const std::optional<AdFormat> format = formatOfUnit(unit);
        const std::string formatName =
            format ? std::string(adFormatName(*format)) : std::string("unknown");
        if (stats == units_.end()) {
            out += fmt::format("\n{} [{}] not requested", unit, formatName);
        } else {
            out += fmt::format("\n{} [{}] {}; requests {}, filled {}, failed {}", unit, formatName,
                               stats->second.state, stats->second.requests, stats->second.filled,
                               stats->second.failed);
        }
    }
    if (shown_) {
        out += fmt::format("\nOn screen: {} ({})", adFormatName(shown_->ad->format()),
                           shown_->ad->adUnitId());
    }
    out += mainThread_ ? "\nEvents: main thread" : "\nEvents: worker thread";
    return out;
}

bool SimulatedNetwork::inspectorOpen() {
    std::lock_guard lock(mutex_);
    return inspectorOpen_;
}

void SimulatedNetwork::closeInspector() {
    std::lock_guard lock(mutex_);
    closeInspectorLocked();
}

void SimulatedNetwork::closeInspectorLocked() {
    // Closing an inspector that is not open queues nothing, so a repeated close does not run the
    // callback again.
    if (!inspectorOpen_) return;
    inspectorOpen_ = false;
    schedule(0, 0, [closed = std::move(inspectorClosed_)] {
        if (closed) closed(std::nullopt);
    });
    // A moved-from callback may be left in an unspecified state, so it is emptied explicitly.
    inspectorClosed_ = nullptr;
}

std::vector<OverlayElement> overlayElements() {
    return SimulatedNetwork::get().overlay();
}
bool handlePointerDown(float x, float y) {
    return SimulatedNetwork::get().pointerDown(x, y);
}
bool handleClick(float x, float y) {
    return SimulatedNetwork::get().click(x, y);
}
void closeShownAd() {
    SimulatedNetwork::get().closeShown();
}
void rewardShownAd() {
    SimulatedNetwork::get().rewardShown();
}
std::optional<std::string> shownAdFormat() {
    return SimulatedNetwork::get().shownFormat();
}
std::optional<Rect> closeButtonRect() {
    return SimulatedNetwork::get().closeRect();
}
std::string inspectorText() {
    return SimulatedNetwork::get().inspectorText();
}
bool isAdInspectorOpen() {
    return SimulatedNetwork::get().inspectorOpen();
}
void closeAdInspector() {
    SimulatedNetwork::get().closeInspector();
}

}  // namespace platform::adnet
