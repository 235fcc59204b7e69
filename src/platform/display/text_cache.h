#pragma once
// Text textures for one renderer, drawn with the DejaVu fonts found on this machine, kept by
// (string, pixel size, colour, bold, wrap width, alignment); the least recently used go once
// the cache is full. The colour is rendered into the texture because the software renderer
// copies a tinted texture several times slower; only the alpha is applied when drawing, so a
// fading label keeps its texture.
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <filesystem>
#include <list>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>

#include "platform/display/draw_list.h"

namespace platform::render {

enum class TextAlignment { Left, Center, Right };

// The regular or bold DejaVu Sans file, from $SHAADI_FONT_DIR or the usual font folders.
std::optional<std::filesystem::path> findDejaVuFont(bool bold);

struct RenderedText {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;
    TextureRef ref;  // the same texture as the draw list knows it
};

class TextCache {
  public:
    static constexpr size_t kMaxEntries = 512;
    static constexpr size_t kMaxFonts = 24;

    // Without a renderer the cache renders into surfaces only: the texts of a frame laid out
    // before its window opens, for takeAhead.
    explicit TextCache(SDL_Renderer* renderer);
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;
    ~TextCache();

    void beginFrame();
    // The texts `ahead` (a cache without a renderer) rendered, and the fonts it opened for
    // them, become this cache's: a text asked for again here becomes a texture without being
    // rendered again. What the next frame does not ask for is let go after it.
    void takeAhead(TextCache& ahead);
    // wrapWidth 0 breaks lines only at newlines. Null for empty text or when no font exists.
    const RenderedText* render(const std::string& text, int pixelSize, SDL_Color color, bool bold,
                               int wrapWidth, TextAlignment align);
    size_t entryCount() const { return entries_.size(); }
    uint64_t renders() const { return renders_; }

  private:
    std::string key_;  // the key being looked up
    struct Entry {
        std::string key;
        RenderedText text;
        uint64_t lastFrame = 0;
        SDL_Surface* surface = nullptr;  // without a renderer: the text, for takeAhead
    };
    using EntryList = std::list<Entry>;
    struct Font {
        TTF_Font* font = nullptr;
        uint64_t lastFrame = 0;
    };

    TTF_Font* font(int pixelSize, bool bold);
    // The font file in memory (mapped, so its pages stay shared), or null if it cannot be.
    SDL_RWops* fontBytes(int which);

    SDL_Renderer* renderer_;
    bool ttfStarted_ = false;
    std::optional<std::filesystem::path> files_[2];
    bool missingReported_[2] = {false, false};
    // Each file mapped once: FreeType then reads glyphs from memory, not through a seek and a
    // read of the file for each.
    struct Mapped {
        void* data = nullptr;
        size_t size = 0;
        bool tried = false;
    };
    Mapped mapped_[2];
    std::map<std::pair<int, bool>, Font> fonts_;
    EntryList entries_;
    std::unordered_map<std::string, EntryList::iterator> index_;
    std::unordered_map<std::string, SDL_Surface*> ahead_;  // taken over, not asked for yet
    uint64_t frame_ = 1;
    uint64_t renders_ = 0;
};

}  // namespace platform::render
