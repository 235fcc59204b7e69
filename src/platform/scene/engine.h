#pragma once
// The engine: the objects of the loaded scene and the kept objects, their lifecycle, scene
// loading by build index, and the frame loop that drives everything in a fixed order:
// input -> updates -> timed sequences -> tweens -> delayed calls -> end of frame -> render.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/data/assets.h"
#include "platform/scene/delayed_calls.h"
#include "platform/scene/random.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/sequence.h"
#include "platform/scene/tween.h"
#include "platform/ui/input.h"

namespace platform {

class SceneLoader;
struct ComponentType;

struct EngineConfig {
    std::filesystem::path assetsDir = "assets";
    uint64_t seed = 0;
    // Developer tools (such as the menu's ad test button) are shown; players never see them.
    bool developer = false;
};

class Engine {
  public:
    explicit Engine(EngineConfig config = {});
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;
    ~Engine();

    // The engine game code runs in (the last one constructed and still alive).
    static Engine& current();
    static bool exists();

    // --- objects -------------------------------------------------------------------------
    // A new active object under `parent`, or a new root of the loaded scene.
    SceneObject* createObject(std::string name, SceneObject* parent = nullptr);
    // Takes an object tree built elsewhere (the scene loader) as a root of the loaded scene
    // and runs the lifecycle for it.
    SceneObject* adoptRoot(std::unique_ptr<SceneObject> root);
    // Destroying takes effect at the end of the frame.
    void destroy(SceneObject* object);
    void destroy(Component* component);
    // Marks the object's root (and so all of it) to survive every later scene load.
    void keepAlive(SceneObject* object);
    bool isKept(const SceneObject* object) const;
    // The first active object of that name, depth first, in the loaded scene and then the kept
    // objects; inactive objects are not found.
    SceneObject* find(std::string_view name) const;
    // An object by '/'-separated path of names from a root of the scene or a kept root.
    SceneObject* findPath(std::string_view path) const;
    const std::vector<std::unique_ptr<SceneObject>>& sceneRoots() const { return sceneRoots_; }
    const std::vector<std::unique_ptr<SceneObject>>& keptRoots() const { return keptRoots_; }
    // Every root, scene first, in hierarchy (and so drawing) order.
    std::vector<SceneObject*> roots() const;
    template <typename T>
    T* findComponent() const;
    // The first component of a registered type, preferring one on an active object.
    Component* findComponentOfType(const ComponentType* type) const;

    // --- scenes ----------------------------------------------------------------------------
    // Switches at the end of the current frame.
    void loadScene(int buildIndex);
    // Switches on a later frame; the old scene keeps running until then.
    void loadSceneAsync(int buildIndex);
    // Starts reading the scene of a build index on another thread, so that a later switch to
    // it has less to do (the loading scene asks for the scene it will open).
    void prepareScene(int buildIndex);
    // Loads now, replacing the current scene (the program's first scene, tests).
    bool loadSceneNow(int buildIndex);
    // Takes a scene built elsewhere as this engine's scene of that index, none of its
    // components awoken, enabled or started: to lay out its first frame as built, none of its
    // scripts run (an engine of its own, which the scene's frames are never stepped in).
    void holdUnstarted(std::vector<std::unique_ptr<SceneObject>> roots, int buildIndex);
    int activeSceneIndex() const { return activeScene_; }
    // Scenes loaded so far (a scene loaded again counts again).
    uint64_t sceneLoads() const { return sceneLoads_; }
    SceneLoader& sceneLoader() { return *loader_; }

    // --- frame loop -------------------------------------------------------------------------
    void step(double deltaSeconds);
    double time() const { return time_; }
    double deltaTime() const { return deltaTime_; }
    uint64_t frameCount() const { return frame_; }
    // Runs at the start of every frame, before input; the ad layer delivers its queued main
    // thread callbacks here.
    void addFrameStartHook(std::function<void(double now)> hook);

    Scheduler& sequences() { return scheduler_; }
    Tweens& tweens() { return tweens_; }
    DelayedCalls& delayedCalls() { return delayed_; }
    EventSystem& input() { return input_; }
    Random& random() { return random_; }
    Assets& assets() { return assets_; }
    bool developerMode() const { return config_.developer; }

    // Lifecycle plumbing used by SceneObject and Component.
    void onActiveChanged(SceneObject& object);
    void onComponentAttached(Component& component);
    void onComponentEnabledChanged(Component& component);

  private:
    void awakeAndEnable(SceneObject& object);
    void disableTree(SceneObject& object);
    void runPendingStarts();
    void runUpdates();
    void endOfFrame();
    void destroyNow(SceneObject* object);
    void destroyTreeComponents(SceneObject& object);
    void switchScene(int buildIndex);
    std::unique_ptr<SceneObject> takeRoot(SceneObject* root);
    void forEachComponent(SceneObject& object, const std::function<void(Component&)>& fn);

    EngineConfig config_;
    Assets assets_;
    std::unique_ptr<SceneLoader> loader_;
    std::vector<std::unique_ptr<SceneObject>> sceneRoots_;
    std::vector<std::unique_ptr<SceneObject>> keptRoots_;
    // Started components, in the order they were attached: one not started yet (its object
    // inactive since the scene was built) costs the frame nothing until it starts.
    struct Updating {
        std::uint64_t order = 0;
        Handle<Component> component;
    };
    std::vector<Updating> updateList_;
    std::uint64_t attached_ = 0;
    std::vector<Handle<Component>> pendingStarts_;
    std::vector<Handle<SceneObject>> pendingDestroyObjects_;
    std::vector<Handle<Component>> pendingDestroyComponents_;
    std::vector<std::function<void(double)>> frameStartHooks_;
    Scheduler scheduler_;
    Tweens tweens_;
    DelayedCalls delayed_;
    EventSystem input_;
    Random random_;
    int activeScene_ = -1;
    uint64_t sceneLoads_ = 0;
    std::optional<int> pendingScene_;
    uint64_t pendingSceneFrame_ = 0;
    double time_ = 0;
    double deltaTime_ = 0;
    uint64_t frame_ = 0;
    Engine* previous_ = nullptr;
};

template <typename T>
T* Engine::findComponent() const {
    std::function<T*(SceneObject&)> search = [&](SceneObject& o) -> T* {
        if (T* t = o.getComponent<T>()) return t;
        for (const auto& c : o.children()) {
            if (T* t = search(*c)) return t;
        }
        return nullptr;
    };
    for (SceneObject* root : roots()) {
        if (T* t = search(*root)) return t;
    }
    return nullptr;
}

}  // namespace platform
