#include "platform/display/sprite_cache.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <limits>
#include <mutex>
#include <new>
#include <optional>
#include <set>
#include <sstream>

#include "platform/display/sdl_addons.h"
#include "platform/system/file_io.h"
#include "platform/system/log.h"

namespace platform::render {
namespace fs = std::filesystem;
namespace {

// Far beyond any sprite on a phone-sized canvas; keeps a runaway scale from eating memory.
constexpr int kMaxSide = 4096;
constexpr char kMagic[4] = {'S', 'H', 'R', '2'};
// A raster made ahead: waiting on the background workers, begun there, or given up before.
constexpr int kQueued = 0, kBegun = 1, kGivenUp = 2;
// Work made ahead gives the processor to the frames' own on a machine with few cores.
constexpr int kAheadNiceness = 10;

std::string keyOf(const fs::path& file, int width, int height) {
    return file.string() + '|' + std::to_string(width) + 'x' + std::to_string(height);
}

bool isSvg(const Sprite& sprite) {
    return sprite.file.extension() == ".svg";
}

uint64_t hashBytes(const void* data, size_t size, uint64_t h = 0xcbf29ce484222325ull) {
    // FNV-1a over 8-byte words, then the tail byte by byte.
    const auto* p = static_cast<const unsigned char*>(data);
    size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        uint64_t w;
        std::memcpy(&w, p + i, 8);
        h = (h ^ w) * 0x100000001b3ull;
    }
    for (; i < size; ++i) h = (h ^ p[i]) * 0x100000001b3ull;
    return h;
}

// Whether every pixel is opaque, and the box around the pixels that are not fully clear.
bool scanAlpha(const SDL_Surface* s, SDL_Rect* content) {
    bool opaque = true;
    int x0 = s->w, y0 = s->h, x1 = -1, y1 = -1;
    for (int y = 0; y < s->h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const char*>(s->pixels) +
                                                            static_cast<ptrdiff_t>(y) * s->pitch);
        for (int x = 0; x < s->w; ++x) {
            const uint32_t a = row[x] >> 24;
            if (a != 0xff) opaque = false;
            if (a == 0) continue;
            x0 = std::min(x0, x);
            x1 = std::max(x1, x);
            y0 = std::min(y0, y);
            y1 = std::max(y1, y);
        }
    }
    // Nothing visible at all: a box of no size in the corner.
    *content = x1 < 0 ? SDL_Rect{0, 0, 0, 1} : SDL_Rect{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
    return opaque;
}

bool readWhole(const fs::path& file, std::string& out) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat info {};
    bool ok = ::fstat(fd, &info) == 0;
    out.assign(ok ? static_cast<size_t>(info.st_size) : 0, '\0');
    const size_t got = readUpTo(fd, out.data(), out.size());
    ::close(fd);
    // A file that shrank since is read as it is now.
    out.resize(got);
    return ok;
}

// A cached raster: magic, then the header fields (width, height, whether it is opaque, the
// box of its visible pixels), a checksum of those fields and the pixels, then the ARGB pixels.
struct CachedHeader {
    uint32_t width = 0, height = 0, opaque = 0;
    int32_t content[4] = {0, 0, 0, 0};
};
static_assert(sizeof(CachedHeader) == 28);
constexpr size_t kHeaderBytes = 4 + sizeof(CachedHeader) + 8;

uint64_t cachedChecksum(const CachedHeader& header, const void* pixels, size_t bytes) {
    return hashBytes(pixels, bytes, hashBytes(&header, sizeof header));
}

bool readFully(int fd, void* into, size_t bytes) {
    return readUpTo(fd, into, bytes) == bytes;
}

// Read straight into memory of our own (no zeroing first), the surface drawn from it.
bool readCached(const fs::path& file, SpriteCache::Raster& r, std::string* damage) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;  // not cached yet
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat info {};
    char magic[4];
    CachedHeader header;
    uint64_t sum = 0;
    if (::fstat(fd, &info) != 0 || !readFully(fd, magic, 4) ||
        !readFully(fd, &header, sizeof header) || !readFully(fd, &sum, 8) ||
        std::memcmp(magic, kMagic, 4) != 0 || header.width < 1 || header.height < 1 ||
        header.width > kMaxSide || header.height > kMaxSide) {
        *damage = "its header is damaged";
        return false;
    }
    const size_t bytes = size_t{header.width} * header.height * 4;
    if (static_cast<uint64_t>(info.st_size) != kHeaderBytes + bytes) {
        *damage = static_cast<uint64_t>(info.st_size) < kHeaderBytes + bytes
                      ? "it is cut short"
                      : "it is longer than its pixels";
        return false;
    }
    // The file mapped in as it lies in the page cache: no fresh memory to fault in and clear,
    // and no copy. A cache file is only ever replaced whole, never written in place; a page
    // written to here becomes this process's own.
    std::shared_ptr<void> pixels;
    const size_t fileBytes = kHeaderBytes + bytes;
    if (void* mapped = ::mmap(nullptr, fileBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE, fd, 0);
        mapped != MAP_FAILED) {
        pixels = std::shared_ptr<void>(static_cast<unsigned char*>(mapped) + kHeaderBytes,
                                       [mapped, fileBytes](void*) { ::munmap(mapped, fileBytes); });
    } else {
        std::shared_ptr<unsigned char[]> own(new (std::nothrow) unsigned char[bytes]);
        if (!own || !readFully(fd, own.get(), bytes)) {
            *damage = "it is cut short";
            return false;
        }
        pixels = std::shared_ptr<void>(own, own.get());
    }
    if (cachedChecksum(header, pixels.get(), bytes) != sum) {
        *damage = "its pixels do not match their checksum";
        return false;
    }
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(
        pixels.get(), static_cast<int>(header.width), static_cast<int>(header.height), 32,
        static_cast<int>(header.width) * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return false;
    r.surface = s;
    r.pixels = std::move(pixels);
    r.opaque = header.opaque != 0;
    r.content = {header.content[0], header.content[1], header.content[2], header.content[3]};
    return true;
}

// Rasters in a layout older than today's are never read again. The first process to write a
// raster into a folder clears them: a new layout is exactly when rasters are written again.
void removeOlderLayouts(const fs::path& folder) {
    static std::mutex mutex;
    static std::set<fs::path> swept;
    {
        std::lock_guard lock(mutex);
        if (!swept.insert(folder).second) return;
    }
    constexpr const char* kOlderLayouts[] = {".argb"};
    std::error_code ec;
    std::vector<fs::path> old;
    for (auto it = fs::directory_iterator(folder, ec); !ec && it != fs::end(it); it.increment(ec)) {
        const fs::path& path = it->path();
        for (const char* extension : kOlderLayouts)
            if (path.extension() == extension) old.push_back(path);
    }
    for (const fs::path& path : old) fs::remove(path, ec);
}

void writeCached(const fs::path& file, const SDL_Surface* s, bool opaque, const SDL_Rect& content) {
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    if (ec) return;
    removeOlderLayouts(file.parent_path());
    const size_t rowBytes = static_cast<size_t>(s->w) * 4;
    std::string pixels;
    pixels.reserve(rowBytes * static_cast<size_t>(s->h));
    for (int y = 0; y < s->h; ++y)
        pixels.append(static_cast<const char*>(s->pixels) + static_cast<ptrdiff_t>(y) * s->pitch,
                      rowBytes);
    CachedHeader header;
    header.width = static_cast<uint32_t>(s->w);
    header.height = static_cast<uint32_t>(s->h);
    header.opaque = opaque ? 1 : 0;
    const int32_t box[4] = {content.x, content.y, content.w, content.h};
    std::memcpy(header.content, box, sizeof box);
    const uint64_t sum = cachedChecksum(header, pixels.data(), pixels.size());
    // Written aside and renamed into place, so a reader never sees half a file.
    const fs::path temp = file.string() + ".tmp" + std::to_string(getpid()) + "-" +
                          std::to_string(std::hash<std::thread::id>{}(std::this_thread::get_id()));
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(kMagic, 4);
        out.write(reinterpret_cast<const char*>(&header), sizeof header);
        out.write(reinterpret_cast<const char*>(&sum), 8);
        out.write(pixels.data(), static_cast<std::streamsize>(pixels.size()));
        if (!out) {
            out.close();
            fs::remove(temp, ec);
            return;
        }
    }
    fs::rename(temp, file, ec);
    if (ec) fs::remove(temp, ec);
}

// With SHAADI_RASTER_TIMES set, each raster made says on stderr how long it took, where it
// came from and on which thread: for finding the sprites that hold up a frame.
class RasterTimer {
  public:
    RasterTimer(const fs::path& file, int width, int height)
        : on_(enabled()), file_(file), width_(width), height_(height) {
        if (on_) start_ = std::chrono::steady_clock::now();
    }
    void done(const SpriteCache::Raster& r) const {
        if (!on_) return;
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start_)
                .count();
        const char* from = !r.surface ? "failed" : r.fromDisk ? "disk" : "made";
        std::fprintf(stderr, "raster %8.3f ms %4dx%-4d %-6s %s\n", ms, width_, height_, from,
                     file_.c_str());
    }

  private:
    static bool enabled() {
        static const bool on = std::getenv("SHAADI_RASTER_TIMES") != nullptr;
        return on;
    }
    bool on_;
    const fs::path& file_;
    int width_, height_;
    std::chrono::steady_clock::time_point start_;
};

SDL_Surface* rasteriseWhole(const std::string& text, int width, int height) {
    SDL_RWops* rw = SDL_RWFromConstMem(text.data(), static_cast<int>(text.size()));
    if (!rw) return nullptr;
    SDL_Surface* surface = sdlImage().loadSizedSvg(rw, width, height);
    SDL_RWclose(rw);
    return surface;
}

}  // namespace

std::optional<SvgBands> svgBands(const std::string& text, int width, int height) {
    // Only the root our drawing tools write: `width="W" height="H" viewBox="0 0 VW VH"`.
    static const std::string kOpen = "<svg ";
    const size_t open = text.find(kOpen);
    if (open == std::string::npos) return std::nullopt;
    const size_t close = text.find('>', open);
    if (close == std::string::npos) return std::nullopt;
    const size_t end = text.rfind("</svg>");
    if (end == std::string::npos || end < close) return std::nullopt;
    const std::string root = text.substr(open, close - open);
    auto numbers = [&root](const char* name, double* out, int count) {
        const size_t at = root.find(std::string(" ") + name + "=\"");
        if (at == std::string::npos) return false;
        const char* at_ = root.c_str() + at + std::strlen(name) + 3;
        for (int i = 0; i < count; ++i) {
            char* end = nullptr;
            out[i] = std::strtod(at_, &end);
            if (end == at_ || *end != (i + 1 < count ? ' ' : '"')) return false;
            at_ = end + 1;
        }
        return true;
    };
    double w = 0, h = 0, view[4] = {};
    if (!numbers("width", &w, 1) || !numbers("height", &h, 1) || !numbers("viewBox", view, 4) ||
        w < 1 || h < 1 || view[0] != 0 || view[1] != 0 || view[2] <= 0 || view[3] <= 0)
        return std::nullopt;
    // Root units per view box unit, the same across and down.
    const double units = w / view[2];
    if (std::abs(h / view[3] - units) > 1e-9 * units) return std::nullopt;
    // Only a drawing on a ground of its own (a backdrop). The rasteriser steps each edge
    // down from the row it starts at, and a band starts that anew at its top: on the long
    // slanted edges of a figure on clear ground that moved an edge by up to a pixel below a
    // band's top, where our backdrops come out as whole (a test compares every one).
    size_t first = text.find('<', close);
    if (first != std::string::npos && text.compare(first, 6, "<defs>") == 0) {
        const size_t defsEnd = text.find("</defs>", first);
        first = defsEnd == std::string::npos ? defsEnd : text.find('<', defsEnd + 7);
    }
    char ground[96];
    std::snprintf(ground, sizeof ground, "<rect x=\"0\" y=\"0\" width=\"%g\" height=\"%g\"",
                  view[2], view[3]);
    if (first == std::string::npos || text.compare(first, std::strlen(ground), ground) != 0)
        return std::nullopt;
    // The scale and size the whole raster gets. A band keeps the width and so the same scale,
    // which holds when the width is what limits it.
    const float scaleX = static_cast<float>(width) / static_cast<float>(w);
    const float scaleY = static_cast<float>(height) / static_cast<float>(h);
    if (scaleX > scaleY) return std::nullopt;
    const int outW = static_cast<int>(std::ceil(static_cast<float>(w) * scaleX));
    const int outH = static_cast<int>(std::ceil(static_cast<float>(h) * scaleX));
    // The count depends on the size alone, never on the machine, so the same sprite at the
    // same size always gives the same pixels.
    const long pixels = long{outW} * outH;
    const int count = static_cast<int>(std::min<long>(
        {SvgBands::kMostBands, pixels / SvgBands::kPixelsPerBand, outH / SvgBands::kFewestRows}));
    if (count < 2) return std::nullopt;
    SvgBands bands;
    bands.width = outW;
    bands.height = outH;
    for (int k = 0; k < count; ++k) {
        const int top = outH * k / count, bottom = outH * (k + 1) / count;
        const double rows = (bottom - top) / static_cast<double>(scaleX);
        const double y = top / static_cast<double>(scaleX) / units;
        // The same drawing moved up under a root that frames only this band's rows. It is
        // moved by a group, never by the view box: the rasteriser places gradients wrongly
        // under a view box that does not start at the origin.
        char head[256];
        std::snprintf(head, sizeof head,
                      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%.9g\" height=\"%.9g\" "
                      "viewBox=\"0 0 %.9g %.9g\"><g transform=\"translate(0 %.9g)\">",
                      w, rows, view[2], rows / units, -y);
        bands.texts.push_back(text.substr(0, open) + head +
                              text.substr(close + 1, end - close - 1) + "</g>" + text.substr(end));
        bands.tops.push_back(top);
    }
    bands.tops.push_back(outH);
    return bands;
}

SDL_Surface* rasteriseSvg(const std::string& text, int width, int height, WorkerPool* helpers) {
    std::optional<SvgBands> bands = helpers ? svgBands(text, width, height) : std::nullopt;
    if (!bands) return rasteriseWhole(text, width, height);
    const size_t count = bands->texts.size();
    std::vector<std::future<SDL_Surface*>> made;
    for (size_t k = 1; k < count; ++k) {
        auto task = std::make_shared<std::packaged_task<SDL_Surface*()>>(
            [&bands, k, width] { return rasteriseWhole(bands->texts[k], width, 0); });
        made.push_back(task->get_future());
        helpers->postFirst([task] { (*task)(); });
    }
    std::vector<SDL_Surface*> parts{rasteriseWhole(bands->texts[0], width, 0)};
    // Bands no worker has taken yet are made here rather than waited for.
    for (std::future<SDL_Surface*>& part : made) {
        while (part.wait_for(std::chrono::seconds(0)) != std::future_status::ready &&
               helpers->runOne()) {
        }
        parts.push_back(part.get());
    }
    SDL_Surface* whole =
        SDL_CreateRGBSurfaceWithFormat(0, bands->width, bands->height, 32, SDL_PIXELFORMAT_RGBA32);
    bool fits = whole != nullptr;
    for (size_t k = 0; k < count && fits; ++k) {
        const SDL_Surface* part = parts[k];
        const int rows = bands->tops[k + 1] - bands->tops[k];
        fits = part && part->w == bands->width && part->h >= rows &&
               part->format->format == SDL_PIXELFORMAT_RGBA32;
        for (int y = 0; fits && y < rows; ++y)
            std::memcpy(
                static_cast<char*>(whole->pixels) +
                    static_cast<ptrdiff_t>(bands->tops[k] + y) * whole->pitch,
                static_cast<const char*>(part->pixels) + static_cast<ptrdiff_t>(y) * part->pitch,
                static_cast<size_t>(bands->width) * 4);
    }
    for (SDL_Surface* part : parts)
        if (part) SDL_FreeSurface(part);
    if (fits) return whole;
    // A band the rasteriser read otherwise than planned: the whole drawing in one piece.
    if (whole) SDL_FreeSurface(whole);
    return rasteriseWhole(text, width, height);
}

WorkerPool::WorkerPool(int threads, int niceness) {
    for (int i = 0; i < threads; ++i) {
        threads_.emplace_back([this, niceness] {
            // A thread's own niceness: the calling thread's id names it alone.
            if (niceness > 0)
                setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), niceness);
            for (;;) {
                std::function<void()> job;
                {
                    std::unique_lock lock(mutex_);
                    wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
                    if (jobs_.empty()) return;
                    job = std::move(jobs_.front());
                    jobs_.pop_front();
                }
                job();
            }
        });
    }
}

WorkerPool::~WorkerPool() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : threads_) t.join();
}

bool WorkerPool::runOne() {
    std::function<void()> job;
    {
        std::lock_guard lock(mutex_);
        if (jobs_.empty()) return false;
        job = std::move(jobs_.front());
        jobs_.pop_front();
    }
    job();
    return true;
}

void WorkerPool::post(std::function<void()> job) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
}

void WorkerPool::postFirst(std::function<void()> job) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_front(std::move(job));
    }
    wake_.notify_one();
}

uint64_t contentHash(const std::string& bytes) {
    return hashBytes(bytes.data(), bytes.size());
}

fs::path rasterCacheFile(const fs::path& dir, uint64_t hash, int width, int height) {
    char name[64];
    // The extension names the file's layout: files of an older one are never read.
    std::snprintf(name, sizeof name, "%016llx-%dx%d.argb2", static_cast<unsigned long long>(hash),
                  width, height);
    return dir / "rasters" / name;
}

namespace {
std::filesystem::path& defaultDir() {
    static std::filesystem::path dir;
    return dir;
}
}  // namespace

void SpriteCache::setDefaultDiskCache(fs::path dir) {
    defaultDir() = std::move(dir);
}

fs::path SpriteCache::defaultDiskCache() {
    return defaultDir();
}

SpriteCache::SpriteCache(SDL_Renderer* renderer, size_t budgetBytes, bool listing)
    : renderer_(renderer), budget_(budgetBytes), diskDir_(defaultDir()), listing_(listing) {
    if (listing_) return;
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    workers_ = std::make_unique<WorkerPool>(static_cast<int>(std::clamp(cores - 1, 1u, 4u)));
}

SpriteCache::~SpriteCache() {
    dropAhead();
    for (Entry& e : entries_) {
        if (e.pending.valid()) {
            Raster r = e.pending.get();
            if (r.surface) SDL_FreeSurface(r.surface);
        }
    }
    workers_.reset();
    // What was given up and not begun runs as nothing; what was begun is finished and freed.
    aheadWorkers_.reset();
    reapLetGo(true);
    for (Entry& e : entries_) {
        if (e.ref.texture) SDL_DestroyTexture(e.ref.texture);
        if (e.ahead && e.ahead->surface) SDL_FreeSurface(e.ahead->surface);
    }
}

void SpriteCache::dropAhead() {
    for (auto& [key, held] : ahead_) {
        int queued = kQueued;
        // Not begun: it will not be made at all.
        if (held.state && held.state->compare_exchange_strong(queued, kGivenUp)) continue;
        letGo_.push_back(std::move(held.raster));
    }
    ahead_.clear();
    aheadBytes_ = 0;
    reapLetGo(false);
}

void SpriteCache::reapLetGo(bool wait) {
    std::erase_if(letGo_, [wait](std::future<Raster>& made) {
        if (!wait && made.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
            return false;
        Raster r = made.get();
        if (r.surface) SDL_FreeSurface(r.surface);
        return true;
    });
}

void SpriteCache::takeAhead(SpriteCache& ahead) {
    for (Entry& e : ahead.entries_) {
        if (!e.ahead || index_.contains(e.key) || ahead_.contains(e.key)) continue;
        const size_t bytes =
            static_cast<size_t>(e.ahead->surface->w) * static_cast<size_t>(e.ahead->surface->h) * 4;
        std::promise<Raster> ready;
        ready.set_value(std::move(*e.ahead));
        e.ahead.reset();
        ahead_.emplace(e.key, Held{ready.get_future(), nullptr, bytes});
        aheadBytes_ += bytes;
    }
    // The first frame takes them; the ones it does not ask for are not asked for later either.
    letGoAfter_ = frame_ + 1;
}

void SpriteCache::makeAhead(const std::vector<Ask>& asks) {
    dropAhead();
    if (!aheadWorkers_)
        aheadWorkers_ =
            std::make_unique<WorkerPool>(workers_ ? workers_->size() : 1, kAheadNiceness);
    for (const Ask& a : asks) {
        const std::string key = keyOf(a.file, a.width, a.height);
        if (index_.contains(key) || ahead_.contains(key) || failed_.contains(a.file.string()) ||
            aheadBytes_ + a.bytes > kAheadBudgetBytes)
            continue;
        auto state = std::make_shared<std::atomic<int>>(kQueued);
        auto task = std::make_shared<std::packaged_task<Raster()>>(
            [state, svg = a.svg, file = a.file, width = a.width, height = a.height, dir = diskDir_,
             helpers = aheadWorkers_.get()] {
                int queued = kQueued;
                if (!state->compare_exchange_strong(queued, kBegun)) return Raster{};
                return rasterise(svg, file, width, height, dir, helpers);
            });
        ahead_.emplace(key, Held{task->get_future(), state, a.bytes});
        aheadBytes_ += a.bytes;
        aheadWorkers_->post([task] { (*task)(); });
    }
    letGoAfter_ = std::numeric_limits<uint64_t>::max();
}

size_t SpriteCache::aheadReady() const {
    return static_cast<size_t>(std::count_if(ahead_.begin(), ahead_.end(), [](const auto& held) {
        return held.second.raster.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    }));
}

void SpriteCache::holdAheadFor(int frames) {
    letGoAfter_ = frame_ + static_cast<uint64_t>(std::max(frames, 0));
}

void SpriteCache::beginFrame() {
    ++frame_;
    if (!ahead_.empty() && frame_ > letGoAfter_) dropAhead();
    if (!letGo_.empty()) reapLetGo(false);
    rasterisedThisFrame_ = 0;
    // Entries whose raster failed go; most frames there are none to look for.
    if (failedEntries_ == 0) return;
    failedEntries_ = 0;
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->failed) {
            forget(it);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

const TextureRef* SpriteCache::texture(const Sprite& sprite, int width, int height) {
    // Most images ask for what they had last frame.
    const AskedKey asked{&sprite, width, height};
    if (auto it = asked_.find(asked); it != asked_.end()) {
        // The same object at the same address may be another sprite by now (a new engine).
        if (it->second->file.native() == sprite.file.native() && !it->second->failed)
            return touch(it->second);
        asked_.erase(it);
    }
    if (failed_.contains(sprite.file.string())) return nullptr;
    const bool svg = isSvg(sprite);
    // A PNG has one texture whatever size it is drawn at.
    if (!svg) width = height = 0;
    if (svg) {
        if (width < 1 || height < 1) return nullptr;
        width = std::min(width, kMaxSide);
        height = std::min(height, kMaxSide);
    }
    std::string key = keyOf(sprite.file, width, height);
    if (listing_) {
        if (listed_.emplace(key, asks_.size()).second) {
            const size_t pixels = svg ? static_cast<size_t>(width) * static_cast<size_t>(height)
                                      : static_cast<size_t>(std::max(sprite.width, 0)) *
                                            static_cast<size_t>(std::max(sprite.height, 0));
            asks_.push_back({sprite.file, sprite.path, svg, width, height, pixels * 4});
        }
        return nullptr;
    }
    if (auto it = index_.find(key); it != index_.end()) {
        if (it->second->failed) return nullptr;
        asked_[asked] = it->second;
        it->second->asked.push_back(asked);
        return touch(it->second);
    }
    const auto made = ahead_.find(key);
    // What was made ahead costs the frame no rasterising.
    if (made == ahead_.end()) {
        if (svg && rasterisedThisFrame_ >= kRasterisationsPerFrame) {
            if (const TextureRef* standIn = closestCached(sprite.file, width, height))
                return standIn;
        }
        ++rasterisedThisFrame_;
    }
    Entry e;
    e.key = std::move(key);
    e.file = sprite.file;
    e.spritePath = sprite.path;
    e.width = width;
    e.height = height;
    e.lastFrame = frame_;
    bool taken = false;
    if (made != ahead_.end()) {
        Held held = std::move(made->second);
        ahead_.erase(made);
        aheadBytes_ -= held.bytes;
        int queued = kQueued;
        // Still waiting behind other work made ahead: made now, for this frame, instead.
        taken = !held.state || !held.state->compare_exchange_strong(queued, kGivenUp);
        if (taken) e.pending = std::move(held.raster);
        if (taken) e.from = held.state ? Entry::From::kBegun : Entry::From::kHeld;
    }
    if (taken) {
        ++takenAhead_;
    } else {
        e.pending = rasteriseOnWorker(svg, sprite.file, width, height);
        ++madeForFrames_;
    }
    entries_.push_front(std::move(e));
    index_[entries_.front().key] = entries_.begin();
    asked_[asked] = entries_.begin();
    entries_.front().asked.push_back(asked);
    pending_.push_back(entries_.begin());
    return &entries_.front().ref;
}

void SpriteCache::finishPending() {
    std::vector<EntryList::iterator> pending;
    pending.swap(pending_);
    waits_ = {};
    using Clock = std::chrono::steady_clock;
    for (EntryList::iterator it : pending) {
        Entry& e = *it;
        const Clock::time_point waited = Clock::now();
        // The frame waits for these anyway: this thread takes a share of what is still queued.
        while (e.pending.wait_for(std::chrono::seconds(0)) != std::future_status::ready &&
               workers_->runOne()) {
        }
        Raster r = e.pending.get();
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - waited).count();
        auto [waitedMs, count] =
            e.from == Entry::From::kMade   ? std::pair{&waits_.madeMs, &waits_.made}
            : e.from == Entry::From::kHeld ? std::pair{&waits_.heldMs, &waits_.held}
                                           : std::pair{&waits_.begunMs, &waits_.begun};
        *waitedMs += ms;
        ++*count;
        if (r.fromDisk) ++waits_.fromDisk;
        // What is left of this raster's turn: making its texture.
        struct Timed {
            double& into;
            Clock::time_point from = Clock::now();
            ~Timed() {
                into += std::chrono::duration<double, std::milli>(Clock::now() - from).count();
            }
        } upload{waits_.uploadMs};
        if (!r.warning.empty()) log::error(r.warning);
        if (!renderer_) {
            // Laid out ahead of its window: the raster waits for the window's cache, which
            // also says why one could not be made, when it tries again.
            if (r.surface) e.ahead = std::make_unique<Raster>(std::move(r));
            continue;
        }
        if (!r.surface) {
            e.failed = true;
            ++failedEntries_;
            reportOnce(e.file.string(), e.spritePath, r.error);
            continue;
        }
        SDL_Texture* texture = textureFromSurface(renderer_, r.surface);
        if (!texture) {
            log::error("Sprite texture for " + e.file.string() +
                       " could not be made: " + SDL_GetError());
            SDL_FreeSurface(r.surface);
            e.failed = true;
            ++failedEntries_;
            continue;
        }
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        if (e.width == 0) SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
        e.ref = {texture, newTextureId(), r.surface->w, r.surface->h, r.opaque, r.content};
        e.bytes = static_cast<size_t>(r.surface->w) * static_cast<size_t>(r.surface->h) * 4;
        bytes_ += e.bytes;
        ++rasterisations_;
        if (r.fromDisk) ++diskHits_;
        SDL_FreeSurface(r.surface);
    }
    evictOverBudget();
}

std::vector<std::shared_ptr<SDL_Surface>> SpriteCache::rasters(
    const std::vector<RasterRequest>& requests, std::vector<SDL_Rect>* visible) {
    if (visible) visible->assign(requests.size(), SDL_Rect{0, 0, 0, 0});
    std::vector<std::future<Raster>> made(requests.size());
    for (size_t i = 0; i < requests.size(); ++i) {
        const RasterRequest& q = requests[i];
        if (!q.sprite || failed_.contains(q.sprite->file.string())) continue;
        const bool svg = isSvg(*q.sprite);
        if (svg && (q.width < 1 || q.height < 1)) continue;
        const int width = svg ? std::min(q.width, kMaxSide) : 0;
        const int height = svg ? std::min(q.height, kMaxSide) : 0;
        made[i] = rasteriseOnWorker(svg, q.sprite->file, width, height);
    }
    std::vector<std::shared_ptr<SDL_Surface>> surfaces(requests.size());
    for (size_t i = 0; i < requests.size(); ++i) {
        if (!made[i].valid()) continue;
        Raster r = made[i].get();
        if (!r.warning.empty()) log::error(r.warning);
        if (!r.surface) {
            reportOnce(requests[i].sprite->file.string(), requests[i].sprite->path, r.error);
            continue;
        }
        std::shared_ptr<void> pixels = std::move(r.pixels);
        surfaces[i] = std::shared_ptr<SDL_Surface>(
            r.surface, [pixels](SDL_Surface* surface) { SDL_FreeSurface(surface); });
        if (visible) (*visible)[i] = r.content;
        ++rasterisations_;
        if (r.fromDisk) ++diskHits_;
    }
    return surfaces;
}

std::future<SpriteCache::Raster> SpriteCache::rasteriseOnWorker(bool svg, const fs::path& file,
                                                                int width, int height) {
    auto task = std::make_shared<std::packaged_task<Raster()>>(
        [svg, file, width, height, dir = diskDir_, workers = workers_.get()] {
            return rasterise(svg, file, width, height, dir, workers);
        });
    std::future<Raster> made = task->get_future();
    workers_->post([task] { (*task)(); });
    return made;
}

void SpriteCache::forget(EntryList::iterator it) {
    index_.erase(it->key);
    for (const AskedKey& k : it->asked) {
        if (auto a = asked_.find(k); a != asked_.end() && a->second == it) asked_.erase(a);
    }
}

const TextureRef* SpriteCache::touch(EntryList::iterator it) {
    it->lastFrame = frame_;
    entries_.splice(entries_.begin(), entries_, it);
    return &it->ref;
}

const TextureRef* SpriteCache::closestCached(const fs::path& file, int width, int height) {
    auto best = entries_.end();
    long bestDistance = std::numeric_limits<long>::max();
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        if (it->file != file || it->failed) continue;
        const long d = std::labs(it->width - width) + std::labs(it->height - height);
        if (d < bestDistance) {
            bestDistance = d;
            best = it;
        }
    }
    return best == entries_.end() ? nullptr : touch(best);
}

SpriteCache::Raster SpriteCache::rasterise(bool svg, fs::path file, int width, int height,
                                           fs::path diskDir, WorkerPool* helpers) {
    RasterTimer timer(file, width, height);
    Raster r = rasteriseUntimed(svg, file, width, height, diskDir, helpers);
    timer.done(r);
    return r;
}

SpriteCache::Raster SpriteCache::rasteriseUntimed(bool svg, const fs::path& file, int width,
                                                  int height, const fs::path& diskDir,
                                                  WorkerPool* helpers) {
    Raster r;
    std::string text;
    if (svg && !readWhole(file, text)) {
        r.error = "the file cannot be read";
        return r;
    }
    fs::path cached;
    if (svg && !diskDir.empty()) {
        const uint64_t hash = contentHash(text);
        cached = rasterCacheFile(diskDir, hash, width, height);
        std::string damage;
        if (readCached(cached, r, &damage)) {
            r.fromDisk = true;
            return r;
        }
        if (!damage.empty()) {
            r.warning = "Sprite raster cache file " + cached.string() + " is ignored (" + damage +
                        "); " + file.filename().string() + " is rasterised again";
        }
    }
    SDL_Surface* surface = nullptr;
    if (svg) {
        surface = rasteriseSvg(text, width, height, helpers);
    } else {
        surface = sdlImage().load(file.string().c_str());
    }
    if (!surface || surface->w < 1 || surface->h < 1) {
        if (surface) SDL_FreeSurface(surface);
        r.error = IMG_GetError();
        return r;
    }
    // The software renderer blends ARGB onto ARGB on its fast path; other layouts go through
    // a generic per-pixel conversion several times slower.
    if (surface->format->format != SDL_PIXELFORMAT_ARGB8888) {
        SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(surface);
        surface = converted;
        if (!surface) {
            r.error = SDL_GetError();
            return r;
        }
    }
    r.surface = surface;
    r.opaque = scanAlpha(surface, &r.content);
    if (!cached.empty()) writeCached(cached, surface, r.opaque, r.content);
    return r;
}

void SpriteCache::evictOverBudget() {
    // What this frame draws stays, even over budget: evicting it would rasterise it again.
    while (bytes_ > budget_ && !entries_.empty() && entries_.back().lastFrame != frame_) {
        Entry& last = entries_.back();
        bytes_ -= last.bytes;
        if (last.ref.texture) SDL_DestroyTexture(last.ref.texture);
        forget(std::prev(entries_.end()));
        entries_.pop_back();
    }
}

void SpriteCache::reportOnce(const std::string& file, const std::string& spritePath,
                             const std::string& why) {
    if (!failed_.insert(file).second) return;
    log::error("Sprite " + spritePath + " cannot be drawn: " + why);
}

}  // namespace platform::render
