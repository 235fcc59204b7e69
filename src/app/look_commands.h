#pragma once
// The command line's lookbook commands: --list-looks and --export-look ID FILE. They read the
// data folder's kept looks without starting the game.
#include <cstdint>
#include <optional>
#include <string>

#include "app/options.h"

namespace app {

// Exit status: 0 done, 2 with one line on standard error saying what is wrong.
int runLookCommand(const Options& options);

// A look id as the player writes it: a positive decimal number.
std::optional<std::int64_t> parseLookId(const std::string& text);

}  // namespace app
