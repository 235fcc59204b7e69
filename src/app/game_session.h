#pragma once
// One run of the game: the data folder, the log, the preference store, the outside-service
// layers, the engine with scene 0 loaded, and (when asked) a display to draw on.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/options.h"
#include "platform/display/display.h"
#include "platform/scene/engine.h"
#include "platform/system/preference_store.h"

namespace platform {
class Controllers;
class Display;
class VideoStart;
namespace render {
class FrameRenderer;
}
}  // namespace platform

namespace app {

// What the player sees once when a write of their progress did not reach the disk.
inline constexpr const char* kUnsavedNotice = "Progress could not be saved";

class GameSession {
  public:
    // Sets up everything and loads scene 0. On failure `error` says why; the caller exits 2.
    static std::unique_ptr<GameSession> start(const Options& options, std::string* error);
    ~GameSession();

    platform::Engine& engine() { return *engine_; }
    // The window, or the headless surface once a screenshot asked for one; null before.
    platform::Display* display() { return display_.get(); }
    const Options& options() const { return options_; }
    // The folder of preferences, analytics events, crash reports and the log.
    const std::filesystem::path& dataDir() const { return dataDir_; }
    // One fixed headless step of 1 / fps seconds.
    void stepFixed();
    double fixedStep() const { return 1.0 / options_.fps; }
    // Draws the current frame and writes it as PNG (headless or windowed).
    bool screenshot(const std::filesystem::path& file, std::string* error);
    // The windowed game: real frame time, until the window closes or a signal arrives.
    int runWindowed();
    // One frame of the windowed game: events, a step of `seconds`, drawing. False once the
    // window was closed.
    bool frame(double seconds);
    // Headless without a script: fixed steps until `seconds` of game time or a signal.
    int runHeadless(std::optional<double> seconds);

    // Game controllers, read at the start of every frame (the window starts them; a play
    // script's first controller line does headless).
    bool ensureControllers(std::string* error);

  private:
    // Every screen but the splash leaves through the loading scene: once one has shown for a
    // moment with nothing else read ahead, the loading scene is read (and laid out) ahead.
    void readLoadingAhead();
    explicit GameSession(Options options);
    bool ensureDisplay(std::string* error);
    bool openDisplay(const platform::DisplayOptions& display, std::string* error,
                     std::unique_ptr<platform::render::FrameRenderer> ahead);
    // The window as the player left it (size, full screen), unless the command line says
    // otherwise; read from the preferences.
    platform::DisplayOptions displayOptions() const;
    // The parts of a start, in this order. Windowed, the last three run on a thread of their
    // own while SDL connects to the display; the crash handlers are installed on the main
    // thread.
    static void installCrashHandlers(const std::filesystem::path& dataDir);
    void openPreferences();
    void setUpGame();
    bool loadFirstScene(std::string* error);
    // The window's size and full-screen choice, kept for the next run.
    void rememberWindow();
    // Windowed, the lookbook and the controllers start with the second frame (or the first
    // fixed step of a play script): the first frame does not wait for them.
    void startDeferred();

    Options options_;
    std::filesystem::path dataDir_;
    std::unique_ptr<platform::PreferenceStore> prefs_;
    std::unique_ptr<platform::Engine> engine_;
    std::unique_ptr<platform::VideoStart> videoStart_;  // held until the display has gone
    std::unique_ptr<platform::Display> display_;
    std::unique_ptr<platform::Controllers> controllers_;
    bool unsavedNoticeShown_ = false;
    bool lastFrameDrawn_ = true;
    bool shownOnce_ = false;
    // Frames the engine's scene has been shown for, counted from its scene load number.
    uint64_t loadsSeen_ = 0;
    int framesInScene_ = 0;
    std::function<void()> openAudio_;  // once the first frame is shown
    std::vector<std::function<void()>> afterFirstFrame_;
};

// Set by SIGINT and SIGTERM: the run ends cleanly at the end of the frame.
bool stopRequested();
void installStopSignals();

}  // namespace app
