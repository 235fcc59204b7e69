/*
 * Finds a theme word's scene by scanning the route table from the top; kBridal, for example, gives
 * kMatch.
 */
#include "flow/theme_routing.h"

namespace flow {

std::optional<int> sceneForTheme(const std::optional<std::string>& themeName) {
    if (!themeName) return std::nullopt;
    for (const ThemeRoute& route : kThemeRoutes) {
        if (route.word == *themeName) return route.scene;
    }
    return std::nullopt;
}

}  // namespace flow
