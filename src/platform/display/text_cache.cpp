/*
 * Turns a string with its size and style into a texture to draw, or into a bare surface when there
 * is no renderer. The key is looked up among the kept entries, then among surfaces taken over from
 * another cache, and only then is a font opened and the text rasterized. The entry list runs from
 * most to least recently used and the index holds iterators into it, so both must change together.
 * The frame counter ages entries and fonts alike.
 */
#include "platform/display/text_cache.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdlib>

#include "platform/display/sdl_addons.h"
#include "platform/system/log.h"

namespace platform::render {
namespace fs = std::filesystem;

std::optional<fs::path> findDejaVuFont(bool bold) {
    const char* name = bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf";
    std::vector<fs::path> dirs;
    if (const char* own = std::getenv("SHAADI_FONT_DIR")) dirs.emplace_back(own);
    for (const char* dir :
         {"/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/TTF", "/usr/share/fonts/dejavu",
          "/usr/share/fonts/dejavu-sans-fonts", "/usr/local/share/fonts"}) {
        dirs.emplace_back(dir);
    }
    for (const fs::path& dir : dirs) {
        // The error code overload makes an absent or unreadable folder count as not found instead
        // of throwing.
        std::error_code ec;
        if (fs::is_regular_file(dir / name, ec)) return dir / name;
    }
    return std::nullopt;
}

TextCache::TextCache(SDL_Renderer* renderer) : renderer_(renderer) {
    if (sdlTtf().init() != 0) {
        // Said by the window's own cache; one laid out ahead only gives nothing.
        if (renderer_)
            log::error(std::string("Text cannot be drawn: SDL_ttf did not start: ") +
                       TTF_GetError());
        return;
    }
    ttfStarted_ = true;
    files_[0] = findDejaVuFont(false);
    files_[1] = findDejaVuFont(true);
}

TextCache::~TextCache() {
    for (Entry& e : entries_) {
        if (e.text.texture) SDL_DestroyTexture(e.text.texture);
        if (e.surface) SDL_FreeSurface(e.surface);
    }
    for (auto& [key, surface] : ahead_) SDL_FreeSurface(surface);
    // Fonts may still read from the mappings, so they are closed before the files are unmapped and
    // before the library quits.
    for (auto& [key, f] : fonts_) sdlTtf().closeFont(f.font);
    for (Mapped& m : mapped_)
        if (m.data) munmap(m.data, m.size);
    if (ttfStarted_) sdlTtf().quit();
}

// The counter starts at 1, so the first call makes it 2 and keeps the taken-over surfaces for that
// frame; the second makes it 3 and frees what is left.
void TextCache::beginFrame() {
    // Taken-over texts the first frame did not ask for are not asked for later either.
    if (++frame_ > 2 && !ahead_.empty()) {
        for (auto& [key, surface] : ahead_) SDL_FreeSurface(surface);
        ahead_.clear();
    }
}

void TextCache::takeAhead(TextCache& ahead) {
    for (Entry& e : ahead.entries_) {
        // The emplace comes last in the condition, so ownership moves only when the surface was
        // really inserted. One that is refused stays with the other cache, whose destructor frees
        // it.
        if (e.surface && !index_.contains(e.key) && ahead_.emplace(e.key, e.surface).second)
            e.surface = nullptr;
    }
    // Its fonts read from its mappings of the files; both come only to a cache that has opened
    // neither yet, and they keep what they have loaded of their glyphs.
    if (!ttfStarted_ || !fonts_.empty() || mapped_[0].tried || mapped_[1].tried) return;
    fonts_ = std::move(ahead.fonts_);
    ahead.fonts_.clear();
    // The stamps came from the other cache's counter and would mislead the eviction in font(),
    // which compares them with this one's.
    for (auto& [key, f] : fonts_) f.lastFrame = frame_;
    for (int i = 0; i < 2; ++i) {
        mapped_[i] = ahead.mapped_[i];
        // Emptied so that the other cache's destructor does not unmap memory the moved fonts still
        // use.
        ahead.mapped_[i] = {};
    }
}

// Needs files_[which] to be set, which font() checks first. A null result is no failure yet:
// font() then opens the file by its path.
SDL_RWops* TextCache::fontBytes(int which) {
    Mapped& m = mapped_[which];
    if (!m.tried) {
        // Set before the attempt, so a file that cannot be mapped is not tried again for each new
        // size.
        m.tried = true;
        const int fd = ::open(files_[which]->c_str(), O_RDONLY | O_CLOEXEC);
        struct stat info {};
        // An empty file cannot be mapped, and SDL takes the length as an int, hence the upper
        // bound.
        if (fd >= 0 && fstat(fd, &info) == 0 && info.st_size > 0 && info.st_size <= INT_MAX) {
            void* data =
                mmap(nullptr, static_cast<size_t>(info.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
            if (data != MAP_FAILED) {
                m.data = data;
                m.size = static_cast<size_t>(info.st_size);
            }
        }
        // The mapping stays valid after its descriptor is closed.
        if (fd >= 0) ::close(fd);
    }
    return m.data ? SDL_RWFromConstMem(m.data, static_cast<int>(m.size)) : nullptr;
}

TTF_Font* TextCache::font(int pixelSize, bool bold) {
    if (auto it = fonts_.find({pixelSize, bold}); it != fonts_.end()) {
        it->second.lastFrame = frame_;
        return it->second.font;
    }
    const int which = bold ? 1 : 0;
    // A cache laid out ahead leaves the telling to the window's.
    const bool tell = renderer_ != nullptr;
    if (!files_[which]) {
        if (tell && !missingReported_[which]) {
            missingReported_[which] = true;
            log::error(std::string("Text cannot be drawn: ") +
                       (bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf") +
                       " was not found (install fonts-dejavu-core or set SHAADI_FONT_DIR)");
        }
        return nullptr;
    }
    // Makes room before opening, so no more than kMaxFonts are ever open. The scan for the oldest
    // stamp is linear, over a small map.
    if (fonts_.size() >= kMaxFonts) {
        auto oldest = std::min_element(fonts_.begin(), fonts_.end(), [](auto& a, auto& b) {
            return a.second.lastFrame < b.second.lastFrame;
        });
        // Textures already made with it stay valid; only the font goes.
        sdlTtf().closeFont(oldest->second.font);
        fonts_.erase(oldest);
    }
    SDL_RWops* bytes = fontBytes(which);
    TTF_Font* f = bytes ? sdlTtf().openFontRw(bytes, 1, pixelSize)
                        : sdlTtf().openFont(files_[which]->string().c_str(), pixelSize);
    if (!f) {
        if (tell && !missingReported_[which]) {
            missingReported_[which] = true;
            log::error("Text cannot be drawn: " + files_[which]->string() +
                       " does not open: " + TTF_GetError());
        }
        return nullptr;
    }
    fonts_[{pixelSize, bold}] = {f, frame_};
    return f;
}

// The returned pointer stays good for the rest of the frame: list nodes do not move, and entries
// used in the current frame are not evicted.
const RenderedText* TextCache::render(const std::string& text, int pixelSize, SDL_Color color,
                                      bool bold, int wrapWidth, TextAlignment align) {
    if (!ttfStarted_ || text.empty() || pixelSize < 1) return nullptr;
    // Clamped before the key is built, so sizes 1024 and 2000 share one entry.
    pixelSize = std::min(pixelSize, 1024);
    // Built in a kept buffer: every label asks every frame, and most find what they had.
    std::string& key = key_;
    key.clear();
    char number[16];
    auto append = [&](int v) {
        const auto end = std::to_chars(number, number + sizeof number, v).ptr;
        key.append(number, end);
    };
    // Bold 24 pixel "Hi", unwrapped, centred and white, gives "24b0a1c16777215|Hi". The text goes
    // last, so nothing in it can be mistaken for another field. Alpha is left out, so a fading
    // label keeps hitting the same entry.
    append(pixelSize);
    key += bold ? 'b' : 'r';
    append(wrapWidth);
    key += 'a';
    append(static_cast<int>(align));
    key += 'c';
    append((color.r << 16) | (color.g << 8) | color.b);
    key += '|';
    key += text;
    if (auto it = index_.find(key); it != index_.end()) {
        it->second->lastFrame = frame_;
        // Splicing relinks the node without invalidating iterators, so the index needs no update.
        entries_.splice(entries_.begin(), entries_, it->second);
        return &it->second->text;
    }
    SDL_Surface* surface = nullptr;
    if (auto it = ahead_.find(key); it != ahead_.end()) {
        surface = it->second;
        ahead_.erase(it);
    } else {
        TTF_Font* f = font(pixelSize, bold);
        if (!f) return nullptr;
        sdlTtf().setWrappedAlign(f, align == TextAlignment::Left     ? TTF_WRAPPED_ALIGN_LEFT
                                    : align == TextAlignment::Center ? TTF_WRAPPED_ALIGN_CENTER
                                                                     : TTF_WRAPPED_ALIGN_RIGHT);
        surface = sdlTtf().renderWrapped(f, text.c_str(), SDL_Color{color.r, color.g, color.b, 255},
                                         static_cast<Uint32>(wrapWidth));
        if (!surface) return nullptr;
        ++renders_;
    }
    if (!renderer_) {
        // Laid out ahead of its window: the surface waits for the window's cache.
        entries_.push_front({key,
                             RenderedText{nullptr, surface->w, surface->h,
                                          TextureRef{nullptr, 0, surface->w, surface->h, false}},
                             frame_, surface});
        index_[key] = entries_.begin();
        return &entries_.front().text;
    }
    SDL_Texture* texture = textureFromSurface(renderer_, surface);
    RenderedText rendered{texture, surface->w, surface->h,
                          TextureRef{texture, newTextureId(), surface->w, surface->h, false}};
    SDL_FreeSurface(surface);
    // A failed upload is not cached, so the next request for this text starts over.
    if (!texture) return nullptr;
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    entries_.push_front({key, rendered, frame_});
    index_[key] = entries_.begin();
    // The back is the least recently used. If even that was used in this frame, all entries were,
    // so the cache grows past kMaxEntries for now rather than destroy a texture about to be drawn.
    while (entries_.size() > kMaxEntries && entries_.back().lastFrame != frame_) {
        SDL_DestroyTexture(entries_.back().text.texture);
        // The key lives in the entry, so the index is cleared before the entry is popped.
        index_.erase(entries_.back().key);
        entries_.pop_back();
    }
    return &entries_.front().text;
}

}  // namespace platform::render
