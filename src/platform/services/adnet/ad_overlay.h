#pragma once
// What the ad layer puts on screen, for the renderer to draw over the game, and the pointer
// input and script hooks that act on it. Coordinates are canvas units of the 1080x1920
// portrait canvas, y growing up from the bottom-left like the rest of the engine.
#include <optional>
#include <string>
#include <vector>

#include "platform/scene/math.h"

namespace platform::adnet {

inline constexpr float kCanvasWidth = 1080;
inline constexpr float kCanvasHeight = 1920;
inline constexpr float kCanvasUnitsPerDp = 3;

enum class TextAlign { Left, Center, Right };

// A filled (rounded) rectangle, or a line of text inside `rect`.
struct OverlayElement {
    enum class Kind { FilledRect, Text };
    Kind kind = Kind::FilledRect;
    Rect rect;
    Color color;
    float cornerRadius = 0;
    std::string text;
    float fontSize = 0;
    TextAlign align = TextAlign::Center;
};

// Back to front: banners, then the full-screen card, then the inspector.
std::vector<OverlayElement> overlayElements();

// True when the overlay took the pointer: a shown full-screen ad or the open inspector takes
// every press; banners take presses on themselves. handleClick acts (close button, clicks).
bool handlePointerDown(float canvasX, float canvasY);
bool handleClick(float canvasX, float canvasY);

// Script hooks. closeShownAd closes the full-screen ad on screen (no reward unless already
// earned); rewardShownAd watches it to its reward and then closes it. Both do nothing when
// no ad is on screen.
void closeShownAd();
void rewardShownAd();
// "app-open", "interstitial", "rewarded" or "rewarded-interstitial" while one is on screen.
std::optional<std::string> shownAdFormat();
// The canvas rectangle of the card's close button while a full-screen ad is on screen.
std::optional<Rect> closeButtonRect();

// Every known unit with its format and state, one line each (what the inspector draws).
std::string inspectorText();
bool isAdInspectorOpen();
// Closes the inspector as its close button does; its closed callback then runs.
void closeAdInspector();

}  // namespace platform::adnet
