#pragma once
// The game's window and its drawing, or a headless offscreen surface that draws the same
// frames for tests and screenshots. The main loop calls pollEvents, steps the engine, then
// render; saveScreenshot writes the last rendered frame.
//
//   auto display = platform::Display::create({.headless = false}, &error);
//   while (display->pollEvents(engine)) { engine.step(dt); display->render(engine); }
//
// The renderer: SDL's GPU renderer where the machine has a GPU, else its software renderer
// (which starts faster and draws faster than OpenGL on a software rasteriser). The
// environment variable SHAADI_RENDERER=software|accelerated overrides the choice.
//
// Each frame is recorded first and compared with the one before: only the rectangles that
// changed are drawn again, and a frame that changed nothing is neither drawn nor presented.
// With the software renderer the window's own pixels are drawn into (and read back for a
// screenshot); otherwise the frame is kept in a texture. SHAADI_DRAW=full (or the options
// below) draws every frame whole into a kept texture instead: the pictures are the same.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/sdl_audio.h"  // makeSdlAudioDevice, set up beside the display
#include "platform/display/x_connection.h"
#include "platform/scene/math.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
union SDL_Event;

namespace platform {

class Engine;
struct AdPointer;
namespace render {
class FrameRenderer;
class DrawList;
class BlitSources;
}  // namespace render

struct DisplayOptions {
    int width = 540;
    int height = 960;
    bool headless = false;
    bool vsync = true;
    // Windowed only: start in full screen (the desktop's own resolution, the picture
    // letterboxed in it); F11 switches either way.
    bool fullscreen = false;
    // Redraw only what changed since the last frame (off: every frame whole).
    bool drawChanges = true;
    // Software renderer: draw into the window itself (off: into a kept texture, then copied).
    bool direct = true;
    // Windowed with vsync and drawn directly (the software renderer paces frames itself): once
    // nobody has touched the game for this long, frames that change only a little (slow
    // ambient motion: falling petals, a twinkle) are shown every second refresh; input, or a
    // bigger change, brings back every refresh at once. Negative (or SHAADI_CALM=off): every
    // refresh always.
    double calmAfterSeconds = 5;
};

class Display {
  public:
    // Windowed: a resizable, HiDPI-aware window titled "Shaadi Stylist", the picture
    // letterboxed to 9:16. Headless: SDL's dummy video driver and an offscreen software
    // surface of width x height. Null with *error set when SDL cannot start.
    static std::unique_ptr<Display> create(const DisplayOptions& options, std::string* error);
    // The same; `ahead` laid the first frame out before the window opened (layOutAhead, may
    // be null): what it made is drawn instead of being made again.
    static std::unique_ptr<Display> create(const DisplayOptions& options, std::string* error,
                                           std::unique_ptr<render::FrameRenderer> ahead);
    // The engine's frame laid out for the window `options` describes, before it opens and on
    // any thread (nothing of SDL's video is touched): its sprites' rasters and its texts are
    // made meanwhile. Null when the window's size cannot be known yet (full screen).
    static std::unique_ptr<render::FrameRenderer> layOutAhead(Engine& engine,
                                                              const DisplayOptions& options);
    // Once the scene the engine reads ahead (Engine::prepareScene) has been read,
    // its first frame is laid out at this window's size, none of the scene's scripts run, and
    // the rasters it asks for are made on background workers for the switch to it. Once per
    // scene read ahead; SHAADI_LAY_OUT_AHEAD=off leaves it to the switch (for benches).
    void layOutPrepared(Engine& engine);
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;
    ~Display();

    // Windowed only: turns mouse, touch and wheel into pointer events in canvas coordinates
    // queued on engine.input() (the ad overlay sees them first), and keys by name. False once
    // the window was closed.
    bool pollEvents(Engine& engine);
    // Draws the frame; windowed it is presented, headless it stays in the offscreen surface.
    // False when the frame is the same as the last one: nothing was drawn or presented.
    bool render(Engine& engine);
    // Windowed: waits up to `ms` for the next input event (at once when one is queued).
    void waitForInput(int ms);
    // The last rendered frame as PNG at the window size.
    bool saveScreenshot(const std::filesystem::path& file, std::string* error = nullptr);
    bool headless() const { return headless_; }

    // Full screen: F11 switches it in the window's event loop. Headless there is none.
    bool fullscreen() const { return fullscreen_; }
    void setFullscreen(bool on);
    // The window's size when it last was not full screen (the size to open it at next time).
    int windowedWidth() const { return windowedW_; }
    int windowedHeight() const { return windowedH_; }

    // The window (or surface) size in SDL's window coordinates.
    int width() const;
    int height() const;
    // The SDL renderer that draws ("software", "opengl", ...).
    std::string rendererName() const;
    // The canvas point under a point of the window, in SDL's window coordinates.
    Vec2 canvasFromWindow(Vec2 windowPoint) const;
    uint64_t framesRendered() const { return frames_; }
    // Frames that drew something, and the pixels of the last one that did.
    uint64_t framesDrawn() const { return drawn_; }
    long lastDrawnPixels() const { return lastDrawnPixels_; }
    // The last frame drawn was calm (see DisplayOptions::calmAfterSeconds): the next one comes
    // two refreshes after it.
    bool lastFrameCalm() const { return calm_; }
    // The next frame is drawn whole (a window that was uncovered or resized).
    void redrawAll() { redrawAll_ = true; }
    render::FrameRenderer& frameRenderer() { return *frame_; }

  private:
    Display() = default;
    bool startWindow(const DisplayOptions& options, std::string* error);
    bool startHeadless(const DisplayOptions& options, std::string* error);
    void handle(const SDL_Event& event, Engine& engine);
    void queuePointer(Engine& engine, int kind, Vec2 windowPoint, Vec2 wheel = {});
    bool ensureTarget(int width, int height);
    // The pixels a frame is drawn at.
    void outputSize(int& width, int& height) const;
    void routePointerToAds(Engine& engine);
    // Waits out the rest of the refresh period since the last frame was shown (two of them
    // after a calm frame, waking early for input).
    void waitForRefresh();
    // Whether the frame just drawn, which redrew `changedPixels` of width x height and whose
    // changes moved at most `largestStep` pixels (DrawList::damageSince), is a calm one.
    bool calmFrame(long changedPixels, int largestStep, int width, int height) const;
    // SDL's event pump reads the X connection several times a call: with nothing waiting on
    // it the pump is skipped, but still run a few times a second for SDL's own timed work.
    bool pumpNeeded();
    // The picture of the frame's first commands that stayed the same for a while, kept so that
    // a changed rectangle starts from it instead of drawing them again.
    void updateBackdrop(size_t samePrefix, int width, int height);
    void dropBackdrop();
    // Drawing straight into the window: the backdrop just drawn into its texture, read into
    // backdropPixels_. False when it could not be.
    bool readBackdrop(uint32_t format, int width, int height);
    // The screen's refresh period in performance-counter ticks.
    uint64_t refreshPeriod();

    bool headless_ = false;
    bool videoStarted_ = false;
    bool open_ = true;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* surface_ = nullptr;  // headless frame
    SDL_Texture* target_ = nullptr;   // windowed frame, kept for screenshots
    int targetWidth_ = 0, targetHeight_ = 0;
    std::unique_ptr<render::FrameRenderer> frame_;
    // This frame and the last one drawn, as recorded.
    std::unique_ptr<render::DrawList> list_, shown_;
    bool drawChanges_ = true;
    bool direct_ = true;
    bool redrawAll_ = true;
    bool vsync_ = true;
    double calmAfterSeconds_ = -1;
    bool calm_ = false;  // the last frame drawn was calm
    uint64_t lastShown_ = 0;
    uint64_t refreshPeriod_ = 0;  // 0: not asked yet
    // The window's X connection, when it is on X, and when SDL last pumped and found an event.
    XConnection x_;
    uint64_t lastPump_ = 0, lastEvent_ = 0;  // performance-counter ticks
    uint64_t drawn_ = 0;
    long lastDrawnPixels_ = 0;
    // Shared with the interceptor installed on the engine, so a press that began in one frame
    // ends in the overlay in a later one whichever engine the display serves.
    std::shared_ptr<AdPointer> adPointer_;
    long long activeFinger_ = -1;
    bool fullscreen_ = false;
    int windowedW_ = 0, windowedH_ = 0;
    uint64_t frames_ = 0;
    SDL_Texture* backdrop_ = nullptr;
    // Drawing straight into the software renderer's pixels: the backdrop is kept as pixels
    // (its texture only while it is drawn), and the textures' pixels are blitted from.
    SDL_Surface* backdropPixels_ = nullptr;
    std::unique_ptr<render::BlitSources> blitSources_;
    int backdropWidth_ = 0, backdropHeight_ = 0;
    size_t backdropCommands_ = 0;  // 0: none kept
    bool keepBackdrop_ = false;    // software drawing, which blends pixel by pixel
    // Frames in a row whose first commands stayed the same, the fewest that did, and how many
    // frames such a run must last before a backdrop is drawn from it.
    int steadyFrames_ = 0;
    size_t steadyCommands_ = 0;
    int framesBeforeBackdrop_ = 0;
    uint64_t backdropFrame_ = 0;  // the frame it was drawn at
};

// Sends pointer events to the ad overlay before the scene: a shown full-screen ad, the open
// inspector or a banner under the pointer takes the press, and a press released without a
// drag becomes the overlay's click. A run installs it once when its engine starts (clicks may
// come before any frame is drawn); a Display leaves routing it finds in place, and installs its
// own only on an engine without any.
void installAdPointerRouting(Engine& engine);

}  // namespace platform
