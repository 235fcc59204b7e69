#pragma once
// The numbers and words the screens share: build indices of the scenes, the theme words a
// screen leaves in GameManager for the loading scene, and the item categories that have a
// role of their own (every other category behaves alike).
#include <string_view>

namespace core {

// Build indices, as assets/scenes/build.json lists the scene files.
namespace scene {
inline constexpr int kSplash = 0;
inline constexpr int kMainMenu = 1;
inline constexpr int kLoading = 2;
inline constexpr int kSelection = 3;
inline constexpr int kMatch = 4;
inline constexpr int kDressup = 5;
inline constexpr int kMehndi = 6;
inline constexpr int kWeddingCake = 7;
inline constexpr int kStageDecor = 8;
inline constexpr int kLookbook = 9;
}  // namespace scene

// Theme words, exactly as the designers spelled them (case included).
namespace theme {
inline constexpr std::string_view kSelection = "selection";
inline constexpr std::string_view kWeddingChallenge = "Weddingchallenge";
inline constexpr std::string_view kBridal = "Bridal";
inline constexpr std::string_view kDressup = "dresssup";
inline constexpr std::string_view kHome = "home";
inline constexpr std::string_view kMehndi = "Mehndi";
inline constexpr std::string_view kWeddingCake = "WeddingCake";
inline constexpr std::string_view kStageDecor = "StageDecor";
inline constexpr std::string_view kLookbook = "Lookbook";
}  // namespace theme

// Item categories with a role.
namespace category {
// Always worn (the skin): restoring it puts its first item back; it drives the extra layers.
inline constexpr int kSkin = 0;
// Mutually exclusive outfits: wearing one hides the other two on the player's model.
inline constexpr int kFirstOutfit = 1;
inline constexpr int kLastOutfit = 3;
// Hair: wearing one hides the default hair; restoring shows it again.
inline constexpr int kHair = 4;
// Jewellery: with one of the outfits it makes the look complete.
inline constexpr int kJewellery = 5;
// The stage backdrop: restoring puts the default backdrop back.
inline constexpr int kBackdrop = 13;
// Eyeshadow: also sets the closed-eye layer.
inline constexpr int kEyeshadow = 15;
// Lens, eyebrow and lips: restoring puts each one's own default back.
inline constexpr int kLens = 17;
inline constexpr int kEyebrow = 18;
inline constexpr int kLips = 19;

constexpr bool isOutfit(int c) {
    return c >= kFirstOutfit && c <= kLastOutfit;
}
constexpr bool hasFaceDefault(int c) {
    return c >= kLens && c <= kLips;
}
}  // namespace category

}  // namespace core
