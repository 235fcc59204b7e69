#pragma once
// The assets folder: sprites (SVG and PNG) and sound clips, addressed by their path relative
// to the folder. A sprite's name is its file stem; two assets may share a name.
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct Sprite {
    std::string name;            // file stem
    std::string path;            // relative to the assets folder
    std::filesystem::path file;  // absolute
    int width = 0, height = 0;   // native pixel size
    float pixelsPerUnit = 100;   // world units for sprite renderers
};

struct AudioClip {
    std::string name;
    std::string path;
    std::filesystem::path file;
    double duration = 0;  // seconds
};

// Sprites read ahead of need (a scene's, while another scene shows).
struct SpriteBatch {
    std::vector<std::unique_ptr<Sprite>> sprites;
};

class SpriteSizeIndex;

class Assets {
  public:
    explicit Assets(std::filesystem::path root);
    // Writes the sizes read since the index was (see keepSizesIn).
    ~Assets();
    Assets(Assets&&) noexcept;
    Assets& operator=(Assets&&) noexcept;
    const std::filesystem::path& root() const { return root_; }

    // Keeps the sprites' sizes between runs in this file: a sprite whose file has kept its
    // size and modification time since is not read again.
    void keepSizesIn(const std::filesystem::path& indexFile);
    // Reads that index here and now (see SpriteSizeIndex::readNow).
    void readSizeIndexNow();

    // Null with `error` set when the path is unsafe, missing or unreadable.
    const Sprite* sprite(std::string_view relativePath, std::string* error = nullptr);
    const AudioClip* clip(std::string_view relativePath, std::string* error = nullptr);
    // A sprite by name alone (the first asset with that stem under sprites/), as the game's
    // "load a sprite from built-in resources by name" needs.
    const Sprite* spriteNamed(std::string_view name);
    bool knowsSprite(std::string_view relativePath) const;

    // Reads these sprites (paths relative to the folder) on up to `threads` threads. Touches
    // nothing but the folder's name, so it may run on any thread while this object is in use
    // elsewhere. Paths that cannot be read are left out: sprite() reports them when asked.
    SpriteBatch readSprites(std::vector<std::string> paths, int threads) const;
    // Keeps the batch's sprites that are not known yet.
    void adopt(SpriteBatch batch);

    // The absolute file for a relative path that stays inside the folder, or nothing.
    std::optional<std::filesystem::path> resolve(std::string_view relativePath,
                                                 std::string* error = nullptr) const;

  private:
    std::filesystem::path root_;
    // Real paths of the folders files were found in, by their path relative to root_.
    mutable std::map<std::string, std::filesystem::path, std::less<>> folders_;
    std::map<std::string, std::unique_ptr<Sprite>, std::less<>> sprites_;
    std::map<std::string, std::unique_ptr<AudioClip>, std::less<>> clips_;
    std::shared_ptr<SpriteSizeIndex> sizes_;  // shared with the threads reading sprites
};

// Native pixel sizes read from file headers, so that no renderer is needed to lay out. A size
// outside 1..kMaxSpriteSide is refused; `why` says what is wrong with a refused SVG.
inline constexpr int kMaxSpriteSide = 16384;
bool readSvgSize(const std::filesystem::path& file, int& width, int& height,
                 std::string* why = nullptr);
bool readPngSize(const std::filesystem::path& file, int& width, int& height);
bool readWavDuration(const std::filesystem::path& file, double& seconds);

}  // namespace platform
