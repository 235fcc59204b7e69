#pragma once
// A short line for the player drawn over everything near the bottom of the screen for a few
// seconds of game time ("Progress could not be saved"), from code that has no scene of its own.
#include <optional>
#include <string>

namespace platform {

void showNotice(std::string text, double gameTime, double seconds = 4);
// The notice on screen at that game time, if any.
std::optional<std::string> noticeAt(double gameTime);
void clearNotice();

}  // namespace platform
