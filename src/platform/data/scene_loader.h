#pragma once
// Builds scenes from scene data: assets/scenes/build.json lists the scene files by build
// index; each file holds templates and an object tree with components and their fields.
// Bad data stops the build with one error line naming the file, the JSON pointer and what
// is wrong; nothing of the half-built scene reaches the engine.
#include <filesystem>
#include <future>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/data/assets.h"

namespace platform {

class Engine;
class SceneObject;

using SceneRoots = std::vector<std::unique_ptr<SceneObject>>;

class SceneLoader {
  public:
    // A file's time of change and its size: what was read from it stands while both are the
    // same (a coarse clock can give a quick rewrite the same time, seldom the same size too).
    struct FileStamp {
        std::filesystem::file_time_type changed{};
        std::uintmax_t bytes = 0;
        bool operator==(const FileStamp&) const = default;
        // Nothing when the file cannot be looked at.
        static std::optional<FileStamp> of(const std::filesystem::path& file);
    };
    // Fragments parsed by the builds, by resolved path; each stands while its file is unchanged.
    struct Fragment {
        nlohmann::json doc;
        FileStamp stamp;
    };
    using FragmentCache = std::map<std::string, Fragment>;

    explicit SceneLoader(Engine& engine) : engine_(engine) {}
    SceneLoader(const SceneLoader&) = delete;
    SceneLoader& operator=(const SceneLoader&) = delete;
    ~SceneLoader();

    // The scene file of a build index, relative to the assets folder, if the table names one.
    std::optional<std::string> sceneFile(int buildIndex, std::string* error = nullptr) const;
    // Builds the scene of a build index; logs the one error line and returns nothing on failure.
    std::optional<SceneRoots> build(int buildIndex);
    // Builds from JSON text; `label` names the source in error lines. Throws nothing.
    std::optional<SceneRoots> buildFromText(const std::string& text, const std::string& label,
                                            std::string* error = nullptr);
    // Reads and parses the scene file of a build index and its sprites' sizes on another
    // thread, while the current scene goes on; a build of that index uses what it read (and
    // waits for the rest). The built scene is the same either way.
    void prepare(int buildIndex);
    // Reads a scene the game comes to later in the same way, from now on: kept beside what is
    // read ahead until a read ahead or a build of that index takes it. Reading says nothing;
    // a broken file is said by its build, once. `again`: each time it is taken, the scene is
    // read once more (one the game comes back to).
    void readEarly(int buildIndex, bool again = false);
    // The build index read ahead, once its reading is done, until buildPreparedInto builds it;
    // -1 before, after, and when nothing is read ahead.
    int preparedUnbuilt();
    // A scene is read ahead (or was, and no build has used it yet).
    bool preparing() const { return prepared_ != nullptr; }
    // Builds the scene read ahead into `into`, an engine of its own (Engine::holdUnstarted):
    // its objects as built, with the sprites read ahead (this loader's engine keeps those).
    // Once per reading; says nothing when it cannot (the build at the switch says why).
    bool buildPreparedInto(Engine& into);
    // The last error line written, for the program's exit message.
    const std::string& lastError() const { return lastError_; }

  private:
    struct Ready {
        bool parsed = false;
        nlohmann::json doc;
        SpriteBatch sprites;
    };
    struct Prepared {
        int index = -1;
        std::filesystem::path file;
        FileStamp stamp;  // of the file when its reading began
        std::future<Ready> ready;
        std::optional<Ready> got;  // once read
        bool builtAhead = false;
        Ready& wait() {
            if (!got) got = ready.get();
            return *got;
        }
    };

    // `spritesRead`: the document's sprites were read with it, ahead of the build.
    // `into`: the engine the objects are made for (this loader's, or one of its own).
    std::optional<SceneRoots> buildFromDocument(const nlohmann::json& doc, const std::string& label,
                                                std::string* error, bool spritesRead = false,
                                                Engine* into = nullptr);
    std::optional<SceneRoots> fail(const std::string& line, std::string* error);
    // The read of a scene file and its sprites' sizes, started on a thread; nothing when the
    // file cannot be found (the build says why).
    std::unique_ptr<Prepared> startReading(int buildIndex);
    std::unique_ptr<Prepared> takeEarly(int buildIndex);

    Engine& engine_;
    std::string lastError_;
    bool quiet_ = false;  // building ahead: failures are the switch's to say
    std::unique_ptr<Prepared> prepared_;
    std::vector<std::unique_ptr<Prepared>> early_;  // read early, not yet taken
    std::vector<int> again_;                        // read early again once taken
    std::future<void> freeing_;  // the last document read ahead, freed beside the game
    FragmentCache fragments_;
};

}  // namespace platform
