#pragma once
// Where the loading scene goes next: the theme word a screen left in GameManager names the
// scene. Words match exactly (case included) and are tried in table order.
#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace flow {

struct ThemeRoute {
    std::string_view word;
    int scene;
};

inline constexpr std::array<ThemeRoute, 8> kThemeRoutes{{
    {"selection", 3},
    {"Weddingchallenge", 5},
    {"Bridal", 4},
    {"dresssup", 5},
    {"home", 1},
    {"Mehndi", 6},
    {"WeddingCake", 7},
    {"StageDecor", 8},
}};

// The build index of the first row whose word equals `themeName`; nothing for an unset or
// unknown word.
std::optional<int> sceneForTheme(const std::optional<std::string>& themeName);

}  // namespace flow
