#pragma once
// Sprite sizes kept between runs in one small file beside the raster cache, so that a scene's
// hundreds of sizes are one read instead of a read of each sprite's head. An entry stands for
// its file while the file keeps its size and modification time; a changed file is read again
// and its entry replaced. A file that is not an index (cut short, overwritten) is ignored with
// a log line and written anew. Safe to use from several threads at once.
#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <unordered_map>

namespace platform {

class SpriteSizeIndex {
  public:
    explicit SpriteSizeIndex(std::filesystem::path file) : file_(std::move(file)) {}
    // The size kept for this sprite file, if its entry still stands for the file as `info`
    // (its stat) describes it.
    bool find(const std::string& file, const struct stat& info, int& width, int& height);
    // Keeps the size just read from the file `info` describes.
    void keep(const std::string& file, const struct stat& info, int width, int height);
    // Writes the index when it has changed since it was read (aside, then renamed into place).
    void save();
    // Reads the index now, on the calling thread, if it was not read yet: a damaged index is
    // then said there, before any reads beside the game ask for sizes.
    void readNow();

    // An index holds at most this many files; past it, those not used by this run go first.
    static constexpr size_t kMaxEntries = 20000;

  private:
    struct Entry {
        std::int64_t bytes = 0;
        std::int64_t modified = 0;  // nanoseconds
        int width = 0, height = 0;
        bool used = false;  // found or kept by this run
    };
    void load();  // once, under the lock

    std::filesystem::path file_;
    std::mutex mutex_;
    bool loaded_ = false;
    bool changed_ = false;
    std::unordered_map<std::string, Entry> entries_;
};

}  // namespace platform
