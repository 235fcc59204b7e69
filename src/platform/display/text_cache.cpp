#include "platform/display/text_cache.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdlib>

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
        std::error_code ec;
        if (fs::is_regular_file(dir / name, ec)) return dir / name;
    }
    return std::nullopt;
}

TextCache::TextCache(SDL_Renderer* renderer) : renderer_(renderer) {
    if (TTF_Init() != 0) {
        log::error(std::string("Text cannot be drawn: SDL_ttf did not start: ") + TTF_GetError());
        return;
    }
    ttfStarted_ = true;
    files_[0] = findDejaVuFont(false);
    files_[1] = findDejaVuFont(true);
}

TextCache::~TextCache() {
    for (Entry& e : entries_) SDL_DestroyTexture(e.text.texture);
    for (auto& [key, f] : fonts_) TTF_CloseFont(f.font);
    for (Mapped& m : mapped_)
        if (m.data) munmap(m.data, m.size);
    if (ttfStarted_) TTF_Quit();
}

SDL_RWops* TextCache::fontBytes(int which) {
    Mapped& m = mapped_[which];
    if (!m.tried) {
        m.tried = true;
        const int fd = ::open(files_[which]->c_str(), O_RDONLY | O_CLOEXEC);
        struct stat info {};
        if (fd >= 0 && fstat(fd, &info) == 0 && info.st_size > 0 && info.st_size <= INT_MAX) {
            void* data =
                mmap(nullptr, static_cast<size_t>(info.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
            if (data != MAP_FAILED) {
                m.data = data;
                m.size = static_cast<size_t>(info.st_size);
            }
        }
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
    if (!files_[which]) {
        if (!missingReported_[which]) {
            missingReported_[which] = true;
            log::error(std::string("Text cannot be drawn: ") +
                       (bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf") +
                       " was not found (install fonts-dejavu-core or set SHAADI_FONT_DIR)");
        }
        return nullptr;
    }
    if (fonts_.size() >= kMaxFonts) {
        auto oldest = std::min_element(fonts_.begin(), fonts_.end(), [](auto& a, auto& b) {
            return a.second.lastFrame < b.second.lastFrame;
        });
        // Textures already made with it stay valid; only the font goes.
        TTF_CloseFont(oldest->second.font);
        fonts_.erase(oldest);
    }
    SDL_RWops* bytes = fontBytes(which);
    TTF_Font* f = bytes ? TTF_OpenFontRW(bytes, 1, pixelSize)
                        : TTF_OpenFont(files_[which]->string().c_str(), pixelSize);
    if (!f) {
        if (!missingReported_[which]) {
            missingReported_[which] = true;
            log::error("Text cannot be drawn: " + files_[which]->string() +
                       " does not open: " + TTF_GetError());
        }
        return nullptr;
    }
    fonts_[{pixelSize, bold}] = {f, frame_};
    return f;
}

const RenderedText* TextCache::render(const std::string& text, int pixelSize, SDL_Color color,
                                      bool bold, int wrapWidth, TextAlignment align) {
    if (!ttfStarted_ || text.empty() || pixelSize < 1) return nullptr;
    pixelSize = std::min(pixelSize, 1024);
    // Built in a kept buffer: every label asks every frame, and most find what they had.
    std::string& key = key_;
    key.clear();
    char number[16];
    auto append = [&](int v) {
        const auto end = std::to_chars(number, number + sizeof number, v).ptr;
        key.append(number, end);
    };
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
        entries_.splice(entries_.begin(), entries_, it->second);
        return &it->second->text;
    }
    TTF_Font* f = font(pixelSize, bold);
    if (!f) return nullptr;
    TTF_SetFontWrappedAlign(f, align == TextAlignment::Left     ? TTF_WRAPPED_ALIGN_LEFT
                               : align == TextAlignment::Center ? TTF_WRAPPED_ALIGN_CENTER
                                                                : TTF_WRAPPED_ALIGN_RIGHT);
    SDL_Surface* surface = TTF_RenderUTF8_Blended_Wrapped(
        f, text.c_str(), SDL_Color{color.r, color.g, color.b, 255}, static_cast<Uint32>(wrapWidth));
    if (!surface) return nullptr;
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
    RenderedText rendered{texture, surface->w, surface->h,
                          TextureRef{texture, newTextureId(), surface->w, surface->h, false}};
    SDL_FreeSurface(surface);
    if (!texture) return nullptr;
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    ++renders_;
    entries_.push_front({key, rendered, frame_});
    index_[key] = entries_.begin();
    while (entries_.size() > kMaxEntries && entries_.back().lastFrame != frame_) {
        SDL_DestroyTexture(entries_.back().text.texture);
        index_.erase(entries_.back().key);
        entries_.pop_back();
    }
    return &entries_.front().text;
}

}  // namespace platform::render
