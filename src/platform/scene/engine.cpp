/*
 * Runs the frame loop and carries objects and their components through their lifecycle. Objects
 * live in trees under two lists of roots: a scene load empties the first and leaves the second,
 * the kept roots, alone. Flags on each component record which hooks have run, so the several paths
 * that wake, enable or disable it do not repeat one. Starts, destruction and requested scene
 * switches are queued and handled at fixed points of step(), and the queues hold handles because
 * their targets may be gone by then.
 */
#include "platform/scene/engine.h"

#include <algorithm>

#include "platform/data/scene_loader.h"
#include "platform/scene/component.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/engine_components.h"
#include "platform/scene/guarded.h"
#include "platform/system/log.h"

namespace platform {
namespace {
Engine* gCurrent = nullptr;

// Empty parts are dropped, so "/a//b/" gives "a" and "b". The parts are views into `path`, which
// must outlive them.
std::vector<std::string_view> splitPath(std::string_view path) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (start <= path.size()) {
        const size_t slash = path.find('/', start);
        const size_t end = slash == std::string_view::npos ? path.size() : slash;
        if (end > start) parts.push_back(path.substr(start, end - start));
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return parts;
}

// Matches parts[index] onwards below `from`. It backtracks among children of the same name: for
// "b/c" with two children "b", the second is tried when the first has no "c".
SceneObject* walk(SceneObject* from, const std::vector<std::string_view>& parts, size_t index) {
    if (index == parts.size()) return from;
    for (const auto& child : from->children()) {
        if (child->name() == parts[index]) {
            if (SceneObject* found = walk(child.get(), parts, index + 1)) return found;
        }
    }
    return nullptr;
}
}  // namespace

Engine::Engine(EngineConfig config)
    : config_(std::move(config)),
      assets_(config_.assetsDir),
      input_(*this),
      random_(config_.seed),
      previous_(gCurrent) {
    // previous_ already holds the engine that was current, which the destructor restores. Nested
    // engines must therefore end in the reverse order of their construction.
    gCurrent = this;
    // Runs for every engine constructed; the registry keeps the descriptors it already has.
    registerEngineComponents(ComponentRegistry::instance());
    loader_ = std::make_unique<SceneLoader>(*this);
}

Engine::~Engine() {
    // Let every component see its on-disable and on-destroy before the engine goes away.
    for (auto* roots : {&sceneRoots_, &keptRoots_}) {
        while (!roots->empty()) destroyNow(roots->back().get());
    }
    if (gCurrent == this) gCurrent = previous_;
}

// Needs a living engine; ask exists() first where there may be none.
Engine& Engine::current() {
    return *gCurrent;
}
bool Engine::exists() {
    return gCurrent != nullptr;
}

// A snapshot of pointers, so callers can walk it while the root lists themselves change. It does
// not keep the roots alive.
std::vector<SceneObject*> Engine::roots() const {
    std::vector<SceneObject*> all;
    all.reserve(sceneRoots_.size() + keptRoots_.size());
    for (const auto& r : sceneRoots_) all.push_back(r.get());
    for (const auto& r : keptRoots_) all.push_back(r.get());
    return all;
}

SceneObject* Engine::createObject(std::string name, SceneObject* parent) {
    auto object = std::make_unique<SceneObject>(*this, std::move(name));
    if (!parent) return adoptRoot(std::move(object));
    SceneObject* raw = parent->addChild(std::move(object));
    // Only the active flag is passed down here. Components attached later get their hooks through
    // onComponentAttached.
    raw->refreshHierarchyActive(parent->hierarchyActive());
    return raw;
}

SceneObject* Engine::adoptRoot(std::unique_ptr<SceneObject> root) {
    SceneObject* raw = root.get();
    sceneRoots_.push_back(std::move(root));
    // The flag must be set first: awakeAndEnable returns at once for an object that is not active
    // in the hierarchy.
    raw->refreshHierarchyActive(true);
    awakeAndEnable(*raw);
    return raw;
}

void Engine::forEachComponent(SceneObject& object, const std::function<void(Component&)>& fn) {
    // Copy: a hook may add components.
    std::vector<Component*> components;
    for (const auto& c : object.components()) components.push_back(c.get());
    for (Component* c : components) fn(*c);
}

void Engine::awakeAndEnable(SceneObject& object) {
    if (!object.hierarchyActive()) return;
    // Any hook below may destroy or deactivate this object, so both are checked after each call
    // before going on.
    Handle<SceneObject> alive(&object);
    // By index, since a hook may add components and grow the list.
    for (size_t i = 0; i < object.components().size(); ++i) {
        Component& c = *object.components()[i];
        if (!c.awoken_) {
            // Set before the call, so that a hook which leads back here does not wake the
            // component twice.
            c.awoken_ = true;
            c.awake();
            if (!alive || !object.hierarchyActive()) return;
        }
        if (c.enabled_ && !c.enableCalled_) {
            c.enableCalled_ = true;
            c.onEnable();
            if (!alive || !object.hierarchyActive()) return;
        }
        // A component may be queued more than once before it starts; runPendingStarts skips the
        // repeats.
        if (!c.started_) pendingStarts_.emplace_back(&c);
    }
    for (size_t i = 0; i < object.childCount(); ++i) awakeAndEnable(*object.child(i));
}

void Engine::disableTree(SceneObject& object) {
    // An inactive subtree has had its on-disable already. This relies on the flags still being
    // those from before the change, so callers refresh them afterwards.
    if (!object.hierarchyActive()) return;
    forEachComponent(object, [&](Component& c) {
        // Deactivating an object ends the timed sequences of all its components.
        scheduler_.stopOwnedBy(&c);
        if (c.enableCalled_) {
            c.enableCalled_ = false;
            c.onDisable();
        }
    });
    for (size_t i = 0; i < object.childCount(); ++i) disableTree(*object.child(i));
}

void Engine::onActiveChanged(SceneObject& object) {
    bool parentActive;
    if (object.parent()) {
        parentActive = object.parent()->hierarchyActive();
    } else {
        // A root counts as active only once it is in one of the engine's lists. Toggling a tree
        // that is still being built therefore runs no hooks.
        auto inWorld = [&](const auto& roots) {
            return std::any_of(roots.begin(), roots.end(),
                               [&](const auto& r) { return r.get() == &object; });
        };
        parentActive = inWorld(sceneRoots_) || inWorld(keptRoots_);
    }
    if (!object.ownActive()) {
        // Disabling comes before the refresh and enabling after it, because both walks skip
        // objects whose hierarchy flag is off.
        disableTree(object);
        object.refreshHierarchyActive(parentActive);
    } else {
        object.refreshHierarchyActive(parentActive);
        awakeAndEnable(object);
    }
}

void Engine::onComponentAttached(Component& component) {
    component.type_ = ComponentRegistry::instance().find(std::type_index(typeid(component)));
    component.attachOrder_ = ++attached_;
    SceneObject* object = component.sceneObject();
    // On an inactive object the component waits: awakeAndEnable wakes it when the object becomes
    // active.
    if (!object->hierarchyActive()) return;
    component.awoken_ = true;
    component.awake();
    // Checked afresh because awake may have disabled the component, deactivated its object, or
    // already caused on-enable to run.
    if (component.enabled_ && !component.enableCalled_ && object->hierarchyActive()) {
        component.enableCalled_ = true;
        component.onEnable();
    }
    pendingStarts_.emplace_back(&component);
}

void Engine::onComponentEnabledChanged(Component& c) {
    SceneObject* object = c.sceneObject();
    if (!object->hierarchyActive()) return;
    if (c.enabled_ && !c.enableCalled_) {
        // A scene load marks every root active before waking any, so an awake in one root can
        // enable a component in another that has not woken yet. It has to wake before its
        // on-enable.
        if (!c.awoken_) {
            c.awoken_ = true;
            c.awake();
        }
        c.enableCalled_ = true;
        c.onEnable();
        if (!c.started_) pendingStarts_.emplace_back(&c);
    } else if (!c.enabled_ && c.enableCalled_) {
        c.enableCalled_ = false;
        c.onDisable();
    }
}

void Engine::destroy(SceneObject* object) {
    if (!object || object->destroyPending_) return;
    // Keeps a second request in the same frame from queueing the object again.
    object->destroyPending_ = true;
    pendingDestroyObjects_.emplace_back(object);
}

void Engine::destroy(Component* component) {
    if (!component || component->destroyPending_) return;
    component->destroyPending_ = true;
    pendingDestroyComponents_.emplace_back(component);
}

// Children get on-destroy before their parent. A component that never woke gets none, so
// on-destroy can rely on awake having run.
void Engine::destroyTreeComponents(SceneObject& object) {
    for (size_t i = 0; i < object.childCount(); ++i) destroyTreeComponents(*object.child(i));
    forEachComponent(object, [&](Component& c) {
        scheduler_.stopOwnedBy(&c);
        if (c.awoken_) c.onDestroy();
    });
}

// Hands ownership of a root to the caller, or gives null if the object is in neither list.
std::unique_ptr<SceneObject> Engine::takeRoot(SceneObject* root) {
    for (auto* roots : {&sceneRoots_, &keptRoots_}) {
        auto it = std::find_if(roots->begin(), roots->end(),
                               [&](const auto& r) { return r.get() == root; });
        if (it != roots->end()) {
            std::unique_ptr<SceneObject> owned = std::move(*it);
            roots->erase(it);
            return owned;
        }
    }
    return nullptr;
}

void Engine::destroyNow(SceneObject* object) {
    // On-disable runs through the whole tree before the first on-destroy. Either pass may free the
    // object through a hook, hence the checks between them.
    Handle<SceneObject> alive(object);
    disableTree(*object);
    if (!alive) return;
    destroyTreeComponents(*object);
    if (!alive) return;
    std::unique_ptr<SceneObject> owned =
        object->parent() ? object->parent()->detachChild(object) : takeRoot(object);
    // `owned` frees the object and its children here; their handles see them gone.
}

void Engine::keepAlive(SceneObject* object) {
    if (!object) return;
    SceneObject* root = object->root();
    if (isKept(root)) return;
    // Moving the whole root between lists is what saves it, as a scene load destroys only
    // sceneRoots_. A root in neither list is left as it is.
    std::unique_ptr<SceneObject> owned = takeRoot(root);
    if (owned) keptRoots_.push_back(std::move(owned));
}

bool Engine::isKept(const SceneObject* object) const {
    if (!object) return false;
    const SceneObject* root = object;
    while (root->parent()) root = root->parent();
    return std::any_of(keptRoots_.begin(), keptRoots_.end(),
                       [&](const auto& r) { return r.get() == root; });
}

SceneObject* Engine::find(std::string_view name) const {
    std::function<SceneObject*(SceneObject&)> search = [&](SceneObject& o) -> SceneObject* {
        // An inactive object hides its whole subtree from the search.
        if (!o.hierarchyActive()) return nullptr;
        if (o.name() == name) return &o;
        for (const auto& c : o.children()) {
            if (SceneObject* f = search(*c)) return f;
        }
        return nullptr;
    };
    for (SceneObject* root : roots()) {
        if (SceneObject* f = search(*root)) return f;
    }
    return nullptr;
}

// Unlike find(), this also reaches inactive objects. With several roots of the same name, each is
// tried until one has the rest of the path.
SceneObject* Engine::findPath(std::string_view path) const {
    const auto parts = splitPath(path);
    if (parts.empty()) return nullptr;
    for (SceneObject* root : roots()) {
        if (root->name() != parts[0]) continue;
        if (SceneObject* found = walk(root, parts, 1)) return found;
    }
    return nullptr;
}

Component* Engine::findComponentOfType(const ComponentType* type) const {
    Component* inactive = nullptr;
    std::function<Component*(SceneObject&)> search = [&](SceneObject& o) -> Component* {
        for (const auto& c : o.components()) {
            if (c->type() != type) continue;
            if (o.hierarchyActive()) return c.get();
            // Remembers the first inactive match while the search goes on for an active one.
            if (!inactive) inactive = c.get();
        }
        for (const auto& child : o.children()) {
            if (Component* f = search(*child)) return f;
        }
        return nullptr;
    };
    for (SceneObject* root : roots()) {
        if (Component* f = search(*root)) return f;
    }
    return inactive;
}

void Engine::loadScene(int buildIndex) {
    // There is one pending slot, so a later request replaces an earlier one. Asked for during
    // frame 10, this switches at the end of frame 10, and loadSceneAsync at the end of frame 11.
    pendingScene_ = buildIndex;
    pendingSceneFrame_ = frame_;
}

void Engine::loadSceneAsync(int buildIndex) {
    pendingScene_ = buildIndex;
    pendingSceneFrame_ = frame_ + 1;
}

void Engine::prepareScene(int buildIndex) {
    loader_->prepare(buildIndex);
}

bool Engine::loadSceneNow(int buildIndex) {
    // Built before anything is destroyed, so a failure leaves the current scene untouched.
    auto built = loader_->build(buildIndex);
    if (!built) return false;
    while (!sceneRoots_.empty()) destroyNow(sceneRoots_.back().get());
    // Changed only after the old scene's on-destroy hooks, which still see the old index.
    activeScene_ = buildIndex;
    ++sceneLoads_;
    // A separate list, because an awake may create roots and so grow sceneRoots_ during the loop.
    std::vector<SceneObject*> added;
    for (auto& root : *built) {
        added.push_back(root.get());
        sceneRoots_.push_back(std::move(root));
    }
    // All roots become active before the first awake, so that an awake can find objects in any
    // root of the new scene.
    for (SceneObject* root : added) root->refreshHierarchyActive(true);
    // Every awake of the new scene runs before any of its starts (they run next frame).
    for (SceneObject* root : added) awakeAndEnable(*root);
    return true;
}

void Engine::holdUnstarted(std::vector<std::unique_ptr<SceneObject>> roots, int buildIndex) {
    activeScene_ = buildIndex;
    for (auto& root : roots) {
        root->refreshHierarchyActive(true);
        sceneRoots_.push_back(std::move(root));
    }
}

void Engine::switchScene(int buildIndex) {
    if (!loadSceneNow(buildIndex)) {
        log::error("Scene " + std::to_string(buildIndex) +
                   " could not be loaded; staying in scene " + std::to_string(activeScene_));
    }
}

// Not to be called from inside a hook: step() is then iterating this same list.
void Engine::addFrameStartHook(std::function<void(double)> hook) {
    frameStartHooks_.push_back(std::move(hook));
}

void Engine::runPendingStarts() {
    std::vector<Handle<Component>> pending;
    // Swapped out, so that components queued by a start() wait for the next frame.
    pending.swap(pendingStarts_);
    pendingStarts_.reserve(pending.size());
    for (Handle<Component>& h : pending) {
        Component* c = h.get();
        if (!c || c->started_) continue;
        if (!c->isActiveAndEnabled()) {
            // Not active or enabled at the moment: it stays queued and is looked at again next
            // frame.
            pendingStarts_.push_back(std::move(h));
            continue;
        }
        c->started_ = true;
        // Its updates take their place among the others' by when it was attached.
        Updating updating{c->attachOrder_, Handle<Component>(c)};
        // Usually the newest goes to the end. Otherwise a binary search keeps the order: with 3
        // and 8 in the list, 5 goes between them.
        if (updateList_.empty() || updateList_.back().order < updating.order) {
            updateList_.push_back(std::move(updating));
        } else {
            auto at = std::upper_bound(
                updateList_.begin(), updateList_.end(), updating.order,
                [](std::uint64_t order, const Updating& u) { return order < u.order; });
            updateList_.insert(at, std::move(updating));
        }
        // Already in the update list by now, so its first update follows in this same frame.
        c->start();
    }
}

void Engine::runUpdates() {
    const size_t count = updateList_.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = updateList_[i].component.get();
        // A component may have been destroyed or switched off by an update earlier in this pass.
        if (!c || !c->isActiveAndEnabled()) continue;
        runGuarded([c] { c->update(); },
                   [c] {
                       return "The update of " + std::string(c->typeName()) + " on '" +
                              (c->sceneObject() ? c->sceneObject()->path() : std::string()) + "'";
                   });
        // Most components (images, rects, sprites) have nothing to do each frame.
        if (!c->ownUpdate_) updateList_[i].component = {};
    }
    // Emptied entries cost only a null check, so they are swept out every 64 frames rather than
    // each frame.
    if (frame_ % 64 == 0)
        std::erase_if(updateList_, [](const Updating& u) { return !u.component.present(); });
}

void Engine::endOfFrame() {
    std::vector<Handle<Component>> components;
    // Swapped out, so a destroy requested by a hook below waits for the end of the next frame.
    components.swap(pendingDestroyComponents_);
    for (Handle<Component>& h : components) {
        Component* c = h.get();
        // Gone already, for example with its object.
        if (!c) continue;
        scheduler_.stopOwnedBy(c);
        if (c->enableCalled_) {
            c->enableCalled_ = false;
            c->onDisable();
        }
        if (c->awoken_) c->onDestroy();
        SceneObject* object = c->sceneObject();
        auto& list = object->components_;
        // Frees the component; `c` must not be used after this.
        std::erase_if(list, [&](const std::unique_ptr<Component>& p) { return p.get() == c; });
    }
    std::vector<Handle<SceneObject>> objects;
    objects.swap(pendingDestroyObjects_);
    for (Handle<SceneObject>& h : objects) {
        if (SceneObject* o = h.get()) destroyNow(o);
    }
    // Comes after the destructions, so objects destroyed this frame are gone before the scene is
    // replaced.
    if (pendingScene_ && frame_ >= pendingSceneFrame_) {
        const int index = *pendingScene_;
        // Cleared before the switch, so a scene requested by an awake of the new scene is kept for
        // a later frame.
        pendingScene_.reset();
        switchScene(index);
    }
}

void Engine::step(double deltaSeconds) {
    ++frame_;
    deltaTime_ = deltaSeconds;
    time_ += deltaSeconds;
    // The scheduler and tweens learn the new frame before hooks, input or updates can start
    // anything in them.
    scheduler_.setClock(time_, frame_);
    tweens_.setFrame(frame_);
    for (auto& hook : frameStartHooks_) hook(time_);
    input_.processQueued();
    // Starts come just before updates, so a scene switched in at the end of one frame has its
    // starts run here in the next.
    runPendingStarts();
    runUpdates();
    scheduler_.resumeDue(time_, frame_);
    tweens_.advance(static_cast<float>(deltaSeconds), frame_);
    delayed_.runDue(time_, frame_);
    endOfFrame();
}

}  // namespace platform
