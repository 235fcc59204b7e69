#pragma once
// Sprite textures for one renderer. SVGs are rasterised at the pixel size they are drawn at and
// kept by (file, width, height), so a frame never rasterises the same thing twice; PNGs load
// once at their own size. The least recently used textures go when the cache outgrows its
// budget. A file that cannot be drawn is reported once and then draws nothing.
//
// What a frame asks for is made on worker threads while the frame is still being laid out
// (finishPending waits for it), and with a disk cache every SVG raster is also kept on disk,
// keyed by the file's content and the size, so the next run loads it instead of rasterising.
// A damaged cache file is reported in one line and rasterised again.
#include <SDL.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <future>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "platform/data/assets.h"
#include "platform/display/draw_list.h"

namespace platform::render {

// A small pool of threads that run jobs in the order given. `niceness` above 0 makes its threads
// yield the processor to the others (work made ahead, which no frame waits for yet).
class WorkerPool {
  public:
    explicit WorkerPool(int threads, int niceness = 0);
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;
    ~WorkerPool();
    void post(std::function<void()> job);
    // A job to run before every one queued: a share of a job already running, which holds up
    // whatever waits for that one.
    void postFirst(std::function<void()> job);
    // Runs the oldest job not taken yet here, on the caller's thread; false when there is none.
    // A job that waits for jobs it posted runs them this way, so it never waits on itself.
    bool runOne();
    int size() const { return static_cast<int>(threads_.size()); }

  private:
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> jobs_;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

// A big SVG is rasterised in bands of rows, each under a root that frames only its rows, so
// several workers share one drawing. The band count and edges depend only on the size asked.
struct SvgBands {
    static constexpr int kMostBands = 4;
    static constexpr long kPixelsPerBand = 96 * 1024;
    static constexpr int kFewestRows = 64;
    int width = 0, height = 0;       // of the whole raster
    std::vector<std::string> texts;  // each band's drawing
    std::vector<int> tops;           // each band's first row, then the whole height
};
// The bands for this drawing at this size; none for a drawing too small to share or with a
// root other than the one our drawing tools write.
std::optional<SvgBands> svgBands(const std::string& text, int width, int height);
// The drawing at this size (as IMG_LoadSizedSVG_RW makes it), in bands on `helpers` when
// it is big enough; null when it cannot be drawn.
SDL_Surface* rasteriseSvg(const std::string& text, int width, int height, WorkerPool* helpers);

// The raster disk cache's file for an SVG of this content at this size.
std::filesystem::path rasterCacheFile(const std::filesystem::path& dir, uint64_t contentHash,
                                      int width, int height);
uint64_t contentHash(const std::string& bytes);

class SpriteCache {
  public:
    static constexpr size_t kDefaultBudgetBytes = size_t{32} << 20;
    // New sizes rasterised per frame before a scaled copy of a cached size stands in, so that
    // an animated scale does not rasterise on every frame.
    static constexpr int kRasterisationsPerFrame = 24;

    // Rasters made ahead for a scene not shown yet (makeAhead) are held up to this much (a
    // scene's first frame asks for 2-4 MB).
    static constexpr size_t kAheadBudgetBytes = size_t{16} << 20;
    // The frames a scene switched to has to ask for what was made ahead for it.
    static constexpr int kFramesToClaimAhead = 10;

    // Without a renderer the cache makes rasters only: those of a frame laid out before its
    // window opens, for takeAhead. `listing`: it makes nothing, and only lists what frames ask
    // for (asks()).
    explicit SpriteCache(SDL_Renderer* renderer, size_t budgetBytes = kDefaultBudgetBytes,
                         bool listing = false);
    SpriteCache(const SpriteCache&) = delete;
    SpriteCache& operator=(const SpriteCache&) = delete;
    ~SpriteCache();

    // Keep SVG rasters in this folder too (empty: only in memory).
    void setDiskCache(std::filesystem::path dir) { diskDir_ = std::move(dir); }
    // The folder every cache made from now on starts with: the window's, and the offscreen
    // pictures the game keeps. Set once at start, before any cache is made.
    static void setDefaultDiskCache(std::filesystem::path dir);
    static std::filesystem::path defaultDiskCache();
    const std::filesystem::path& diskCache() const { return diskDir_; }

    void beginFrame();
    // A texture to draw the sprite at this pixel size (it may be of another size: a PNG, or a
    // stand-in while the frame's rasterising is used up); null when it cannot be drawn. A new
    // one is still being made: its SDL texture is there once finishPending returns.
    const TextureRef* texture(const Sprite& sprite, int width, int height);
    // Waits for this frame's new rasters and makes their textures.
    void finishPending();
    // The rasters `ahead` (a cache without a renderer) made become this cache's: a sprite
    // asked for again at the same size here becomes a texture without being read or
    // rasterised again. What the next frame does not ask for is let go after it.
    void takeAhead(SpriteCache& ahead);

    // A sprite file at the pixel size a frame asked for it (0 x 0 for a PNG), and the bytes
    // of its raster.
    struct Ask {
        std::filesystem::path file;
        std::string spritePath;
        bool svg = false;
        int width = 0, height = 0;
        size_t bytes = 0;
    };
    // Listing: what the frames built so far asked for, each once, in the order asked.
    const std::vector<Ask>& asks() const { return asks_; }
    // Has these rasters made on background workers, below every frame's own, and holds them
    // (up to kAheadBudgetBytes) until holdAheadFor lets them go: a frame that asks for one
    // takes it, waiting only for one already begun. Those not begun yet when a frame asks, or
    // when they are let go, are not made at all. Replaces what was held before.
    void makeAhead(const std::vector<Ask>& asks);
    // What is held ahead goes after this many more frames (0: before the next).
    void holdAheadFor(int frames);
    size_t aheadBytes() const { return aheadBytes_; }
    size_t aheadCount() const { return ahead_.size(); }
    // Of those, the ones made by now.
    size_t aheadReady() const;

    // Rasters of these sprites at these pixel sizes (a PNG at its own size), made together on
    // the workers and through the disk cache as textures are, but kept as surfaces the caller
    // owns: an offscreen picture blits them without making textures. Null for a sprite that
    // cannot be drawn (said once, as for textures). `visible`, when given, gets the box around
    // each raster's pixels that are not fully clear.
    struct RasterRequest {
        const Sprite* sprite = nullptr;
        int width = 0, height = 0;
    };
    std::vector<std::shared_ptr<SDL_Surface>> rasters(const std::vector<RasterRequest>& requests,
                                                      std::vector<SDL_Rect>* visible = nullptr);

    size_t entryCount() const { return entries_.size(); }
    size_t bytes() const { return bytes_; }
    // New textures made (rasterised, loaded from the disk cache or from a PNG).
    uint64_t rasterisations() const { return rasterisations_; }
    uint64_t diskHits() const { return diskHits_; }
    // Rasters posted for the frames that asked for them (not taken from what was made ahead).
    uint64_t madeForFrames() const { return madeForFrames_; }
    // Rasters made ahead that frames took.
    uint64_t takenAhead() const { return takenAhead_; }

    // Where the last finishPending's time went, by where its rasters came from: made ahead and
    // ready when asked for (or taken over), made ahead and begun on the background workers,
    // made for the frame. `fromDisk`: of all of them, those read from the disk cache.
    struct Waits {
        double heldMs = 0, begunMs = 0, madeMs = 0, uploadMs = 0;
        int held = 0, begun = 0, made = 0, fromDisk = 0;
    };
    const Waits& lastWaits() const { return waits_; }

    // A raster made on a worker, before it becomes a texture.
    struct Raster {
        SDL_Surface* surface = nullptr;
        std::shared_ptr<void> pixels;  // the surface's, when they are our own (or a file's)
        bool opaque = false;
        SDL_Rect content{0, 0, 0, 0};
        bool fromDisk = false;
        std::string error;    // why there is no surface
        std::string warning;  // a damaged cache file, rasterised again
    };

  private:
    // A sprite and the size it was asked at: found again without building any names.
    struct AskedKey {
        const Sprite* sprite = nullptr;
        int width = 0, height = 0;
        bool operator==(const AskedKey&) const = default;
    };
    struct AskedHash {
        size_t operator()(const AskedKey& k) const {
            return std::hash<const void*>()(k.sprite) ^
                   (std::hash<int>()(k.width) * 31 + std::hash<int>()(k.height)) * 0x9e3779b9u;
        }
    };
    struct Entry {
        std::string key;
        std::filesystem::path file;
        std::string spritePath;
        int width = 0, height = 0;  // as asked for (0 for a PNG)
        TextureRef ref;
        size_t bytes = 0;
        uint64_t lastFrame = 0;
        std::future<Raster> pending;
        bool failed = false;
        std::vector<AskedKey> asked;    // its keys in asked_
        std::unique_ptr<Raster> ahead;  // without a renderer: the raster, for takeAhead
        enum class From { kMade, kHeld, kBegun } from = From::kMade;  // of `pending`
    };
    using EntryList = std::list<Entry>;
    void forget(EntryList::iterator it);

    const TextureRef* touch(EntryList::iterator it);
    const TextureRef* closestCached(const std::filesystem::path& file, int width, int height);
    void evictOverBudget();
    void reportOnce(const std::string& file, const std::string& spritePath, const std::string& why);
    static Raster rasterise(bool svg, std::filesystem::path file, int width, int height,
                            std::filesystem::path diskDir, WorkerPool* helpers);
    static Raster rasteriseUntimed(bool svg, const std::filesystem::path& file, int width,
                                   int height, const std::filesystem::path& diskDir,
                                   WorkerPool* helpers);
    // rasterise, on one of the workers.
    std::future<Raster> rasteriseOnWorker(bool svg, const std::filesystem::path& file, int width,
                                          int height);
    // A raster taken over (ready) or being made ahead: `state` is null when ready.
    struct Held {
        std::future<Raster> raster;
        std::shared_ptr<std::atomic<int>> state;
        size_t bytes = 0;
    };
    // Lets go of the rasters held ahead nobody asked for.
    void dropAhead();
    // Frees the rasters let go that were begun, once they are done (all of them: `wait`).
    void reapLetGo(bool wait);

    SDL_Renderer* renderer_;
    size_t budget_;
    std::filesystem::path diskDir_;
    EntryList entries_;  // most recently used first
    std::unordered_map<std::string, EntryList::iterator> index_;
    std::unordered_map<AskedKey, EntryList::iterator, AskedHash> asked_;
    std::set<std::string> failed_;
    std::vector<EntryList::iterator> pending_;
    std::unordered_map<std::string, Held> ahead_;  // taken over or made ahead, not asked for yet
    size_t aheadBytes_ = 0;
    uint64_t letGoAfter_ = 0;  // the last frame that may ask for what is held
    std::vector<std::future<Raster>> letGo_;
    bool listing_ = false;
    std::vector<Ask> asks_;
    std::unordered_map<std::string, size_t> listed_;  // asks_ by key
    uint64_t madeForFrames_ = 0;
    uint64_t takenAhead_ = 0;
    Waits waits_;
    size_t bytes_ = 0;
    uint64_t frame_ = 1;
    int rasterisedThisFrame_ = 0;
    int failedEntries_ = 0;  // failed since the last frame began
    uint64_t rasterisations_ = 0;
    uint64_t diskHits_ = 0;
    std::unique_ptr<WorkerPool> workers_;
    std::unique_ptr<WorkerPool> aheadWorkers_;  // made with the first work ahead
};

}  // namespace platform::render
