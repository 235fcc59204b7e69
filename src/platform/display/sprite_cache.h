#pragma once
// Sprite textures for one renderer. SVGs are rasterised at the pixel size they are drawn at and
// kept by (file, width, height), so a frame never rasterises the same thing twice; PNGs load
// once at their own size. The least recently used textures go when the cache outgrows its
// budget. A file that cannot be drawn is reported once and then draws nothing.
#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <list>
#include <set>
#include <string>
#include <unordered_map>

#include "platform/data/assets.h"

namespace platform::render {

class SpriteCache {
  public:
    static constexpr size_t kDefaultBudgetBytes = size_t{32} << 20;
    // New sizes rasterised per frame before a scaled copy of a cached size stands in, so that
    // an animated scale does not rasterise on every frame.
    static constexpr int kRasterisationsPerFrame = 24;

    explicit SpriteCache(SDL_Renderer* renderer, size_t budgetBytes = kDefaultBudgetBytes);
    SpriteCache(const SpriteCache&) = delete;
    SpriteCache& operator=(const SpriteCache&) = delete;
    ~SpriteCache();

    void beginFrame() {
        ++frame_;
        rasterisedThisFrame_ = 0;
    }
    // A texture to draw the sprite at this pixel size (it may be of another size: a PNG, or a
    // stand-in while the frame's rasterising is used up); null when it cannot be drawn.
    SDL_Texture* texture(const Sprite& sprite, int width, int height);

    size_t entryCount() const { return entries_.size(); }
    size_t bytes() const { return bytes_; }
    uint64_t rasterisations() const { return rasterisations_; }

  private:
    struct Entry {
        std::string key;
        std::filesystem::path file;
        int width = 0, height = 0;
        SDL_Texture* texture = nullptr;
        size_t bytes = 0;
        uint64_t lastFrame = 0;
    };
    using EntryList = std::list<Entry>;

    SDL_Texture* touch(EntryList::iterator it);
    SDL_Texture* closestCached(const std::filesystem::path& file, int width, int height);
    SDL_Texture* insert(const std::filesystem::path& file, int width, int height,
                        SDL_Surface* surface);
    SDL_Surface* rasterise(const Sprite& sprite, int width, int height);
    const std::string* svgText(const std::filesystem::path& file);
    void evictOverBudget();
    void reportOnce(const Sprite& sprite, const std::string& why);

    SDL_Renderer* renderer_;
    size_t budget_;
    EntryList entries_;  // most recently used first
    std::unordered_map<std::string, EntryList::iterator> index_;
    std::unordered_map<std::string, std::string> svgSources_;
    std::set<std::string> failed_;
    size_t bytes_ = 0;
    uint64_t frame_ = 1;
    int rasterisedThisFrame_ = 0;
    uint64_t rasterisations_ = 0;
};

}  // namespace platform::render
