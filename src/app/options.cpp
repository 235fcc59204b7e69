#include "app/options.h"

#include <CLI/CLI.hpp>
#include <cstdlib>
#include <iostream>
#include <regex>

#include "app/play_script.h"

namespace app {
namespace fs = std::filesystem;

ParseOutcome parseOptions(int argc, char** argv, Options& options) {
    CLI::App cli{"Shaadi Stylist: dress and make up a bride for her wedding."};
    cli.set_version_flag("--version", std::string("shaadi ") + SHAADI_VERSION);
    std::string window, script, dataDir, assets, ads, screenshot, recordAudio;
    std::string vsync = "on";
    cli.add_flag("--headless", options.headless,
                 "run without a window, in fixed time steps, as fast as possible");
    cli.add_option("--script", script,
                   "run a play script; exit 0 when every line held, 1 otherwise");
    cli.add_option("--data-dir", dataDir,
                   "preferences, analytics events, crash reports and the log");
    cli.add_option("--assets", assets, "another assets folder");
    cli.add_option("--seed", options.seed, "seed of the random generator");
    cli.add_option("--ads", ads, "ad network settings (JSON)");
    cli.add_option("--fps", options.fps, "headless frames per second of game time")
        ->check(CLI::Range(1, 1000));
    cli.add_option("--window", window,
                   "window size, WxH (default 540x960, or the size the window had last time)");
    cli.add_flag("--fullscreen", options.fullscreen,
                 "open the window in full screen (F11 switches; the choice is remembered)");
    cli.add_flag("--trace", options.trace,
                 "echo each play-script line to standard output once it has completed");
    cli.add_option("--screenshot", screenshot, "write the last frame as PNG when the run ends");
    cli.add_option("--run-seconds", options.runSeconds,
                   "headless without a script: stop after this much game time")
        ->check(CLI::PositiveNumber);
    cli.add_flag("--dev", options.developer,
                 "show developer tools: the ad test button on the main menu (F12 opens it anyway)");
    cli.add_option("--record-audio", recordAudio,
                   "mix the game's sound in game time into this WAV file instead of playing it");
    cli.add_option("--vsync", vsync,
                   "windowed: wait for the screen's refresh before showing a frame (on|off, "
                   "default on)")
        ->check(CLI::IsMember({"on", "off"}));
    bool scriptHelp = false;
    cli.add_flag("--script-help", scriptHelp,
                 "list the play-script commands with their arguments and meanings");
    auto usage = [](const std::string& why) {
        std::cerr << "shaadi: " << why << "\nusage: see shaadi --help\n";
        return ParseOutcome::Exit2;
    };
    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        std::cout << cli.help();
        return ParseOutcome::Exit0;
    } catch (const CLI::CallForVersion&) {
        std::cout << "shaadi " << SHAADI_VERSION << "\n";
        return ParseOutcome::Exit0;
    } catch (const CLI::ParseError& e) {
        std::cerr << "shaadi: " << e.what()
                  << "\nusage: shaadi [--headless] [--script FILE] [--data-dir DIR] "
                     "[--assets DIR] [--seed N] [--ads FILE] [--fps N] [--window WxH] [--trace] "
                     "[--screenshot FILE] (see --help)\n";
        return ParseOutcome::Exit2;
    }
    if (scriptHelp) {
        std::cout << scriptUsage();
        return ParseOutcome::Exit0;
    }
    // A path option given with nothing after it is a mistake, not a request for the default.
    for (const char* name : {"--script", "--data-dir", "--assets", "--ads", "--screenshot"}) {
        if (cli.count(name) > 0 && cli[name]->as<std::string>().empty())
            return usage(std::string(name) + " needs a path, not an empty word");
    }
    if (options.runSeconds && !(*options.runSeconds > 0 && *options.runSeconds <= kMaxRunSeconds))
        return usage("--run-seconds expects a number of seconds above 0, at most 1000000");
    if (cli.count("--window") > 0) {
        std::smatch m;
        static const std::regex size("^([0-9]{1,5})x([0-9]{1,5})$");
        if (!std::regex_match(window, m, size))
            return usage("--window expects WxH, for example 540x960");
        options.windowGiven = true;
        options.windowWidth = std::stoi(m[1]);
        options.windowHeight = std::stoi(m[2]);
        if (options.windowWidth < kMinWindowSide || options.windowHeight < kMinWindowSide ||
            options.windowWidth > kMaxWindowSide || options.windowHeight > kMaxWindowSide) {
            return usage("--window sides go from " + std::to_string(kMinWindowSide) + " to " +
                         std::to_string(kMaxWindowSide) + " pixels");
        }
    }
    if (!script.empty()) options.script = script;
    if (!dataDir.empty()) options.dataDir = dataDir;
    if (!assets.empty()) options.assetsDir = assets;
    if (!ads.empty()) options.adsSettings = ads;
    if (!screenshot.empty()) options.screenshot = screenshot;
    if (!recordAudio.empty()) options.recordAudio = recordAudio;
    options.vsync = vsync == "on";
    return ParseOutcome::Run;
}

fs::path defaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return fs::path(xdg) / "shaadi";
    if (const char* home = std::getenv("HOME"); home && *home)
        return fs::path(home) / ".local/share/shaadi";
    // Neither is set: beside where the game was started, if that folder still exists.
    std::error_code ec;
    const fs::path here = fs::current_path(ec);
    return ec ? fs::path() : here / ".shaadi";
}

fs::path chooseAssetsDir(const Options& options) {
    if (options.assetsDir) return *options.assetsDir;
    std::error_code ec;
    if (fs::exists("assets/scenes/build.json", ec)) return "assets";
    return SHAADI_SOURCE_ASSETS;
}

}  // namespace app
