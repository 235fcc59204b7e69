/*
 * Keeps one process-wide notice with a game-time window; showing another replaces it, and reading
 * only compares the caller's time with the window.
 */
#include "platform/ui/notice.h"

namespace platform {
namespace {
struct Notice {
    std::string text;
    // The default window ends before it begins, so it matches no time.
    double from = 0, until = -1;
};
Notice& notice() {
    static Notice n;
    return n;
}
}  // namespace

void showNotice(std::string text, double gameTime, double seconds) {
    notice() = {std::move(text), gameTime, gameTime + seconds};
}

std::optional<std::string> noticeAt(double gameTime) {
    const Notice& n = notice();
    if (gameTime < n.from || gameTime >= n.until) return std::nullopt;
    return n.text;
}

void clearNotice() {
    notice() = {};
}

}  // namespace platform
