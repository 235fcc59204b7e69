#include "platform/data/sprite_size_index.h"

#include <fcntl.h>
#include <unistd.h>

#include <charconv>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/data/assets.h"
#include "platform/system/file_io.h"
#include "platform/system/log.h"

namespace platform {
namespace fs = std::filesystem;

namespace {
// The first line of an index; a new layout gets a new number.
constexpr std::string_view kHeader = "shaadi sprite sizes 1\n";
// Far more than kMaxEntries lines of any real path: a bigger file is not an index of ours.
constexpr size_t kMaxFileBytes = 16u << 20;

std::int64_t modifiedNs(const struct stat& info) {
    return static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
}

// One number and the space after it; false when there is none.
template <typename T>
bool take(std::string_view& line, T& value) {
    const auto [end, ec] = std::from_chars(line.data(), line.data() + line.size(), value);
    if (ec != std::errc() || end == line.data() + line.size() || *end != ' ') return false;
    line.remove_prefix(static_cast<size_t>(end - line.data()) + 1);
    return true;
}
}  // namespace

void SpriteSizeIndex::load() {
    loaded_ = true;
    int openError = 0;
    const std::optional<std::string> text = readWholeFile(file_, kMaxFileBytes, &openError);
    // None yet (this run writes the first), or none this run may read.
    if (!text && openError != 0) return;
    std::unordered_map<std::string, Entry> read;
    std::string_view rest = text ? std::string_view(*text) : std::string_view();
    bool sound = rest.starts_with(kHeader);
    if (sound) rest.remove_prefix(kHeader.size());
    while (sound && !rest.empty()) {
        const size_t end = rest.find('\n');
        if (end == std::string_view::npos) {
            sound = false;  // cut short
            break;
        }
        std::string_view line = rest.substr(0, end);
        rest.remove_prefix(end + 1);
        Entry entry;
        sound = take(line, entry.width) && take(line, entry.height) && take(line, entry.bytes) &&
                take(line, entry.modified) && !line.empty() && entry.width > 0 &&
                entry.height > 0 && entry.width <= kMaxSpriteSide && entry.height <= kMaxSpriteSide;
        if (sound) read[std::string(line)] = entry;
    }
    if (!sound) {
        log::info("The sprite size index " + file_.string() +
                  " is damaged; sizes are read from the sprites and the index is written anew");
        changed_ = true;
        return;
    }
    entries_ = std::move(read);
}

bool SpriteSizeIndex::find(const std::string& file, const struct stat& info, int& width,
                           int& height) {
    std::lock_guard lock(mutex_);
    if (!loaded_) load();
    auto it = entries_.find(file);
    if (it == entries_.end() || it->second.bytes != info.st_size ||
        it->second.modified != modifiedNs(info))
        return false;
    it->second.used = true;
    width = it->second.width;
    height = it->second.height;
    return true;
}

void SpriteSizeIndex::keep(const std::string& file, const struct stat& info, int width,
                           int height) {
    if (file.find('\n') != std::string::npos) return;  // a line of its own per file
    std::lock_guard lock(mutex_);
    if (!loaded_) load();
    Entry& entry = entries_[file];
    entry = {info.st_size, modifiedNs(info), width, height, true};
    changed_ = true;
}

void SpriteSizeIndex::readNow() {
    std::lock_guard lock(mutex_);
    if (!loaded_) load();
}

void SpriteSizeIndex::save() {
    std::lock_guard lock(mutex_);
    if (!changed_) return;
    changed_ = false;
    if (entries_.size() > kMaxEntries) {
        std::erase_if(entries_, [](const auto& kept) { return !kept.second.used; });
    }
    std::string text(kHeader);
    for (const auto& [file, entry] : entries_) {
        text += std::to_string(entry.width) + ' ' + std::to_string(entry.height) + ' ' +
                std::to_string(entry.bytes) + ' ' + std::to_string(entry.modified) + ' ' + file +
                '\n';
    }
    // Written aside and renamed into place: another run reads the old index or the new one,
    // never half of one. Without a cache folder the sizes are simply read again next time.
    std::error_code ec;
    fs::create_directories(file_.parent_path(), ec);
    const fs::path temp = file_.string() + ".tmp" + std::to_string(::getpid());
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return;
    const bool written = writeAll(fd, text.data(), text.size());
    ::close(fd);
    if (written) fs::rename(temp, file_, ec);
    if (!written || ec) fs::remove(temp, ec);
}

}  // namespace platform
