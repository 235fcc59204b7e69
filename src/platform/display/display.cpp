#include "platform/display/display.h"

#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "platform/data/scene_loader.h"
#include "platform/display/draw_list.h"
#include "platform/display/frame_renderer.h"
#include "platform/display/sdl_addons.h"
#include "platform/scene/engine.h"
#include "platform/services/adnet/ad_overlay.h"
#include "platform/system/log.h"
#include "platform/ui/input.h"
#include "platform/ui/keys.h"

namespace platform {
namespace fs = std::filesystem;
namespace {

constexpr const char* kTitle = "Shaadi Stylist";
// A press that moves further than this (canvas units) is a drag, as in the event system.
constexpr float kDragThreshold = 24;
// A backdrop is drawn once the first commands (at least this many) stayed the same for a run of
// frames; one that lasts less than a second makes the next run twice as long, up to a limit.
constexpr size_t kBackdropFewestCommands = 2;
constexpr int kSteadyFrames = 10;
constexpr int kMostSteadyFrames = 480;
constexpr uint64_t kShortLivedBackdrop = 60;
// Calm frames: once nobody has touched the game for a while, a frame that redraws at most
// 1/kCalmShare of the picture and moves nothing further than 1/kCalmStepShare of its height in
// a refresh (the menu's petals drift less than half of that) is shown for two refreshes. Such
// motion at half the rate still steps only a few pixels, and an idle screen wakes the machine
// half as often.
constexpr long kCalmShare = 10;
constexpr int kCalmStepShare = 240;

std::string sdlError(const std::string& what) {
    return what + ": " + SDL_GetError();
}

bool hasGpuDevice() {
    std::error_code ec;
    for (auto it = fs::directory_iterator("/dev/dri", ec); !ec && it != fs::end(it);
         it.increment(ec)) {
        if (it->path().filename().string().starts_with("renderD") &&
            access(it->path().c_str(), R_OK | W_OK) == 0)
            return true;
    }
    return false;
}

// OpenGL drawn by the CPU (a machine without a GPU driver) is slower than SDL's own software
// renderer and costs far more memory and start-up time.
bool isSoftwareGl(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0 || std::strncmp(info.name, "opengl", 6) != 0)
        return false;
    using GetString = const unsigned char* (*)(unsigned int);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (!getString) return false;
    constexpr unsigned int kGlRenderer = 0x1F01;
    const auto* name = reinterpret_cast<const char*>(getString(kGlRenderer));
    if (!name) return false;
    const std::string s = name;
    for (const char* soft : {"llvmpipe", "softpipe", "Software", "SWR"}) {
        if (s.find(soft) != std::string::npos) return true;
    }
    return false;
}

}  // namespace

// The pointer state the ad overlay keeps between a press and its release.
struct AdPointer {
    bool pressed = false;
    Vec2 downAt{};
    bool operator()(const PointerEvent& e) {
        switch (e.kind) {
            case PointerEvent::Kind::Down:
                pressed = adnet::handlePointerDown(e.position.x, e.position.y);
                downAt = e.position;
                return pressed;
            case PointerEvent::Kind::Move:
                return pressed;
            case PointerEvent::Kind::Up: {
                if (!pressed) return false;
                pressed = false;
                const Vec2 d = e.position - downAt;
                if (std::hypot(d.x, d.y) <= kDragThreshold)
                    adnet::handleClick(e.position.x, e.position.y);
                return true;
            }
            case PointerEvent::Kind::Click:
                return adnet::handleClick(e.position.x, e.position.y);
            case PointerEvent::Kind::Wheel:
                return adnet::handlePointerDown(e.position.x, e.position.y);
        }
        return false;
    }
};

void installAdPointerRouting(Engine& engine) {
    engine.input().setInterceptor(AdPointer{});
}

void Display::routePointerToAds(Engine& engine) {
    // A run that routed the overlay itself (the game does, from its first frame) keeps its own
    // routing: what a click reaches must not depend on whether a frame was drawn.
    if (engine.input().hasInterceptor() && !adPointer_) return;
    if (!adPointer_) adPointer_ = std::make_shared<AdPointer>();
    engine.input().setInterceptor(
        [state = adPointer_](const PointerEvent& e) { return (*state)(e); });
}

std::unique_ptr<render::FrameRenderer> Display::layOutAhead(Engine& engine,
                                                            const DisplayOptions& options) {
    // Full screen takes the desktop's size, known once the window is there.
    if (options.headless || options.fullscreen || options.width < 1 || options.height < 1)
        return nullptr;
    auto ahead = std::make_unique<render::FrameRenderer>(nullptr);
    render::DrawList list;
    ahead->build(engine, options.width, options.height, list);
    return ahead;
}

void Display::layOutPrepared(Engine& engine) {
    const int index = engine.sceneLoader().preparedUnbuilt();
    if (index < 0) return;
    static const bool off = [] {
        const char* v = std::getenv("SHAADI_LAY_OUT_AHEAD");
        return v && std::string_view(v) == "off";
    }();
    if (off) return;
    // The game's code runs in the engine made last until it goes: only while this is built.
    Engine next({.assetsDir = engine.assets().root(), .developer = engine.developerMode()});
    if (!engine.sceneLoader().buildPreparedInto(next)) return;
    int ow = 0, oh = 0;
    outputSize(ow, oh);
    frame_->layOutAhead(next, index, engine, ow, oh);
}

std::unique_ptr<Display> Display::create(const DisplayOptions& options, std::string* error) {
    return create(options, error, nullptr);
}

std::unique_ptr<Display> Display::create(const DisplayOptions& options, std::string* error,
                                         std::unique_ptr<render::FrameRenderer> ahead) {
    std::unique_ptr<Display> display(new Display());
    std::string why;
    const bool ok = options.headless ? display->startHeadless(options, &why)
                                     : display->startWindow(options, &why);
    if (!ok) {
        if (error) *error = why;
        return nullptr;
    }
    display->frame_ = std::make_unique<render::FrameRenderer>(display->renderer_);
    if (ahead) display->frame_->takeAhead(*ahead);
    display->list_ = std::make_unique<render::DrawList>();
    display->shown_ = std::make_unique<render::DrawList>();
    const char* draw = std::getenv("SHAADI_DRAW");
    const bool full = draw && std::string_view(draw) == "full";
    display->drawChanges_ = options.drawChanges && !full;
    display->vsync_ = options.vsync;
    const char* calm = std::getenv("SHAADI_CALM");
    display->calmAfterSeconds_ =
        calm && std::string_view(calm) == "off" ? -1 : options.calmAfterSeconds;
    // An accelerated renderer's back buffer is gone after each present: it keeps the texture.
    display->direct_ = options.direct && !full && display->rendererName() == "software";
    // The software renderer blends pixel by pixel: under a few small changes the same layers
    // would be blended again every frame.
    display->keepBackdrop_ = display->drawChanges_ && display->rendererName() == "software";
    display->framesBeforeBackdrop_ = kSteadyFrames;
    if (display->direct_) display->blitSources_ = std::make_unique<render::BlitSources>();
    return display;
}

bool Display::startHeadless(const DisplayOptions& options, std::string* error) {
    headless_ = true;
    if (options.width < 1 || options.height < 1) {
        *error = "Headless display needs a positive size";
        return false;
    }
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "dummy", SDL_HINT_OVERRIDE);
    const bool started = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    if (!started) {
        *error = sdlError("SDL could not start its dummy video driver");
        return false;
    }
    videoStarted_ = true;
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, options.width, options.height, 32,
                                              SDL_PIXELFORMAT_ARGB8888);
    if (!surface_) {
        *error = sdlError("Offscreen surface could not be made");
        return false;
    }
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (!renderer_) {
        *error = sdlError("Software renderer could not be made");
        return false;
    }
    return true;
}

bool Display::startWindow(const DisplayOptions& options, std::string* error) {
    // Touch arrives as finger events; synthesised mouse events would double every press.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        *error = sdlError("No display: SDL could not start video");
        return false;
    }
    videoStarted_ = true;
    // With no display SDL falls back to drivers that show nothing; only take those on request.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if ((driver == "offscreen" || driver == "dummy") && !(asked && driver == asked)) {
        *error =
            "No display to open the window on (set DISPLAY or WAYLAND_DISPLAY, or run headless)";
        return false;
    }
    windowedW_ = std::max(options.width, 1);
    windowedH_ = std::max(options.height, 1);
    fullscreen_ = options.fullscreen;
    const Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                         (options.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    auto makeWindow = [&] {
        window_ = SDL_CreateWindow(kTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   std::max(options.width, 1), std::max(options.height, 1), flags);
        if (window_) SDL_SetWindowMinimumSize(window_, 90, 160);
        return window_ != nullptr;
    };
    if (!makeWindow()) {
        *error = sdlError("The window could not be opened");
        return false;
    }
    const char* env = std::getenv("SHAADI_RENDERER");
    const std::string choice = env ? env : "auto";
    const bool forced = choice == "accelerated";
    if (forced || (choice != "software" && hasGpuDevice())) {
        Uint32 rflags = SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE;
        if (options.vsync) rflags |= SDL_RENDERER_PRESENTVSYNC;
        renderer_ = SDL_CreateRenderer(window_, -1, rflags);
        if (renderer_ && !forced && isSoftwareGl(renderer_)) {
            // Start over: the window was remade for OpenGL.
            SDL_DestroyRenderer(renderer_);
            renderer_ = nullptr;
            SDL_DestroyWindow(window_);
            if (!makeWindow()) {
                *error = sdlError("The window could not be opened");
                return false;
            }
        }
    }
    if (!renderer_) {
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        renderer_ = SDL_CreateRenderer(
            window_, -1, SDL_RENDERER_SOFTWARE | (options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0));
    }
    if (!renderer_) {
        *error = sdlError("No renderer could draw into the window");
        return false;
    }
    x_ = xConnectionOf(window_);
    lastEvent_ = SDL_GetPerformanceCounter();  // opening counts as the player's arrival
    log::info("Display: " + rendererName() + " renderer, " + std::to_string(width()) + "x" +
              std::to_string(height()));
    return true;
}

Display::~Display() {
    blitSources_.reset();  // over the textures' pixels
    frame_.reset();        // its textures belong to the renderer
    if (target_) SDL_DestroyTexture(target_);
    if (backdrop_) SDL_DestroyTexture(backdrop_);
    SDL_FreeSurface(backdropPixels_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
    if (window_) SDL_DestroyWindow(window_);
    if (videoStarted_) {
        SDL_QuitSubSystem(headless_ ? SDL_INIT_VIDEO : SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        // The audio device may still be running; SDL goes only with the last user.
        if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
    }
}

void Display::setFullscreen(bool on) {
    if (!window_ || on == fullscreen_) return;
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        log::error(sdlError("Full screen could not be switched"));
        return;
    }
    fullscreen_ = on;
    // Back from full screen the window takes the size it had before.
    if (!on) SDL_SetWindowSize(window_, windowedW_, windowedH_);
}

int Display::width() const {
    int w = 0, h = 0;
    if (window_)
        SDL_GetWindowSize(window_, &w, &h);
    else if (surface_)
        w = surface_->w;
    return w;
}

int Display::height() const {
    int w = 0, h = 0;
    if (window_)
        SDL_GetWindowSize(window_, &w, &h);
    else if (surface_)
        h = surface_->h;
    return h;
}

std::string Display::rendererName() const {
    SDL_RendererInfo info{};
    if (!renderer_ || SDL_GetRendererInfo(renderer_, &info) != 0) return "none";
    return info.name;
}

Vec2 Display::canvasFromWindow(Vec2 p) const {
    int ow = width(), oh = height();
    if (renderer_) SDL_GetRendererOutputSize(renderer_, &ow, &oh);
    // HiDPI: window coordinates are points, the picture is laid out in pixels.
    const float sx = width() > 0 ? static_cast<float>(ow) / static_cast<float>(width()) : 1;
    const float sy = height() > 0 ? static_cast<float>(oh) / static_cast<float>(height()) : 1;
    return render::Viewport::letterbox(ow, oh).canvasFromPixel({p.x * sx, p.y * sy});
}

bool Display::pollEvents(Engine& engine) {
    routePointerToAds(engine);
    if (headless_) return open_;
    if (!pumpNeeded()) return open_;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        handle(event, engine);
        lastEvent_ = SDL_GetPerformanceCounter();
    }
    return open_;
}

bool Display::pumpNeeded() {
    const Uint64 now = SDL_GetPerformanceCounter();
    const Uint64 second = SDL_GetPerformanceFrequency();
    // Pumped every frame for a second after an event (SDL finishes focus changes a little
    // later, on a pump), and at least every quarter second (its screen-saver keep-alive).
    const bool due = x_.display == nullptr || now - lastEvent_ < second ||
                     now - lastPump_ >= second / 4 ||
                     SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) || xInputWaiting(x_);
    if (due) lastPump_ = now;
    return due;
}

void Display::queuePointer(Engine& engine, int kind, Vec2 windowPoint, Vec2 wheel) {
    engine.input().queue(
        {static_cast<PointerEvent::Kind>(kind), canvasFromWindow(windowPoint), wheel});
}

void Display::handle(const SDL_Event& e, Engine& engine) {
    using Kind = PointerEvent::Kind;
    auto fingerPoint = [&](const SDL_TouchFingerEvent& f) {
        return Vec2{f.x * static_cast<float>(width()), f.y * static_cast<float>(height())};
    };
    switch (e.type) {
        case SDL_QUIT:
            open_ = false;
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) open_ = false;
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && !fullscreen_ && window_ &&
                (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) == 0) {
                windowedW_ = e.window.data1;
                windowedH_ = e.window.data2;
            }
            // The window's pixels may be gone or stale: the next frame draws all of it.
            if (e.window.event != SDL_WINDOWEVENT_MOVED) redrawAll_ = true;
            refreshPeriod_ = 0;
            break;
        case SDL_KEYDOWN: {
            // Keys reach the scene by name with their modifiers ("F12" opens the ad test
            // panel, "Ctrl+Z" undoes, Escape goes back); arrows repeat while held.
            const SDL_Keycode key = e.key.keysym.sym;
            const bool arrow =
                key == SDLK_UP || key == SDLK_DOWN || key == SDLK_LEFT || key == SDLK_RIGHT;
            if (e.key.repeat != 0 && !arrow) break;
            const Uint16 mod = e.key.keysym.mod;
            const std::string chord =
                keyChord(SDL_GetKeyName(key),
                         {(mod & KMOD_CTRL) != 0, (mod & KMOD_SHIFT) != 0, (mod & KMOD_ALT) != 0});
            if (chord == "F11" && e.key.repeat == 0) setFullscreen(!fullscreen_);
            if (!chord.empty()) engine.input().queueKey(chord);
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.button != SDL_BUTTON_LEFT || e.button.which == SDL_TOUCH_MOUSEID) break;
            queuePointer(engine,
                         static_cast<int>(e.type == SDL_MOUSEBUTTONDOWN ? Kind::Down : Kind::Up),
                         {static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            queuePointer(engine, static_cast<int>(Kind::Move),
                         {static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)});
            break;
        case SDL_MOUSEWHEEL: {
            if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
            int mx = 0, my = 0;
            SDL_GetMouseState(&mx, &my);
            const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            queuePointer(engine, static_cast<int>(Kind::Wheel),
                         {static_cast<float>(mx), static_cast<float>(my)},
                         {e.wheel.preciseX * flip, e.wheel.preciseY * flip});
            break;
        }
        case SDL_FINGERDOWN:
            // One finger drives the pointer; others are ignored until it lifts.
            if (activeFinger_ >= 0) break;
            activeFinger_ = static_cast<long long>(e.tfinger.fingerId);
            queuePointer(engine, static_cast<int>(Kind::Down), fingerPoint(e.tfinger));
            break;
        case SDL_FINGERMOTION:
            if (static_cast<long long>(e.tfinger.fingerId) != activeFinger_) break;
            queuePointer(engine, static_cast<int>(Kind::Move), fingerPoint(e.tfinger));
            break;
        case SDL_FINGERUP:
            if (static_cast<long long>(e.tfinger.fingerId) != activeFinger_) break;
            activeFinger_ = -1;
            queuePointer(engine, static_cast<int>(Kind::Up), fingerPoint(e.tfinger));
            break;
        default:
            break;
    }
}

bool Display::ensureTarget(int w, int h) {
    if (target_ && targetWidth_ == w && targetHeight_ == h) return true;
    if (target_) SDL_DestroyTexture(target_);
    target_ =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    targetWidth_ = target_ ? w : 0;
    targetHeight_ = target_ ? h : 0;
    return target_ != nullptr;
}

void Display::outputSize(int& width, int& height) const {
    if (headless_) {
        width = surface_->w;
        height = surface_->h;
    } else {
        SDL_GetRendererOutputSize(renderer_, &width, &height);
    }
}

bool Display::render(Engine& engine) {
    routePointerToAds(engine);
    ++frames_;
    int ow = 0, oh = 0;
    outputSize(ow, oh);
    frame_->build(engine, ow, oh, *list_);
    // The frame goes to a texture first when it cannot stay in the window between frames.
    const bool kept = !headless_ && !direct_;
    if (kept) {
        if (!target_ || targetWidth_ != ow || targetHeight_ != oh) redrawAll_ = true;
        if (!ensureTarget(ow, oh)) return false;
    }
    std::vector<SDL_Rect> damage;
    const bool onlyChanges = drawChanges_ && !redrawAll_;
    // The commands the same as last frame's, from the first: they bound the changes and they
    // make the backdrop. Compared once.
    const size_t same = onlyChanges || keepBackdrop_ ? list_->samePrefix(*shown_) : 0;
    int largestStep = -1;
    if (onlyChanges) {
        damage = list_->damageSince(*shown_, same, &largestStep);
        if (damage.empty()) return false;  // the same picture as the last frame
    }
    if (keepBackdrop_) updateBackdrop(same, ow, oh);
    if (kept) SDL_SetRenderTarget(renderer_, target_);
    render::SurfaceOutput out;
    if (direct_) out.surface = headless_ ? surface_ : SDL_GetWindowSurface(window_);
    if (out.surface) {
        out.backdrop = backdropCommands_ > 0 ? backdropPixels_ : nullptr;
        out.sources = blitSources_.get();
        list_->draw(renderer_, damage, nullptr, backdropCommands_, &out);
        blitSources_->endFrame();
    } else {
        list_->draw(renderer_, damage, backdropCommands_ > 0 ? backdrop_ : nullptr,
                    backdropCommands_);
    }
    lastDrawnPixels_ = 0;
    for (const SDL_Rect& r : damage) lastDrawnPixels_ += static_cast<long>(r.w) * r.h;
    if (damage.empty()) lastDrawnPixels_ = static_cast<long>(ow) * oh;
    calm_ = calmFrame(lastDrawnPixels_, largestStep, ow, oh);
    ++drawn_;
    redrawAll_ = false;
    std::swap(list_, shown_);
    if (headless_) return true;
    if (kept) {
        SDL_SetRenderTarget(renderer_, nullptr);
        SDL_RenderCopy(renderer_, target_, nullptr, nullptr);
    }
    if (direct_ && !damage.empty()) {
        // Only the redrawn rectangles go to the screen.
        SDL_RenderFlush(renderer_);
        SDL_UpdateWindowSurfaceRects(window_, damage.data(), static_cast<int>(damage.size()));
        if (vsync_) waitForRefresh();
    } else {
        SDL_RenderPresent(renderer_);
    }
    return true;
}

void Display::dropBackdrop() {
    // Kept for a later run too short-lived to pay for the drawing: wait longer next time.
    framesBeforeBackdrop_ = frames_ - backdropFrame_ < kShortLivedBackdrop
                                ? std::min(framesBeforeBackdrop_ * 2, kMostSteadyFrames)
                                : kSteadyFrames;
    backdropCommands_ = 0;
    steadyFrames_ = 0;
}

void Display::updateBackdrop(size_t same, int w, int h) {
    if (backdropCommands_ > 0 &&
        (same < backdropCommands_ || w != backdropWidth_ || h != backdropHeight_))
        dropBackdrop();
    if (backdropCommands_ > 0) return;
    if (same < kBackdropFewestCommands) {
        steadyFrames_ = 0;
        return;
    }
    steadyCommands_ = steadyFrames_ == 0 ? same : std::min(steadyCommands_, same);
    if (++steadyFrames_ < framesBeforeBackdrop_) return;
    // The format of the pixels drawn into, so that the same blending makes the same pixels.
    Uint32 format = SDL_PIXELFORMAT_ARGB8888;
    if (headless_) {
        format = surface_->format->format;
    } else if (direct_) {
        if (SDL_Surface* window = SDL_GetWindowSurface(window_)) format = window->format->format;
    }
    if (!backdrop_ || backdropWidth_ != w || backdropHeight_ != h) {
        if (backdrop_) SDL_DestroyTexture(backdrop_);
        backdrop_ = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_TARGET, w, h);
        backdropWidth_ = backdrop_ ? w : 0;
        backdropHeight_ = backdrop_ ? h : 0;
        if (!backdrop_) {
            keepBackdrop_ = false;  // drawn without one, as before
            return;
        }
        SDL_SetTextureBlendMode(backdrop_, SDL_BLENDMODE_NONE);
    }
    if (SDL_SetRenderTarget(renderer_, backdrop_) != 0) {
        keepBackdrop_ = false;
        return;
    }
    list_->drawFirst(renderer_, steadyCommands_);
    const bool read = !direct_ || readBackdrop(format, w, h);
    SDL_SetRenderTarget(renderer_, nullptr);
    if (!read) {
        keepBackdrop_ = false;
        return;
    }
    if (direct_) {
        // Its pixels are all a frame needs of it.
        SDL_DestroyTexture(backdrop_);
        backdrop_ = nullptr;
    }
    backdropCommands_ = steadyCommands_;
    backdropFrame_ = frames_;
}

bool Display::readBackdrop(Uint32 format, int w, int h) {
    if (backdropPixels_ && (backdropPixels_->w != w || backdropPixels_->h != h ||
                            backdropPixels_->format->format != format)) {
        SDL_FreeSurface(backdropPixels_);
        backdropPixels_ = nullptr;
    }
    if (!backdropPixels_) {
        backdropPixels_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, SDL_BITSPERPIXEL(format), format);
        if (!backdropPixels_) return false;
        SDL_SetSurfaceBlendMode(backdropPixels_, SDL_BLENDMODE_NONE);
    }
    return SDL_RenderReadPixels(renderer_, nullptr, format, backdropPixels_->pixels,
                                backdropPixels_->pitch) == 0;
}

Uint64 Display::refreshPeriod() {
    // Asked once, and again after window events (the window may have gone to another screen).
    if (refreshPeriod_ == 0) {
        SDL_DisplayMode mode{};
        const int index = window_ ? SDL_GetWindowDisplayIndex(window_) : -1;
        const int hz =
            index >= 0 && SDL_GetCurrentDisplayMode(index, &mode) == 0 && mode.refresh_rate > 0
                ? mode.refresh_rate
                : 60;
        refreshPeriod_ = SDL_GetPerformanceFrequency() / static_cast<Uint64>(hz);
    }
    return refreshPeriod_;
}

bool Display::calmFrame(long changedPixels, int largestStep, int width, int height) const {
    // Only where the display paces frames itself: an accelerated renderer's present waits
    // for the screen.
    if (calmAfterSeconds_ < 0 || !vsync_ || headless_ || !direct_ || largestStep < 0) return false;
    const Uint64 quiet = SDL_GetPerformanceCounter() - lastEvent_;
    if (static_cast<double>(quiet) <
        calmAfterSeconds_ * static_cast<double>(SDL_GetPerformanceFrequency()))
        return false;
    // A calm frame's changes span two refreshes: measured per refresh, so that motion near the
    // limit does not go back and forth between the two rates.
    const int refreshes = calm_ ? 2 : 1;
    const int stepLimit = std::max(2, height / kCalmStepShare) * refreshes;
    return changedPixels * kCalmShare <= static_cast<long>(width) * height &&
           largestStep <= stepLimit;
}

void Display::waitForRefresh() {
    // The software renderer has no refresh to wait for; a frame is shown at most once a
    // refresh period, as presenting with vsync does, or once every two after a calm frame.
    const Uint64 period = refreshPeriod() * (calm_ ? 2 : 1);
    const Uint64 now = SDL_GetPerformanceCounter();
    if (lastShown_ != 0 && now - lastShown_ < period) {
        const auto ms = static_cast<Uint32>((period - (now - lastShown_)) * 1000 /
                                            SDL_GetPerformanceFrequency());
        // A player who comes back during a calm frame's longer wait is answered at once.
        if (!calm_ || !xWaitForInput(x_, static_cast<int>(ms))) SDL_Delay(ms);
    }
    lastShown_ = SDL_GetPerformanceCounter();
}

void Display::waitForInput(int ms) {
    if (!headless_) SDL_WaitEventTimeout(nullptr, ms);
}

bool Display::saveScreenshot(const fs::path& file, std::string* error) {
    auto fail = [&](std::string why) {
        if (error) *error = why;
        log::error(why);
        return false;
    };
    if (frames_ == 0) return fail("Screenshot " + file.string() + ": no frame was rendered yet");
    SDL_Surface* shot = nullptr;
    bool owned = false;
    if (headless_) {
        shot = surface_;
    } else {
        int ow = targetWidth_, oh = targetHeight_;
        if (direct_) {
            SDL_GetRendererOutputSize(renderer_, &ow, &oh);
        } else if (!target_) {
            return fail("Screenshot " + file.string() + ": the frame was not kept");
        }
        SDL_Surface* pixels =
            SDL_CreateRGBSurfaceWithFormat(0, ow, oh, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!pixels) return fail(sdlError("Screenshot " + file.string()));
        // Drawn into the window, the frame is read from it; kept, from its texture.
        SDL_SetRenderTarget(renderer_, direct_ ? nullptr : target_);
        const int read = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888,
                                              pixels->pixels, pixels->pitch);
        SDL_SetRenderTarget(renderer_, nullptr);
        if (read != 0) {
            SDL_FreeSurface(pixels);
            return fail(sdlError("Screenshot " + file.string()));
        }
        shot = pixels;
        owned = true;
        // On a HiDPI screen the frame has more pixels than the window has points.
        if (ow != width() || oh != height()) {
            SDL_Surface* scaled =
                SDL_CreateRGBSurfaceWithFormat(0, width(), height(), 32, SDL_PIXELFORMAT_ARGB8888);
            if (scaled) {
                SDL_SetSurfaceBlendMode(pixels, SDL_BLENDMODE_NONE);
                SDL_BlitScaled(pixels, nullptr, scaled, nullptr);
                SDL_FreeSurface(pixels);
                shot = scaled;
            }
        }
    }
    // The picture as the screen shows it: a window has no see-through pixels, whatever alpha a
    // translucent fill left in the frame's own pixels.
    SDL_Surface* opaque = SDL_ConvertSurfaceFormat(shot, SDL_PIXELFORMAT_RGB888, 0);
    if (owned) SDL_FreeSurface(shot);
    if (!opaque) return fail(sdlError("Screenshot " + file.string()));
    shot = opaque;
    owned = true;
    std::error_code ec;
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
    const int saved = render::sdlImage().savePng(shot, file.string().c_str());
    if (owned) SDL_FreeSurface(shot);
    if (saved != 0)
        return fail("Screenshot " + file.string() + " could not be written: " + IMG_GetError());
    return true;
}

}  // namespace platform
