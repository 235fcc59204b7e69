#include "platform/data/assets.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <regex>
#include <sstream>

namespace platform {
namespace fs = std::filesystem;

Assets::Assets(fs::path root) : root_(fs::weakly_canonical(fs::absolute(std::move(root)))) {}

std::optional<fs::path> Assets::resolve(std::string_view relativePath, std::string* error) const {
    auto fail = [&](std::string why) -> std::optional<fs::path> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    if (relativePath.empty()) return fail("empty asset path");
    fs::path rel(relativePath);
    if (rel.is_absolute() || rel.has_root_name() || rel.has_root_directory()) {
        return fail("asset path '" + std::string(relativePath) + "' leaves the assets folder");
    }
    for (const auto& part : rel) {
        if (part == "..") {
            return fail("asset path '" + std::string(relativePath) + "' leaves the assets folder");
        }
    }
    fs::path full = fs::weakly_canonical(root_ / rel);
    // A link inside the folder could still point outside it.
    auto [rootEnd, fullIt] = std::mismatch(root_.begin(), root_.end(), full.begin(), full.end());
    if (rootEnd != root_.end()) {
        return fail("asset path '" + std::string(relativePath) + "' leaves the assets folder");
    }
    std::error_code ec;
    if (!fs::is_regular_file(full, ec)) {
        return fail("missing asset '" + std::string(relativePath) + "'");
    }
    return full;
}

const Sprite* Assets::sprite(std::string_view relativePath, std::string* error) {
    if (auto it = sprites_.find(relativePath); it != sprites_.end()) return it->second.get();
    auto file = resolve(relativePath, error);
    if (!file) return nullptr;
    auto sprite = std::make_unique<Sprite>();
    sprite->name = file->stem().string();
    sprite->path = std::string(relativePath);
    sprite->file = *file;
    const std::string ext = file->extension().string();
    bool ok = false;
    if (ext == ".svg") ok = readSvgSize(*file, sprite->width, sprite->height);
    if (ext == ".png") ok = readPngSize(*file, sprite->width, sprite->height);
    if (!ok) {
        if (error)
            *error = "asset '" + std::string(relativePath) + "' is not a readable SVG or PNG";
        return nullptr;
    }
    Sprite* raw = sprite.get();
    sprites_.emplace(std::string(relativePath), std::move(sprite));
    return raw;
}

const Sprite* Assets::spriteNamed(std::string_view name) {
    for (const auto& [path, sprite] : sprites_) {
        if (sprite->name == name) return sprite.get();
    }
    std::error_code ec;
    const fs::path dir = root_ / "sprites";
    for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::end(it);
         it.increment(ec)) {
        if (!it->is_regular_file() || it->path().stem() != name) continue;
        return sprite(fs::relative(it->path(), root_).generic_string());
    }
    return nullptr;
}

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

bool readSvgSize(const fs::path& file, int& width, int& height) {
    std::ifstream in(file);
    if (!in) return false;
    std::string head(4096, '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    head.resize(static_cast<size_t>(in.gcount()));
    const size_t svg = head.find("<svg");
    if (svg == std::string::npos) return false;
    const std::string tag = head.substr(svg, head.find('>', svg) - svg);
    auto attr = [&](const char* name) -> double {
        std::regex re(std::string("\\s") + name + "\\s*=\\s*[\"']\\s*([0-9.]+)");
        std::smatch m;
        return std::regex_search(tag, m, re) ? std::stod(m[1]) : 0.0;
    };
    double w = attr("width"), h = attr("height");
    if (w <= 0 || h <= 0) {
        std::smatch m;
        std::regex viewBox(
            "viewBox\\s*=\\s*[\"']\\s*[-0-9.]+[ ,]+[-0-9.]+[ ,]+([0-9.]+)[ ,]+([0-9.]+)");
        if (!std::regex_search(tag, m, viewBox)) return false;
        w = std::stod(m[1]);
        h = std::stod(m[2]);
    }
    width = static_cast<int>(w + 0.5);
    height = static_cast<int>(h + 0.5);
    return width > 0 && height > 0;
}

bool readPngSize(const fs::path& file, int& width, int& height) {
    std::ifstream in(file, std::ios::binary);
    std::array<unsigned char, 24> header{};
    if (!in.read(reinterpret_cast<char*>(header.data()), header.size())) return false;
    static constexpr std::array<unsigned char, 8> kSignature{0x89, 'P',  'N',  'G',
                                                             0x0D, 0x0A, 0x1A, 0x0A};
    if (!std::equal(kSignature.begin(), kSignature.end(), header.begin())) return false;
    auto be32 = [&](size_t at) {
        return (uint32_t(header[at]) << 24) | (uint32_t(header[at + 1]) << 16) |
               (uint32_t(header[at + 2]) << 8) | uint32_t(header[at + 3]);
    };
    width = static_cast<int>(be32(16));
    height = static_cast<int>(be32(20));
    return width > 0 && height > 0;
}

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
            if (size < 16 || !in.read(fmt.data(), 16)) return false;
            std::memcpy(&byteRate, fmt.data() + 8, 4);
            in.seekg(size - 16, std::ios::cur);
        } else if (std::string_view(id, 4) == "data") {
            if (byteRate == 0) return false;
            seconds = static_cast<double>(size) / byteRate;
            return true;
        } else {
            in.seekg(size + (size & 1), std::ios::cur);
        }
    }
    return false;
}

}  // namespace platform
