#include "platform/display/sprite_cache.h"

#include <SDL_image.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

#include "platform/system/log.h"

namespace platform::render {
namespace {

// Far beyond any sprite on a phone-sized canvas; keeps a runaway scale from eating memory.
constexpr int kMaxSide = 4096;

std::string keyOf(const std::filesystem::path& file, int width, int height) {
    return file.string() + '|' + std::to_string(width) + 'x' + std::to_string(height);
}

bool isSvg(const Sprite& sprite) {
    return sprite.file.extension() == ".svg";
}

}  // namespace

SpriteCache::SpriteCache(SDL_Renderer* renderer, size_t budgetBytes)
    : renderer_(renderer), budget_(budgetBytes) {}

SpriteCache::~SpriteCache() {
    for (Entry& e : entries_) SDL_DestroyTexture(e.texture);
}

SDL_Texture* SpriteCache::texture(const Sprite& sprite, int width, int height) {
    if (failed_.contains(sprite.file.string())) return nullptr;
    const bool svg = isSvg(sprite);
    // A PNG has one texture whatever size it is drawn at.
    if (!svg) width = height = 0;
    if (svg) {
        if (width < 1 || height < 1) return nullptr;
        width = std::min(width, kMaxSide);
        height = std::min(height, kMaxSide);
    }
    if (auto it = index_.find(keyOf(sprite.file, width, height)); it != index_.end())
        return touch(it->second);
    if (svg && rasterisedThisFrame_ >= kRasterisationsPerFrame) {
        if (SDL_Texture* standIn = closestCached(sprite.file, width, height)) return standIn;
    }
    SDL_Surface* surface = rasterise(sprite, width, height);
    if (!surface) return nullptr;
    ++rasterisedThisFrame_;
    ++rasterisations_;
    SDL_Texture* texture = insert(sprite.file, width, height, surface);
    SDL_FreeSurface(surface);
    return texture;
}

SDL_Texture* SpriteCache::touch(EntryList::iterator it) {
    it->lastFrame = frame_;
    entries_.splice(entries_.begin(), entries_, it);
    return it->texture;
}

SDL_Texture* SpriteCache::closestCached(const std::filesystem::path& file, int width, int height) {
    auto best = entries_.end();
    long bestDistance = std::numeric_limits<long>::max();
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        if (it->file != file) continue;
        const long d = std::labs(it->width - width) + std::labs(it->height - height);
        if (d < bestDistance) {
            bestDistance = d;
            best = it;
        }
    }
    return best == entries_.end() ? nullptr : touch(best);
}

const std::string* SpriteCache::svgText(const std::filesystem::path& file) {
    auto it = svgSources_.find(file.string());
    if (it != svgSources_.end()) return &it->second;
    std::ifstream in(file, std::ios::binary);
    if (!in) return nullptr;
    std::stringstream text;
    text << in.rdbuf();
    return &svgSources_.emplace(file.string(), text.str()).first->second;
}

SDL_Surface* SpriteCache::rasterise(const Sprite& sprite, int width, int height) {
    SDL_Surface* surface = nullptr;
    if (isSvg(sprite)) {
        const std::string* text = svgText(sprite.file);
        if (!text) {
            reportOnce(sprite, "the file cannot be read");
            return nullptr;
        }
        SDL_RWops* rw = SDL_RWFromConstMem(text->data(), static_cast<int>(text->size()));
        surface = rw ? IMG_LoadSizedSVG_RW(rw, width, height) : nullptr;
        if (rw) SDL_RWclose(rw);
    } else {
        surface = IMG_Load(sprite.file.string().c_str());
    }
    if (!surface || surface->w < 1 || surface->h < 1) {
        if (surface) SDL_FreeSurface(surface);
        reportOnce(sprite, IMG_GetError());
        return nullptr;
    }
    // The software renderer blends ARGB onto ARGB on its fast path; other layouts go through
    // a generic per-pixel conversion several times slower.
    if (surface->format->format != SDL_PIXELFORMAT_ARGB8888) {
        SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(surface);
        surface = converted;
        if (!surface) reportOnce(sprite, SDL_GetError());
    }
    return surface;
}

SDL_Texture* SpriteCache::insert(const std::filesystem::path& file, int width, int height,
                                 SDL_Surface* surface) {
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
    if (!texture) {
        log::error("Sprite texture for " + file.string() + " could not be made: " + SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    if (width == 0) SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    Entry e;
    e.key = keyOf(file, width, height);
    e.file = file;
    e.width = surface->w;
    e.height = surface->h;
    e.texture = texture;
    e.bytes = static_cast<size_t>(surface->w) * static_cast<size_t>(surface->h) * 4;
    e.lastFrame = frame_;
    bytes_ += e.bytes;
    entries_.push_front(std::move(e));
    index_[entries_.front().key] = entries_.begin();
    evictOverBudget();
    return texture;
}

void SpriteCache::evictOverBudget() {
    // What this frame draws stays, even over budget: evicting it would rasterise it again.
    while (bytes_ > budget_ && !entries_.empty() && entries_.back().lastFrame != frame_) {
        Entry& last = entries_.back();
        bytes_ -= last.bytes;
        SDL_DestroyTexture(last.texture);
        index_.erase(last.key);
        entries_.pop_back();
    }
}

void SpriteCache::reportOnce(const Sprite& sprite, const std::string& why) {
    if (!failed_.insert(sprite.file.string()).second) return;
    log::error("Sprite " + sprite.path + " cannot be drawn: " + why);
}

}  // namespace platform::render
