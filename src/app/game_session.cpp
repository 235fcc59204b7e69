#include "app/game_session.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <iostream>
#include <system_error>

#include "app/game_components.h"
#include "core/game_constants.h"
#include "lookbook/look_keeper.h"
#include "platform/audio/audio.h"
#include "platform/audio/mixer.h"
#include "platform/data/scene_loader.h"
#include "platform/display/display.h"
#include "platform/display/frame_renderer.h"
#include "platform/display/sprite_cache.h"
#include "platform/display/video_start.h"
#include "platform/services/adnet/ad_settings.h"
#include "platform/services/adnet/mobile_ads.h"
#include "platform/services/analytics/analytics.h"
#include "platform/services/analytics/crash_reporter.h"
#include "platform/system/browser.h"
#include "platform/system/log.h"
#include "platform/ui/controller.h"
#include "platform/ui/notice.h"
#include "platform/ui/quit.h"

namespace app {
namespace fs = std::filesystem;

namespace {
std::atomic<bool> gStop{false};
extern "C" void onStopSignal(int) {
    gStop = true;
}
// A stall (a dragged window, a breakpoint) must not make timed sequences leap.
constexpr double kMaxFrameTime = 0.1;
// Where the window's size and full-screen choice are kept between runs.
constexpr const char* kWindowWidthKey = "WindowW";
constexpr const char* kWindowHeightKey = "WindowH";
constexpr const char* kFullscreenKey = "Fullscreen";
// How long an unchanged screen sleeps between looks at the game.
constexpr int kIdleWaitMs = 50;

// Where rasters of the sprites are kept between runs (empty: nowhere).
fs::path rasterCacheDir() {
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg)
        return fs::path(xdg) / "shaadi";
    if (const char* home = std::getenv("HOME"); home && *home)
        return fs::path(home) / ".cache/shaadi";
    return {};
}

// Sprite sizes are indexed per assets folder: runs from other checkouts or folders neither
// read nor rewrite this one's entries, so the index a run reads at its first scene stays the
// size of one game's sprites.
fs::path spriteSizeIndexIn(const fs::path& cache, const fs::path& assets) {
    std::error_code ec;
    fs::path root = fs::absolute(assets, ec);
    if (ec) root = assets;
    char name[32];
    std::snprintf(name, sizeof name, "%016zx",
                  std::hash<std::string>{}(root.lexically_normal().string()));
    return cache / "sprite-sizes.d" / name;
}
}  // namespace

bool stopRequested() {
    return gStop.load() || platform::quitRequested();
}

void installStopSignals() {
    std::signal(SIGINT, onStopSignal);
    std::signal(SIGTERM, onStopSignal);
}

GameSession::GameSession(Options options) : options_(std::move(options)) {}

std::unique_ptr<GameSession> GameSession::start(const Options& options, std::string* error) {
    std::unique_ptr<GameSession> session(new GameSession(options));
    platform::clearQuitRequest();
    const fs::path dataDir = options.dataDir ? *options.dataDir : defaultDataDir();
    if (dataDir.empty()) {
        *error =
            "no data folder: HOME and XDG_DATA_HOME are unset and the current folder is gone; "
            "pass --data-dir DIR";
        return nullptr;
    }
    std::error_code ec;
    fs::create_directories(dataDir, ec);
    if (ec) {
        *error = "cannot create the data folder " + dataDir.string() + ": " + ec.message();
        return nullptr;
    }
    session->dataDir_ = dataDir;
    platform::log::openFile(dataDir / "game.log");
    // Sprite rasters are kept between runs, keyed by each file's content and size: for the
    // window and for the pictures of finished looks.
    platform::render::SpriteCache::setDefaultDiskCache(rasterCacheDir());

    if (options.headless) {
        session->openPreferences();
        installCrashHandlers(dataDir);
        session->setUpGame();
        // Headless, a screen passes in less time than reading the next one takes: the menu
        // and the scenes of a match are read from the start, beside scene 0, and the menu
        // again after each time, for the next trip home.
        // The sprite size index is read first, on this thread: a damaged one is said before
        // anything else is read, never from a read beside the game.
        session->engine_->assets().readSizeIndexNow();
        platform::SceneLoader& loader = session->engine_->sceneLoader();
        loader.readEarly(core::scene::kMainMenu, true);
        for (int scene : {core::scene::kSelection, core::scene::kMatch, core::scene::kDressup})
            loader.readEarly(scene);
        if (!session->loadFirstScene(error)) return nullptr;
        return session;
    }

    // The window: most of a start is SDL connecting to the display, a wait on the display
    // server. Meanwhile a thread of its own opens the preferences, makes the engine, builds
    // scene 0 and lays its first frame out at the window's size (kept in the preferences),
    // making the frame's rasters and texts. Nothing here touches what that thread makes until
    // it has finished.
    installCrashHandlers(dataDir);
    platform::DisplayOptions window;
    std::unique_ptr<platform::render::FrameRenderer> ahead;
    std::string sceneError;
    auto build = [&session, &window, &ahead, &sceneError] {
        session->openPreferences();
        window = session->displayOptions();
        session->setUpGame();
        if (!session->loadFirstScene(&sceneError)) return false;
        ahead = platform::Display::layOutAhead(*session->engine_, window);
        return true;
    };
    std::future<bool> built;
    try {
        built = std::async(std::launch::async, build);
    } catch (const std::system_error&) {
        // no thread to spare: it is all made here, after the display has started
    }
    session->videoStart_ = std::make_unique<platform::VideoStart>();
    const bool sceneBuilt = built.valid() ? built.get() : build();
    std::string why;
    const bool windowOpen = session->openDisplay(window, &why, std::move(ahead));
    if (!windowOpen) {
        *error = "cannot open the window: " + why;
        return nullptr;
    }
    if (!sceneBuilt) {
        *error = sceneError;
        return nullptr;
    }
    // Controllers too (SDL reads its whole table of controller layouts): no press can come
    // before the first frame is shown.
    session->afterFirstFrame_.push_back([session = session.get()] {
        std::string whyNot;
        if (!session->ensureControllers(&whyNot))
            platform::log::info("Playing without controllers: " + whyNot);
    });
    return session;
}

void GameSession::installCrashHandlers(const fs::path& dataDir) {
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
    // The sanitizers report crashes themselves; our handlers would hide their reports.
    // Installing also logs a line for each report a crash of an earlier run left. The signal
    // stack is the calling thread's: this is called on the main thread.
    platform::analytics::installCrashHandlers(dataDir);
#else
    (void)dataDir;
#endif
}

void GameSession::openPreferences() {
    // openPreferenceStore has said why when it gives nothing: the game plays without saving.
    prefs_ = platform::openPreferenceStore(dataDir_ / "prefs.sqlite");
    if (!prefs_) prefs_ = platform::makeUnsavedPreferenceStore();
    platform::setPreferences(prefs_.get());
    // The player hears once that progress is not being kept; the store keeps trying.
    platform::setWriteFailureListener([this](const std::string&) {
        if (unsavedNoticeShown_) return;
        unsavedNoticeShown_ = true;
        platform::log::error(kUnsavedNotice);
        platform::showNotice(kUnsavedNotice, engine_ ? engine_->time() : 0);
    });
}

void GameSession::setUpGame() {
    const Options& options = options_;
    platform::analytics::setDataDir(dataDir_);
    if (options.adsSettings && !platform::adnet::loadSettings(*options.adsSettings)) {
        // loadSettings has logged why; the built-in network settings stay.
    }
    platform::setBrowserHeadless(options.headless);

    const fs::path assets = chooseAssetsDir(options);
    engine_ = std::make_unique<platform::Engine>(
        platform::EngineConfig{assets, options.seed, options.developer});
    // Beside the rasters: the sprites' sizes, so that a scene's sizes are one read.
    if (const fs::path cache = rasterCacheDir(); !cache.empty())
        engine_->assets().keepSizesIn(spriteSizeIndexIn(cache, assets));
    // Simulated services live in game time; headless, the worker's deliveries too.
    platform::adnet::setWorkerDeliveryInStep(options.headless);
    engine_->addFrameStartHook([](double now) {
        platform::adnet::pumpMainThread(now);
        platform::analytics::advanceDependencyChecks(now);
        platform::reapBrowserChildren();
    });
    engine_->addFrameStartHook([this](double) {
        if (controllers_) controllers_->poll(engine_->input());
    });
    // The ad card takes the pointer from the first frame, drawn or not.
    platform::installAdPointerRouting(*engine_);
    registerGameComponents();
    // Every finished look is kept in the lookbook, beside the preferences. The window shows
    // its first frame first (no look finishes before it): the lookbook's table may still have
    // to be made, a wait on the disk.
    if (options.headless) {
        lookbook::installLookKeeping(*engine_, dataDir_);
    } else {
        afterFirstFrame_.push_back([this] {
            lookbook::installLookKeeping(*engine_, dataDir_);
            if (lookbook::LookKeeper* keeper = lookbook::keeper())
                keeper->setWaitForPictures(false);
        });
    }

    if (options.recordAudio) {
        // The recording follows game time: each frame mixes the time it advanced.
        auto recorder = std::make_unique<platform::RecordingAudioDevice>(*options.recordAudio);
        platform::RecordingAudioDevice* device = recorder.get();
        platform::setAudioDevice(std::move(recorder));
        platform::Engine* engine = engine_.get();
        engine->addFrameStartHook(
            [device, engine](double) { device->advance(engine->deltaTime()); });
    } else if (!options.headless) {
        // The sound card opens once the first frame is shown; sounds wait for it.
        platform::BackgroundAudio audio = platform::makeSdlAudioDeviceOpenedLater();
        platform::setAudioDevice(std::move(audio.device));
        openAudio_ = std::move(audio.openInBackground);
    }
}

bool GameSession::loadFirstScene(std::string* error) {
    if (engine_->loadSceneNow(core::scene::kSplash)) return true;
    *error = engine_->sceneLoader().lastError();
    return false;
}

GameSession::~GameSession() {
    platform::setWriteFailureListener(nullptr);
    platform::clearNotice();
    lookbook::stopLookKeeping();
    // The engine's objects go before the devices they play and draw on.
    engine_.reset();
    platform::setAudioDevice(nullptr);
    controllers_.reset();
    display_.reset();
    videoStart_.reset();
    platform::setPreferences(nullptr);
    prefs_.reset();
    platform::log::closeFile();
}

platform::DisplayOptions GameSession::displayOptions() const {
    platform::DisplayOptions display;
    display.width = options_.windowWidth;
    display.height = options_.windowHeight;
    display.headless = options_.headless;
    display.fullscreen = options_.fullscreen;
    if (!options_.headless) {
        // The window opens as the player left it, unless the command line says otherwise.
        platform::PreferenceStore& prefs = platform::preferences();
        const int w = prefs.getInt(kWindowWidthKey), h = prefs.getInt(kWindowHeightKey);
        if (!options_.windowGiven && w >= kMinWindowSide && h >= kMinWindowSide &&
            w <= kMaxWindowSide && h <= kMaxWindowSide) {
            display.width = w;
            display.height = h;
        }
        display.fullscreen = options_.fullscreen || prefs.getInt(kFullscreenKey) == 1;
    }
    display.vsync = options_.vsync;
    return display;
}

bool GameSession::ensureDisplay(std::string* error) {
    return display_ || openDisplay(displayOptions(), error, nullptr);
}

bool GameSession::openDisplay(const platform::DisplayOptions& display, std::string* error,
                              std::unique_ptr<platform::render::FrameRenderer> ahead) {
    display_ = platform::Display::create(display, error, std::move(ahead));
    return display_ != nullptr;
}

bool GameSession::ensureControllers(std::string* error) {
    if (controllers_) return true;
    controllers_ = platform::Controllers::start(error);
    return controllers_ != nullptr;
}

void GameSession::rememberWindow() {
    if (!display_ || display_->headless()) return;
    platform::PreferenceStore& prefs = platform::preferences();
    const int fullscreen = display_->fullscreen() ? 1 : 0;
    if (prefs.getInt(kFullscreenKey) != fullscreen) prefs.setInt(kFullscreenKey, fullscreen);
    const int w = display_->windowedWidth(), h = display_->windowedHeight();
    if (w >= kMinWindowSide && h >= kMinWindowSide && w <= kMaxWindowSide && h <= kMaxWindowSide) {
        if (prefs.getInt(kWindowWidthKey) != w) prefs.setInt(kWindowWidthKey, w);
        if (prefs.getInt(kWindowHeightKey) != h) prefs.setInt(kWindowHeightKey, h);
    }
}

void GameSession::stepFixed() {
    startDeferred();
    engine_->step(fixedStep());
}

void GameSession::startDeferred() {
    std::vector<std::function<void()>> waiting;
    waiting.swap(afterFirstFrame_);
    for (auto& start : waiting) start();
}

bool GameSession::screenshot(const fs::path& file, std::string* error) {
    if (!ensureDisplay(error)) return false;
    display_->render(*engine_);
    return display_->saveScreenshot(file, error);
}

int GameSession::runWindowed() {
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    bool fullscreen = display_->fullscreen();
    while (!stopRequested()) {
        const auto now = Clock::now();
        const double dt =
            std::min(kMaxFrameTime, std::chrono::duration<double>(now - last).count());
        last = now;
        if (!frame(dt)) break;
        // F11 is kept at once, so that the choice outlives a crash.
        if (display_->fullscreen() != fullscreen) {
            fullscreen = display_->fullscreen();
            rememberWindow();
        }
        // A frame that changed nothing on screen: sleep until input comes or a little time
        // passes, for timed sequences and anything else that may change the picture later.
        if (!lastFrameDrawn_) display_->waitForInput(kIdleWaitMs);
    }
    rememberWindow();
    return 0;
}

bool GameSession::frame(double seconds) {
    // What waits for the first frame to be shown starts with the second.
    if (shownOnce_) startDeferred();
    if (!display_->pollEvents(*engine_)) return false;
    engine_->step(seconds);
    lastFrameDrawn_ = display_->render(*engine_);
    // The next scene's rasters are made while this one shows (a window's: a headless run
    // never waits for a switch's drawing).
    if (!display_->headless()) {
        readLoadingAhead();
        display_->layOutPrepared(*engine_);
    }
    shownOnce_ = true;
    if (openAudio_) {
        openAudio_();
        openAudio_ = nullptr;
    }
    return true;
}

void GameSession::readLoadingAhead() {
    // After the frames that take what was made ahead for this scene.
    constexpr int kFramesFirst = 30;
    if (engine_->sceneLoads() != loadsSeen_) {
        loadsSeen_ = engine_->sceneLoads();
        framesInScene_ = 0;
    }
    if (++framesInScene_ != kFramesFirst) return;
    const int scene = engine_->activeSceneIndex();
    if (scene == core::scene::kSplash || scene == core::scene::kLoading ||
        engine_->sceneLoader().preparing())
        return;
    engine_->prepareScene(core::scene::kLoading);
}

int GameSession::runHeadless(std::optional<double> seconds) {
    const double start = engine_->time();
    while (!stopRequested() && (!seconds || engine_->time() - start + 1e-9 < *seconds)) stepFixed();
    return 0;
}

}  // namespace app
