// The window's start builds scene 0 and lays its first frame out on a thread of its own while
// SDL connects to the display: the window's first picture is scene 0 as a headless start draws
// it, and it is drawn from what that thread made.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/game_session.h"
#include "core/game_constants.h"
#include "platform/display/display.h"
#include "platform/display/frame_renderer.h"
#include "scratch_dir.h"

namespace {
namespace fs = std::filesystem;

// The first picture of a fresh start, as RGB rows, and how many texts its display rendered.
std::string firstPicture(bool headless, const fs::path& dir, uint64_t* textRenders) {
    app::Options options;
    options.headless = headless;
    options.dataDir = dir / (headless ? "headless" : "window");
    options.assetsDir = SHAADI_ASSETS;
    std::string error;
    auto session = app::GameSession::start(options, &error);
    EXPECT_TRUE(session) << error;
    if (!session) return {};
    EXPECT_EQ(session->engine().activeSceneIndex(), core::scene::kSplash);
    const fs::path shot = dir / (headless ? "headless.png" : "window.png");
    EXPECT_TRUE(session->screenshot(shot, &error)) << error;
    *textRenders = session->display()->frameRenderer().texts().renders();
    SDL_Surface* loaded = IMG_Load(shot.c_str());
    if (!loaded) {
        ADD_FAILURE() << IMG_GetError();
        return {};
    }
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB24, 0);
    SDL_FreeSurface(loaded);
    std::string rows = std::to_string(s->w) + "x" + std::to_string(s->h) + ":";
    for (int y = 0; y < s->h; ++y)
        rows.append(static_cast<const char*>(s->pixels) + y * s->pitch,
                    static_cast<size_t>(s->w) * 3);
    SDL_FreeSurface(s);
    return rows;
}

TEST(WindowedStartTest, TheWindowsFirstPictureIsScene0DrawnFromWhatTheStartLaidOutAhead) {
    const scratch::ScratchDir scratch("shaadi-windowed-start");
    const fs::path& dir = scratch.path();
    setenv("XDG_CACHE_HOME", (dir / "cache").c_str(), 1);
    uint64_t headlessRenders = 0, windowRenders = 0;
    const std::string want = firstPicture(true, dir, &headlessRenders);
    const std::string got = firstPicture(false, dir, &windowRenders);
    ASSERT_FALSE(want.empty());
    EXPECT_TRUE(got == want) << "the window's first picture is not scene 0's";
    // Scene 0 has texts; the window rendered none of them itself.
    EXPECT_GT(headlessRenders, 0u);
    EXPECT_EQ(windowRenders, 0u);
}

}  // namespace
