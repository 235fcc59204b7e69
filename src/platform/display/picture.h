#pragma once
// An offscreen picture drawn with SDL's software renderer, for images the game keeps or hands
// out (a finished look, a card to share) rather than shows: fills, sprites, PNG files, text,
// and the world's sprites under some objects as the camera would draw them. Needs no window.
//
//   auto picture = platform::Picture::create(540, 960, &error);
//   picture->fill({1, 1, 1, 1});
//   const platform::Rect region = platform::Picture::worldBoundsOf({subject}, 0.05f);
//   picture->drawSprites(platform::Picture::placeWorld({subject}, region, {0, 0, 540, 960}));
//   picture->savePng(file, &error);
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/data/assets.h"
#include "platform/display/text_cache.h"
#include "platform/scene/math.h"

struct SDL_Surface;
struct SDL_Renderer;

namespace platform {

class SceneObject;
namespace render {
class SpriteCache;
}

class Picture {
  public:
    // Null with *error set when SDL cannot make the surface or its renderer.
    static std::unique_ptr<Picture> create(int width, int height, std::string* error);
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;
    ~Picture();

    int width() const;
    int height() const;

    // Rectangles are in picture pixels, y down from the top-left.
    void fill(Color color);
    void fillRect(const Rect& pixels, Color color, float cornerRadius = 0);
    void drawSprite(const Sprite& sprite, const Rect& pixels, Color tint = {1, 1, 1, 1},
                    bool flipX = false);
    // Several sprites in this order, their rasters made together. All of it is in the pixels
    // when it returns: another thread may read them then, while nothing more is drawn.
    struct SpriteDraw {
        const Sprite* sprite = nullptr;
        Rect pixels;
        Color tint{1, 1, 1, 1};
        bool flipX = false;
    };
    void drawSprites(const std::vector<SpriteDraw>& draws);
    // A PNG or SVG file scaled to cover `pixels` (cropped, aspect kept) or to fit inside it.
    bool drawImageFile(const std::filesystem::path& file, const Rect& pixels, bool cover);
    // Another picture, the same way.
    bool drawPicture(const Picture& other, const Rect& pixels, bool cover);
    // Wrapped to the box's width; `valign` -1 top, 0 centre, 1 bottom. False when no font.
    bool drawText(const std::string& text, int pixelSize, Color color, const Rect& box,
                  render::TextAlignment align = render::TextAlignment::Center, int valign = 0,
                  bool bold = false);

    // The world rectangle (x, y bottom-left, y up) that the drawn sprites at or under `roots`
    // cover, grown by `margin` of its height on every side; empty when nothing is drawn.
    static Rect worldBoundsOf(const std::vector<const SceneObject*>& roots, float margin = 0);
    // The shown sprites at or under `roots` by sorting order, placed by mapping the world
    // rectangle `region` onto `box` (picture pixels), aspect kept, centred; drawSprites draws
    // them, later or on another thread if need be.
    static std::vector<SpriteDraw> placeWorld(const std::vector<const SceneObject*>& roots,
                                              const Rect& region, const Rect& box);

    // Writes the picture as PNG: to a temporary file beside `file`, synced, then renamed over
    // it, so the file is whole or absent whenever the process dies.
    bool savePng(const std::filesystem::path& file, std::string* error) const;

  private:
    Picture() = default;
    bool drawSurface(SDL_Surface* image, const Rect& pixels, bool cover);

    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<render::SpriteCache> sprites_;
    std::unique_ptr<render::TextCache> texts_;
};

// Renames `from` over `to` and syncs the folder, so the rename outlives a power cut.
bool replaceFileDurably(const std::filesystem::path& from, const std::filesystem::path& to,
                        std::string* error);

}  // namespace platform
