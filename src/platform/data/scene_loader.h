#pragma once
// Builds scenes from scene data: assets/scenes/build.json lists the scene files by build
// index; each file holds templates and an object tree with components and their fields.
// Bad data stops the build with one error line naming the file, the JSON pointer and what
// is wrong; nothing of the half-built scene reaches the engine.
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace platform {

class Engine;
class SceneObject;

using SceneRoots = std::vector<std::unique_ptr<SceneObject>>;

class SceneLoader {
  public:
    explicit SceneLoader(Engine& engine) : engine_(engine) {}

    // The scene file of a build index, relative to the assets folder, if the table names one.
    std::optional<std::string> sceneFile(int buildIndex, std::string* error = nullptr) const;
    // Builds the scene of a build index; logs the one error line and returns nothing on failure.
    std::optional<SceneRoots> build(int buildIndex);
    // Builds from JSON text; `label` names the source in error lines. Throws nothing.
    std::optional<SceneRoots> buildFromText(const std::string& text, const std::string& label,
                                            std::string* error = nullptr);
    // The last error line written, for the program's exit message.
    const std::string& lastError() const { return lastError_; }

  private:
    Engine& engine_;
    std::string lastError_;
};

}  // namespace platform
