#pragma once
// Where the loading scene goes next: the theme word a screen left in GameManager names the
// scene. Words match exactly (case included) and are tried in table order.
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "core/game_constants.h"

namespace flow {

struct ThemeRoute {
    std::string_view word;
    int scene;
};

inline constexpr std::array<ThemeRoute, 9> kThemeRoutes{{
    {core::theme::kSelection, core::scene::kSelection},
    {core::theme::kWeddingChallenge, core::scene::kDressup},
    {core::theme::kBridal, core::scene::kMatch},
    {core::theme::kDressup, core::scene::kDressup},
    {core::theme::kHome, core::scene::kMainMenu},
    {core::theme::kMehndi, core::scene::kMehndi},
    {core::theme::kWeddingCake, core::scene::kWeddingCake},
    {core::theme::kStageDecor, core::scene::kStageDecor},
    {core::theme::kLookbook, core::scene::kLookbook},
}};

// The build index of the first row whose word equals `themeName`; nothing for an unset or
// unknown word.
std::optional<int> sceneForTheme(const std::optional<std::string>& themeName);

}  // namespace flow
