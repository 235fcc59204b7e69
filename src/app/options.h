#pragma once
// The command line of the `shaadi` program.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace app {

struct Options {
    bool headless = false;
    std::optional<std::filesystem::path> script;
    std::optional<std::filesystem::path> dataDir;
    std::optional<std::filesystem::path> assetsDir;
    std::optional<std::filesystem::path> adsSettings;
    std::optional<std::filesystem::path> screenshot;
    uint64_t seed = 0;
    int fps = 60;
    int windowWidth = 540;
    int windowHeight = 960;
    // --window was given: it wins over the size remembered from the last run.
    bool windowGiven = false;
    // Open the window in full screen (also remembered between runs, as F11 leaves it).
    bool fullscreen = false;
    bool trace = false;
    // Developer tools on screen (the main menu's ad test button).
    bool developer = false;
    // Headless without a script: stop after this much game time (runs until a signal otherwise).
    std::optional<double> runSeconds;
    // Mix the game's sound in game time into this WAV file instead of playing it.
    std::optional<std::filesystem::path> recordAudio;
    // Windowed: present in step with the screen's refresh (on) or as soon as a frame is drawn.
    bool vsync = true;
};

// Bounds of what the command line accepts; beyond them a run would only exhaust the machine.
inline constexpr int kMinWindowSide = 16;
inline constexpr int kMaxWindowSide = 4096;
inline constexpr double kMaxRunSeconds = 1e6;

enum class ParseOutcome { Run, Exit0, Exit2 };

// Parses argv; on --help/--version prints and asks for exit 0, on a bad option prints the
// reason with a usage line and asks for exit 2.
ParseOutcome parseOptions(int argc, char** argv, Options& options);

// $XDG_DATA_HOME/shaadi, else ~/.local/share/shaadi, else ./.shaadi; empty when none of these
// can be named (no HOME, no XDG_DATA_HOME and the current folder deleted).
std::filesystem::path defaultDataDir();
// --assets, else ./assets when it holds scenes, else the source tree's assets.
std::filesystem::path chooseAssetsDir(const Options& options);

}  // namespace app
