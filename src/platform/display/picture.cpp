#include "platform/display/picture.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <future>
#include <limits>

#include "platform/display/draw_list.h"
#include "platform/display/png_file.h"
#include "platform/display/sdl_addons.h"
#include "platform/display/shapes.h"
#include "platform/display/sprite_cache.h"
#include "platform/scene/scene_object.h"
#include "platform/sprites/sprite_renderer.h"

namespace platform {
namespace fs = std::filesystem;
namespace {

struct Drawn {
    const SpriteRenderer* renderer;
    size_t order;
};

void collectShown(const SceneObject& object, std::vector<Drawn>& out) {
    if (!object.hierarchyActive()) return;
    for (const auto& c : object.components()) {
        auto* sr = dynamic_cast<const SpriteRenderer*>(c.get());
        if (sr && sr->enabled() && sr->sprite) out.push_back({sr, out.size()});
    }
    for (const auto& child : object.children()) collectShown(*child, out);
}

// The world rectangle a sprite renderer covers (y up).
Rect worldRectOf(const SpriteRenderer& sr) {
    const SceneObject& object = *sr.sceneObject();
    const Vec3 pos = object.worldPosition();
    const Vec3 scale = object.worldScale();
    const float w = std::abs(sr.sprite->width / sr.sprite->pixelsPerUnit * scale.x);
    const float h = std::abs(sr.sprite->height / sr.sprite->pixelsPerUnit * scale.y);
    return {pos.x - w / 2, pos.y - h / 2, w, h};
}

bool syncPath(const fs::path& path, int flags) {
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

// Blended, tinted copies at their own size into `picture`, in order.
struct Blit {
    SDL_Surface* raster;
    SDL_Rect at;
    SDL_Color tint;
    SDL_Rect visible;  // the raster's pixels that are not fully clear
};

// A blit from `source` blends it, tinted.
void setTint(SDL_Surface* source, SDL_Color tint) {
    SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_BLEND);
    SDL_SetSurfaceColorMod(source, tint.r, tint.g, tint.b);
    SDL_SetSurfaceAlphaMod(source, tint.a);
}

void blitInBands(SDL_Surface* picture, const std::vector<Blit>& blits) {
    if (blits.empty()) return;
    // Each band of rows takes every blit in order on a thread of its own: a pixel is blended
    // exactly as one blit of the whole would blend it. A band blits through surfaces of its
    // own over the same pixels, so that no thread touches another's blit state.
    const int bands = std::clamp(picture->h / 128, 1, 4);
    struct Band {
        SDL_Surface* target = nullptr;
        int top = 0;
        std::vector<SDL_Surface*> sources;
    };
    std::vector<Band> work(static_cast<size_t>(bands));
    bool made = true;
    for (int b = 0; b < bands; ++b) {
        Band& band = work[static_cast<size_t>(b)];
        band.top = picture->h * b / bands;
        const int rows = picture->h * (b + 1) / bands - band.top;
        band.target = SDL_CreateRGBSurfaceWithFormatFrom(
            static_cast<char*>(picture->pixels) + static_cast<ptrdiff_t>(band.top) * picture->pitch,
            picture->w, rows, picture->format->BitsPerPixel, picture->pitch,
            picture->format->format);
        made = made && band.target;
        for (const Blit& blit : blits) {
            SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(
                blit.raster->pixels, blit.raster->w, blit.raster->h,
                blit.raster->format->BitsPerPixel, blit.raster->pitch, blit.raster->format->format);
            made = made && source;
            if (source) setTint(source, blit.tint);
            band.sources.push_back(source);
        }
    }
    auto blitBand = [&blits](const Band& band) {
        for (size_t i = 0; i < blits.size(); ++i) {
            // A clear pixel leaves what is under it as it was: only the visible box is blitted.
            SDL_Rect from = blits[i].visible;
            SDL_Rect at{blits[i].at.x + from.x, blits[i].at.y + from.y - band.top, from.w, from.h};
            SDL_BlitSurface(band.sources[i], &from, band.target, &at);
        }
    };
    if (made) {
        std::vector<std::future<void>> running;
        for (size_t b = 1; b < work.size(); ++b)
            running.push_back(std::async(std::launch::async, blitBand, std::cref(work[b])));
        blitBand(work[0]);
        for (auto& r : running) r.get();
    } else {
        // Out of memory for the bands: one blit after another over the whole picture.
        for (const Blit& blit : blits) {
            setTint(blit.raster, blit.tint);
            SDL_Rect from = blit.visible;
            SDL_Rect at{blit.at.x + from.x, blit.at.y + from.y, from.w, from.h};
            SDL_BlitSurface(blit.raster, &from, picture, &at);
        }
    }
    // The sources first: each holds a reference to its band's target.
    for (Band& band : work) {
        for (SDL_Surface* source : band.sources) SDL_FreeSurface(source);
        SDL_FreeSurface(band.target);
    }
}

}  // namespace

std::unique_ptr<Picture> Picture::create(int width, int height, std::string* error) {
    std::unique_ptr<Picture> picture(new Picture());
    auto fail = [&](const char* what) {
        if (error) *error = std::string(what) + ": " + SDL_GetError();
        return nullptr;
    };
    if (width < 1 || height < 1 || width > 8192 || height > 8192) {
        if (error) *error = "a picture needs a size from 1 to 8192 pixels a side";
        return nullptr;
    }
    picture->surface_ =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!picture->surface_) return fail("The picture's surface could not be made");
    picture->renderer_ = SDL_CreateSoftwareRenderer(picture->surface_);
    if (!picture->renderer_) return fail("The picture's renderer could not be made");
    SDL_SetRenderDrawBlendMode(picture->renderer_, SDL_BLENDMODE_BLEND);
    return picture;
}

Picture::~Picture() {
    // Their textures belong to the renderer.
    sprites_.reset();
    texts_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

int Picture::width() const {
    return surface_->w;
}

int Picture::height() const {
    return surface_->h;
}

void Picture::fill(Color color) {
    const SDL_Color c = render::toSdlColor(color);
    if (c.a == 255) {
        // An opaque colour over the whole picture leaves nothing of what was there: its pixels
        // are set at once, without the renderer's blend of each.
        SDL_RenderFlush(renderer_);
        SDL_FillRect(surface_, nullptr, SDL_MapRGBA(surface_->format, c.r, c.g, c.b, 255));
        return;
    }
    fillRect({0, 0, static_cast<float>(width()), static_cast<float>(height())}, color);
}

void Picture::fillRect(const Rect& pixels, Color color, float cornerRadius) {
    // The shapes record into a draw list; a picture draws each at once.
    render::DrawList list;
    list.clear(width(), height());
    if (cornerRadius > 0)
        render::fillRoundedRect(list, pixels, cornerRadius, color);
    else
        render::fillRect(list, pixels, color);
    list.resolve();
    list.draw(renderer_, {});
}

void Picture::drawSprite(const Sprite& sprite, const Rect& pixels, Color tint, bool flipX) {
    drawSprites({{&sprite, pixels, tint, flipX}});
}

void Picture::drawSprites(const std::vector<SpriteDraw>& draws) {
    // Every sprite gets its own raster, all made together on the cache's workers.
    std::vector<render::SpriteCache::RasterRequest> wanted;
    std::vector<std::pair<const SpriteDraw*, SDL_Rect>> placed;
    for (const SpriteDraw& draw : draws) {
        const SDL_Rect dst = render::snapToPixels(draw.pixels);
        if (dst.w <= 0 || dst.h <= 0 || !draw.sprite) continue;
        wanted.push_back({draw.sprite, dst.w, dst.h});
        placed.emplace_back(&draw, dst);
    }
    std::vector<SDL_Rect> visible;
    // The cache and its workers start with the first sprites: a picture that only takes
    // another's (the card) or shapes needs neither.
    if (!sprites_) sprites_ = std::make_unique<render::SpriteCache>(renderer_);
    const std::vector<std::shared_ptr<SDL_Surface>> rasters = sprites_->rasters(wanted, &visible);
    std::vector<Blit> blits;  // the run of plain blits not yet made
    for (size_t i = 0; i < placed.size(); ++i) {
        SDL_Surface* raster = rasters[i].get();
        if (!raster) continue;
        const auto& [draw, dst] = placed[i];
        const SDL_Color c = render::toSdlColor(draw->tint);
        if (!draw->flipX && raster->w == dst.w && raster->h == dst.h) {
            // The software renderer's own copy at the same size: a blended, tinted blit, here
            // without a texture (a copy of every raster) in between.
            blits.push_back({raster, dst, c, visible[i]});
            continue;
        }
        // What was drawn before goes first.
        SDL_RenderFlush(renderer_);
        blitInBands(surface_, blits);
        blits.clear();
        // Flipped or scaled (a PNG at its own size): through a texture, as a frame draws it.
        SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, raster);
        if (!texture) continue;
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        if (draw->sprite->file.extension() != ".svg")
            SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
        SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(texture, c.a);
        SDL_RenderCopyEx(renderer_, texture, nullptr, &dst, 0, nullptr,
                         draw->flipX ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
        SDL_DestroyTexture(texture);
    }
    // Everything is in the pixels when it returns: other threads may read them from now on.
    SDL_RenderFlush(renderer_);
    blitInBands(surface_, blits);
}

bool Picture::drawImageFile(const fs::path& file, const Rect& pixels, bool cover) {
    SDL_Surface* image = render::sdlImage().load(file.c_str());
    if (!image) return false;
    const bool ok = drawSurface(image, pixels, cover);
    SDL_FreeSurface(image);
    return ok;
}

bool Picture::drawPicture(const Picture& other, const Rect& pixels, bool cover) {
    SDL_RenderFlush(other.renderer_);
    return drawSurface(other.surface_, pixels, cover);
}

bool Picture::drawSurface(SDL_Surface* image, const Rect& pixels, bool cover) {
    const float iw = static_cast<float>(image->w), ih = static_cast<float>(image->h);
    const float scale =
        cover ? std::max(pixels.w / iw, pixels.h / ih) : std::min(pixels.w / iw, pixels.h / ih);
    SDL_Rect src{0, 0, static_cast<int>(iw), static_cast<int>(ih)};
    Rect dst = pixels;
    if (cover) {
        // The middle of the image, as much as the box holds.
        src.w = static_cast<int>(std::lround(pixels.w / scale));
        src.h = static_cast<int>(std::lround(pixels.h / scale));
        src.x = (static_cast<int>(iw) - src.w) / 2;
        src.y = (static_cast<int>(ih) - src.h) / 2;
    } else {
        dst = {pixels.x + (pixels.w - iw * scale) / 2, pixels.y + (pixels.h - ih * scale) / 2,
               iw * scale, ih * scale};
    }
    const SDL_Rect d = render::snapToPixels(dst);
    const bool inside = src.x >= 0 && src.y >= 0 && src.x + src.w <= image->w &&
                        src.y + src.h <= image->h && d.x >= 0 && d.y >= 0 && d.x + d.w <= width() &&
                        d.y + d.h <= height();
    if (inside && (d.w != src.w || d.h != src.h) &&
        image->format->format == surface_->format->format && !SDL_HasColorKey(image)) {
        // What the software renderer does with a texture of `image` scaled into the picture:
        // a linear stretch to the size drawn, then a blit in the image's blend mode and
        // colour. Here without the texture, which is a whole copy of the image.
        SDL_RenderFlush(renderer_);
        SDL_Surface* stretched =
            SDL_CreateRGBSurfaceWithFormat(0, d.w, d.h, 32, surface_->format->format);
        if (!stretched) return false;
        bool ok = SDL_SoftStretchLinear(image, &src, stretched, nullptr) == 0;
        SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
        Uint8 r = 255, g = 255, b = 255, a = 255;
        SDL_GetSurfaceBlendMode(image, &blend);
        SDL_GetSurfaceColorMod(image, &r, &g, &b);
        SDL_GetSurfaceAlphaMod(image, &a);
        SDL_SetSurfaceBlendMode(stretched, blend);
        SDL_SetSurfaceColorMod(stretched, r, g, b);
        SDL_SetSurfaceAlphaMod(stretched, a);
        SDL_Rect at = d;
        ok = ok && SDL_BlitSurface(stretched, nullptr, surface_, &at) == 0;
        SDL_FreeSurface(stretched);
        return ok;
    }
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, image);
    if (!texture) return false;
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    const bool ok = SDL_RenderCopy(renderer_, texture, &src, &d) == 0;
    SDL_DestroyTexture(texture);
    return ok;
}

bool Picture::drawText(const std::string& text, int pixelSize, Color color, const Rect& box,
                       render::TextAlignment align, int valign, bool bold) {
    if (text.empty()) return true;
    // Fonts start with the first text: a picture of sprites alone may be drawn on any thread.
    if (!texts_) texts_ = std::make_unique<render::TextCache>(renderer_);
    const render::RenderedText* rendered = texts_->render(
        text, pixelSize, render::toSdlColor(color), bold, static_cast<int>(box.w), align);
    if (!rendered) return false;
    const float tw = static_cast<float>(rendered->width), th = static_cast<float>(rendered->height);
    float x = box.x + (box.w - tw) / 2;
    if (align == render::TextAlignment::Left) x = box.x;
    if (align == render::TextAlignment::Right) x = box.x + box.w - tw;
    float y = box.y + (box.h - th) / 2;
    if (valign < 0) y = box.y;
    if (valign > 0) y = box.y + box.h - th;
    const SDL_Rect dst{static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)),
                       rendered->width, rendered->height};
    SDL_SetTextureAlphaMod(rendered->texture, render::toSdlColor(color).a);
    return SDL_RenderCopy(renderer_, rendered->texture, nullptr, &dst) == 0;
}

Rect Picture::worldBoundsOf(const std::vector<const SceneObject*>& roots, float margin) {
    std::vector<Drawn> drawn;
    for (const SceneObject* root : roots)
        if (root) collectShown(*root, drawn);
    if (drawn.empty()) return {};
    float x0 = std::numeric_limits<float>::max(), y0 = x0;
    float x1 = -x0, y1 = -x0;
    for (const Drawn& d : drawn) {
        const Rect r = worldRectOf(*d.renderer);
        x0 = std::min(x0, r.x), y0 = std::min(y0, r.y);
        x1 = std::max(x1, r.x + r.w), y1 = std::max(y1, r.y + r.h);
    }
    const float grow = (y1 - y0) * margin;
    return {x0 - grow, y0 - grow, x1 - x0 + 2 * grow, y1 - y0 + 2 * grow};
}

std::vector<Picture::SpriteDraw> Picture::placeWorld(const std::vector<const SceneObject*>& roots,
                                                     const Rect& region, const Rect& box) {
    std::vector<SpriteDraw> draws;
    if (!(region.w > 0 && region.h > 0)) return draws;
    std::vector<Drawn> drawn;
    for (const SceneObject* root : roots)
        if (root) collectShown(*root, drawn);
    std::stable_sort(drawn.begin(), drawn.end(), [](const Drawn& a, const Drawn& b) {
        return a.renderer->sortingOrder < b.renderer->sortingOrder;
    });
    // Pixels per world unit, the whole region inside the box, centred.
    const float ppu = std::min(box.w / region.w, box.h / region.h);
    const float ox = box.x + (box.w - region.w * ppu) / 2;
    const float oy = box.y + (box.h - region.h * ppu) / 2;
    draws.reserve(drawn.size());
    for (const Drawn& d : drawn) {
        const Rect r = worldRectOf(*d.renderer);
        const Rect pixels{ox + (r.x - region.x) * ppu,
                          oy + (region.y + region.h - (r.y + r.h)) * ppu, r.w * ppu, r.h * ppu};
        const Vec3 scale = d.renderer->sceneObject()->worldScale();
        draws.push_back(
            {d.renderer->sprite, pixels, d.renderer->color, (scale.x < 0) != d.renderer->flipX});
    }
    return draws;
}

bool Picture::savePng(const fs::path& file, std::string* error) const {
    auto fail = [&](std::string why) {
        if (error) *error = std::move(why);
        return false;
    };
    std::error_code ec;
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
    const fs::path temporary = file.string() + ".tmp";
    SDL_RenderFlush(renderer_);  // every drawing is in the pixels
    std::string why;
    if (!render::writePng(surface_, temporary, &why)) {
        fs::remove(temporary, ec);
        return fail(why);
    }
    if (!syncPath(temporary, O_RDONLY)) {
        fs::remove(temporary, ec);
        return fail(file.string() + " could not be written to the disk");
    }
    if (!replaceFileDurably(temporary, file, &why)) {
        fs::remove(temporary, ec);
        return fail(why);
    }
    return true;
}

bool replaceFileDurably(const fs::path& from, const fs::path& to, std::string* error) {
    std::error_code ec;
    fs::rename(from, to, ec);
    if (ec) {
        if (error) *error = to.string() + " could not be written: " + ec.message();
        return false;
    }
    syncPath(to.has_parent_path() ? to.parent_path() : fs::path("."), O_RDONLY | O_DIRECTORY);
    return true;
}

}  // namespace platform
