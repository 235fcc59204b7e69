/*
 * Finds sprite and sound files under one assets folder, reads their pixel sizes or lengths from
 * the file headers, and keeps each result in memory by the path it was asked for. A lookup first
 * tries the memory, then resolves the path inside the root, and for sprites asks the optional size
 * index before opening the image. Many sprites can be read ahead on several threads: readSprites
 * leaves the sprite map alone and returns a batch, which adopt then merges in. The folder cache
 * and the maps have no lock here, whereas the size index is shared by the reading threads.
 */
#include "platform/data/assets.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string_view>
#include <thread>

#include "platform/data/sprite_size_index.h"
#include "platform/system/file_io.h"

namespace platform {
namespace fs = std::filesystem;

namespace {
// The folder as an absolute, normal path when the file system can say; as given otherwise (a
// relative folder while the current directory is gone), so that lookups fail with a reason.
fs::path canonicalFolder(const fs::path& root) {
    // The error_code overloads report instead of throwing. A root that stays relative here is
    // turned down later by resolveUnder, with a message.
    std::error_code ec;
    fs::path absolute = fs::absolute(root, ec);
    if (ec) return root.lexically_normal();
    fs::path canonical = fs::weakly_canonical(absolute, ec);
    return ec ? absolute.lexically_normal() : canonical;
}
}  // namespace

Assets::Assets(fs::path root) : root_(canonicalFolder(root)) {}

// A moved-from object has an empty sizes_, so only the object that now owns the index saves it.
Assets::~Assets() {
    if (sizes_) sizes_->save();
}
Assets::Assets(Assets&&) noexcept = default;
Assets& Assets::operator=(Assets&&) noexcept = default;

// The index in use is saved before it is replaced, or sizes learned since its last save would be
// lost. An empty path turns the index off, and sizes are then read from the files themselves.
void Assets::keepSizesIn(const fs::path& indexFile) {
    if (sizes_) sizes_->save();
    sizes_ = indexFile.empty() ? nullptr : std::make_shared<SpriteSizeIndex>(indexFile);
}

void Assets::readSizeIndexNow() {
    if (sizes_) sizes_->readNow();
}

namespace {
using FolderCache = std::map<std::string, fs::path, std::less<>>;

// A plain file (not a link) in a folder already found inside the assets folder is where the
// folder's real path says: no need to walk every part of the path again.
std::optional<fs::path> resolveInKnownFolder(const fs::path& root, const fs::path& rel,
                                             FolderCache& folders, struct stat* found) {
    // For "sprites/ui/a.png" the name is "a.png" and the cache key "sprites/ui"; a file directly
    // in the root has the key "". Nothing returned from here is a final error: resolveUnder then
    // takes the longer way, which also words the reason.
    const fs::path name = rel.filename();
    if (name.empty() || name == "." || name == "..") return std::nullopt;
    const std::string folderKey = rel.parent_path().generic_string();
    auto known = folders.find(folderKey);
    if (known == folders.end()) {
        std::error_code ec;
        // canonical follows links, so the comparison below sees where the folder really is. It
        // goes part by part, not by characters: "/game/assets2" does not count as inside
        // "/game/assets". Only folders that pass are cached, and a cached one is not checked
        // again.
        fs::path folder = fs::canonical(root / rel.parent_path(), ec);
        if (ec || !fs::is_directory(folder, ec)) return std::nullopt;
        auto [rootEnd, at] = std::mismatch(root.begin(), root.end(), folder.begin(), folder.end());
        if (rootEnd != root.end()) return std::nullopt;
        known = folders.emplace(folderKey, std::move(folder)).first;
    }
    fs::path full = known->second / name;
    struct stat info {};
    // lstat does not follow a link, so a linked file fails this test and goes the longer way,
    // where its target is compared with the root.
    if (::lstat(full.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
    if (found) *found = info;
    return full;
}

// `found`, when given, gets the file's stat if the way there said it (left alone otherwise).
std::optional<fs::path> resolveUnder(const fs::path& root, std::string_view relativePath,
                                     std::string* error, FolderCache& folders,
                                     struct stat* found = nullptr) {
    auto fail = [&](std::string why) -> std::optional<fs::path> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    if (relativePath.empty()) return fail("empty asset path");
    fs::path rel(relativePath);
    // Joining the root with an absolute path would drop the root altogether, so such paths are
    // refused before the join.
    if (rel.is_absolute() || rel.has_root_name() || rel.has_root_directory()) {
        return fail("asset path '" + std::string(relativePath) + "' leaves the assets folder");
    }
    // Any ".." is refused, even one that would stay inside, as in "sprites/../a.png".
    for (const auto& part : rel) {
        if (part == "..") {
            return fail("asset path '" + std::string(relativePath) + "' leaves the assets folder");
        }
    }
    std::error_code ec;
    if (!root.is_absolute()) {
        return fail("the assets folder " + root.string() +
                    " cannot be found (the current folder is gone)");
    }
    if (std::optional<fs::path> quick = resolveInKnownFolder(root, rel, folders, found))
        return quick;
    // weakly_canonical accepts a path whose last parts do not exist, so a missing file gets as far
    // as the regular-file test and its "missing asset" message.
    fs::path full = fs::weakly_canonical(root / rel, ec);
    if (ec) return fail("asset path '" + std::string(relativePath) + "': " + ec.message());
    // A link inside the folder could still point outside it.
    auto [rootEnd, fullIt] = std::mismatch(root.begin(), root.end(), full.begin(), full.end());
    if (rootEnd != root.end()) {
        return fail("asset path '" + std::string(relativePath) + "' leaves the assets folder");
    }
    if (!fs::is_regular_file(full, ec)) {
        return fail("missing asset '" + std::string(relativePath) + "'" +
                    (ec && ec != std::errc::no_such_file_or_directory ? ": " + ec.message() : ""));
    }
    return full;
}

std::unique_ptr<Sprite> readSprite(const fs::path& root, std::string_view relativePath,
                                   std::string* error, FolderCache& folders,
                                   SpriteSizeIndex* sizes) {
    // Starts zeroed, so S_ISREG is false until resolveUnder fills it in; that is how the code
    // below knows whether it must call stat itself.
    struct stat info {};
    auto file = resolveUnder(root, relativePath, error, folders, &info);
    if (!file) return nullptr;
    auto sprite = std::make_unique<Sprite>();
    sprite->name = file->stem().string();
    sprite->path = std::string(relativePath);
    sprite->file = *file;
    const bool indexed = sizes && (S_ISREG(info.st_mode) || ::stat(file->c_str(), &info) == 0);
    // A hit in the index returns without opening the image.
    if (indexed && sizes->find(file->native(), info, sprite->width, sprite->height)) return sprite;
    const std::string ext = file->extension().string();
    bool ok = false;
    // Stays as the reason for a PNG that fails and for other extensions, since only readSvgSize
    // gives its own. Extensions are compared exactly, so ".PNG" is refused.
    std::string why = "not a readable SVG or PNG";
    if (ext == ".svg") ok = readSvgSize(*file, sprite->width, sprite->height, &why);
    if (ext == ".png") ok = readPngSize(*file, sprite->width, sprite->height);
    if (!ok) {
        if (error) *error = "asset '" + std::string(relativePath) + "': " + why;
        return nullptr;
    }
    if (indexed) sizes->keep(file->native(), info, sprite->width, sprite->height);
    return sprite;
}
}  // namespace

// Though const, this can add to folders_, so two threads must not call it on the same object at
// once. readSprites therefore gives each thread a cache of its own.
std::optional<fs::path> Assets::resolve(std::string_view relativePath, std::string* error) const {
    return resolveUnder(root_, relativePath, error, folders_);
}

// The pointer stays owned by the map and holds as the map grows, because each Sprite is allocated
// on its own. The key is the path as spelled, so "a/./b.png" and "a/b.png" become two sprites.
// Failures are not remembered: the next call tries the file again.
const Sprite* Assets::sprite(std::string_view relativePath, std::string* error) {
    if (auto it = sprites_.find(relativePath); it != sprites_.end()) return it->second.get();
    std::unique_ptr<Sprite> sprite = readSprite(root_, relativePath, error, folders_, sizes_.get());
    if (!sprite) return nullptr;
    Sprite* raw = sprite.get();
    sprites_.emplace(std::string(relativePath), std::move(sprite));
    return raw;
}

// Tells only whether the sprite is loaded already; false says nothing about the file.
bool Assets::knowsSprite(std::string_view relativePath) const {
    return sprites_.find(relativePath) != sprites_.end();
}

// Paths that cannot be read are left out without a message; a later sprite() call for one gives
// the reason. Sorting lets duplicates be dropped and puts files of one folder side by side, so a
// thread's folder cache is used more often.
SpriteBatch Assets::readSprites(std::vector<std::string> paths, int threads) const {
    std::sort(paths.begin(), paths.end());
    paths.erase(std::unique(paths.begin(), paths.end()), paths.end());
    // Mostly waiting on the file system: a few threads, each with its own stretch of the list.
    const size_t count = paths.size();
    // One worker per 16 paths, within the limit: 100 paths with 4 threads give 6, cut to 4; 10
    // paths give 0, raised to 1. The inner max keeps clamp's upper bound from falling below its
    // lower one when threads is 0 or negative.
    const size_t workers =
        std::clamp<size_t>(count / 16, 1, static_cast<size_t>(std::max(1, threads)));
    // Sized before any thread starts, and each worker appends only to its own entry, so the
    // results need no lock.
    std::vector<std::vector<std::unique_ptr<Sprite>>> found(workers);
    auto readStretch = [&](size_t w) {
        FolderCache folders;
        // The bounds cover the list without gap or overlap: 50 paths and 3 workers give 0 to 16,
        // 16 to 33 and 33 to 50.
        for (size_t i = w * count / workers; i < (w + 1) * count / workers; ++i) {
            if (auto sprite = readSprite(root_, paths[i], nullptr, folders, sizes_.get()))
                found[w].push_back(std::move(sprite));
        }
    };
    std::vector<std::thread> running;
    for (size_t w = 1; w < workers; ++w) running.emplace_back(readStretch, w);
    // The calling thread takes the first stretch itself, so a short list starts no thread at all.
    readStretch(0);
    for (std::thread& t : running) t.join();
    // Here, beside the game: the sizes read are kept for the next run.
    if (sizes_) sizes_->save();
    SpriteBatch batch;
    for (auto& stretch : found) {
        for (auto& sprite : stretch) batch.sprites.push_back(std::move(sprite));
    }
    return batch;
}

void Assets::adopt(SpriteBatch batch) {
    for (auto& sprite : batch.sprites) {
        std::string key = sprite->path;
        // try_emplace leaves a sprite that is already loaded in place, so pointers handed out
        // earlier by sprite() stay valid; the batch's copy is dropped. The key is copied out
        // beforehand because the sprite is moved in the same call.
        sprites_.try_emplace(std::move(key), std::move(sprite));
    }
}

// Looks among the loaded sprites first and walks the disk only when none matches. The name is the
// file name without folder or extension; if several files share it, the first one met is taken. A
// missing sprites folder sets ec, so the loop is skipped and the result is null.
const Sprite* Assets::spriteNamed(std::string_view name) {
    for (const auto& [path, sprite] : sprites_) {
        if (sprite->name == name) return sprite.get();
    }
    std::error_code ec;
    const fs::path dir = root_ / "sprites";
    for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::end(it);
         it.increment(ec)) {
        // A separate error code, so that one unreadable entry is skipped instead of ending the
        // walk, whose condition tests ec.
        std::error_code entryError;
        if (!it->is_regular_file(entryError) || it->path().stem() != name) continue;
        const fs::path rel = fs::relative(it->path(), root_, entryError);
        if (entryError || rel.empty()) continue;
        // Going through sprite() stores the result, so the next search for this name ends in the
        // first loop.
        return sprite(rel.generic_string());
    }
    return nullptr;
}

// Keeps clips as sprite() keeps sprites, with the same ownership and retry after a failure. The
// length comes from the WAV chunk headers; no sound data is decoded.
const AudioClip* Assets::clip(std::string_view relativePath, std::string* error) {
    if (auto it = clips_.find(relativePath); it != clips_.end()) return it->second.get();
    auto file = resolve(relativePath, error);
    if (!file) return nullptr;
    auto clip = std::make_unique<AudioClip>();
    clip->name = file->stem().string();
    clip->path = std::string(relativePath);
    clip->file = *file;
    if (!readWavDuration(*file, clip->duration)) {
        if (error) *error = "asset '" + std::string(relativePath) + "' is not a readable WAV file";
        return nullptr;
    }
    AudioClip* raw = clip.get();
    clips_.emplace(std::string(relativePath), std::move(clip));
    return raw;
}

namespace {
// A length attribute's number, without throwing: "120", "120.5", "1e3" (units ignored).
std::optional<double> svgNumber(const std::string& text) {
    double value = 0;
    const char* begin = text.data();
    const auto [end, ec] = std::from_chars(begin, begin + text.size(), value);
    // A number too large for a double, such as "1e999", sets ec, and from_chars would also accept
    // "inf" and "nan", which isfinite turns away.
    if (ec != std::errc() || end == begin || !std::isfinite(value)) return std::nullopt;
    return value;
}

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}
bool isNumberChar(char c) {
    return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
}
std::string_view skipSpace(std::string_view s) {
    size_t i = 0;
    while (i < s.size() && isSpace(s[i])) ++i;
    return s.substr(i);
}
// The leading run of number characters ("120", "-1.5e3"; "120px" gives "120").
std::string_view numberRun(std::string_view s) {
    size_t i = 0;
    while (i < s.size() && isNumberChar(s[i])) ++i;
    return s.substr(0, i);
}

// What follows `name = "` (or ') in the tag, leading spaces skipped, for the first `name`
// after a space that has an `=` and a quote after it; nothing when there is none.
std::optional<std::string_view> svgAttribute(std::string_view tag, std::string_view name,
                                             bool afterSpace = true) {
    for (size_t at = tag.find(name); at != std::string_view::npos; at = tag.find(name, at + 1)) {
        // Keeps "stroke-width" from being taken for "width": the character before the match is
        // '-', not a space.
        if (afterSpace && (at == 0 || !isSpace(tag[at - 1]))) continue;
        std::string_view rest = skipSpace(tag.substr(at + name.size()));
        if (rest.empty() || rest[0] != '=') continue;
        rest = skipSpace(rest.substr(1));
        if (rest.empty() || (rest[0] != '"' && rest[0] != '\'')) continue;
        // The view runs on to the end of the tag, past the closing quote, so the caller must stop
        // at the end of the value itself.
        return skipSpace(rest.substr(1));
    }
    return std::nullopt;
}

// The width and height of the first viewBox="x y w h" (spaces or commas between).
std::optional<std::array<std::string_view, 2>> viewBoxSize(std::string_view tag) {
    // For "0 0 64 32" the runs are "0", "0", "64" and "32", and the last two are returned. Each
    // number after the first needs at least one space or comma before it.
    for (size_t from = 0;;) {
        const std::optional<std::string_view> value =
            svgAttribute(tag.substr(from), "viewBox", false);
        if (!value) return std::nullopt;
        std::string_view rest = *value;
        std::array<std::string_view, 4> numbers;
        bool ok = true;
        for (size_t i = 0; i < 4 && ok; ++i) {
            if (i > 0) {
                size_t gap = 0;
                while (gap < rest.size() && (rest[gap] == ' ' || rest[gap] == ',')) ++gap;
                ok = gap > 0;
                rest = rest.substr(gap);
            }
            numbers[i] = numberRun(rest);
            ok = ok && !numbers[i].empty();
            rest = rest.substr(numbers[i].size());
        }
        if (ok) return std::array<std::string_view, 2>{numbers[2], numbers[3]};
        // After a malformed viewBox the search goes on from its value, which lies beyond the name
        // just matched, so every round moves forward and the loop ends.
        from = static_cast<size_t>(value->data() - tag.data());
    }
}
}  // namespace

// width and height are written only on success.
bool readSvgSize(const fs::path& file, int& width, int& height, std::string* why) {
    auto fail = [&](std::string reason) {
        if (why) *why = std::move(reason);
        return false;
    };
    // The head alone, read without a stream: a scene names hundreds of these.
    char buffer[4096];
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return fail("cannot be read");
    const size_t got = readUpTo(fd, buffer, sizeof buffer);
    ::close(fd);
    const std::string_view head(buffer, got);
    const size_t svg = head.find("<svg");
    if (svg == std::string_view::npos) return fail("no <svg> element in its first 4096 bytes");
    // With no '>' in the head the count becomes huge, and substr cuts it to what was read.
    const std::string_view tag = head.substr(svg, head.find('>', svg) - svg);
    // 0 when the attribute is absent; nothing when it is there but not a number.
    auto attr = [&](std::string_view name) -> std::optional<double> {
        const std::optional<std::string_view> value = svgAttribute(tag, name);
        if (!value) return 0.0;
        return svgNumber(std::string(numberRun(*value)));
    };
    const std::optional<double> w = attr("width"), h = attr("height");
    if (!w) return fail("its width is not a number");
    if (!h) return fail("its height is not a number");
    double sw = *w, sh = *h;
    // One missing side is enough to take both from the viewBox, so the two always come from the
    // same source: width="10" without a height and viewBox="0 0 64 32" gives 64x32.
    if (sw <= 0 || sh <= 0) {
        const std::optional<std::array<std::string_view, 2>> size = viewBoxSize(tag);
        if (!size) return fail("no width, height or viewBox size");
        const std::optional<double> vw = svgNumber(std::string((*size)[0]));
        const std::optional<double> vh = svgNumber(std::string((*size)[1]));
        if (!vw || !vh) return fail("its viewBox size is not a number");
        sw = *vw;
        sh = *vh;
    }
    // Tested before the conversion, since a double outside int's range has no defined result when
    // cast. The lower limit is what still rounds to one pixel: 0.5 becomes 1, and 120.5 becomes
    // 121.
    if (sw < 0.5 || sh < 0.5 || sw > kMaxSpriteSide || sh > kMaxSpriteSide) {
        return fail("its size " + std::to_string(sw) + "x" + std::to_string(sh) +
                    " is not from 1 to " + std::to_string(kMaxSpriteSide) + " pixels");
    }
    width = static_cast<int>(sw + 0.5);
    height = static_cast<int>(sh + 0.5);
    return true;
}

bool readPngSize(const fs::path& file, int& width, int& height) {
    std::ifstream in(file, std::ios::binary);
    // The signature takes 8 bytes and the first chunk's length and type 8 more, so the width is at
    // 16 and the height at 20. A shorter file fails the read.
    std::array<unsigned char, 24> header{};
    if (!in.read(reinterpret_cast<char*>(header.data()), header.size())) return false;
    static constexpr std::array<unsigned char, 8> kSignature{0x89, 'P',  'N',  'G',
                                                             0x0D, 0x0A, 0x1A, 0x0A};
    if (!std::equal(kSignature.begin(), kSignature.end(), header.begin())) return false;
    auto be32 = [&](size_t at) {
        // PNG stores the high byte first: 00 00 01 40 is 256 + 64 = 320. Widening before the shift
        // keeps a high byte of 0x80 or more out of int's sign bit.
        return (uint32_t(header[at]) << 24) | (uint32_t(header[at + 1]) << 16) |
               (uint32_t(header[at + 2]) << 8) | uint32_t(header[at + 3]);
    };
    const uint32_t w = be32(16), h = be32(20);
    if (w == 0 || h == 0 || w > kMaxSpriteSide || h > kMaxSpriteSide) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

// Walks the chunks until the sound data and divides its size by the bytes per second. A file that
// ends before that fails at the next chunk header, as a seek past the end leaves nothing to read.
bool readWavDuration(const fs::path& file, double& seconds) {
    std::ifstream in(file, std::ios::binary);
    char riff[12];
    if (!in.read(riff, 12) || std::string_view(riff, 4) != "RIFF" ||
        std::string_view(riff + 8, 4) != "WAVE") {
        return false;
    }
    uint32_t byteRate = 0;
    while (in) {
        char id[4];
        uint32_t size = 0;
        if (!in.read(id, 4) || !in.read(reinterpret_cast<char*>(&size), 4)) return false;
        if (std::string_view(id, 4) == "fmt ") {
            std::array<char, 16> fmt{};
            // The size test also keeps the subtraction below from wrapping round; an 18-byte chunk
            // skips 2 more bytes. The byte rate is at offset 8.
            if (size < 16 || !in.read(fmt.data(), 16)) return false;
            std::memcpy(&byteRate, fmt.data() + 8, 4);
            in.seekg(size - 16, std::ios::cur);
        } else if (std::string_view(id, 4) == "data") {
            // Also refuses a file whose data chunk comes before its format, as the rate is then
            // still 0.
            if (byteRate == 0) return false;
            // 16-bit stereo at 44100 Hz is 176400 bytes a second, so 352800 bytes last 2 seconds.
            seconds = static_cast<double>(size) / byteRate;
            return true;
        } else {
            // RIFF pads chunks to an even length without counting the pad byte in the size: a
            // 5-byte chunk takes 6.
            in.seekg(size + (size & 1), std::ios::cur);
        }
    }
    return false;
}

}  // namespace platform
