#pragma once
// Scene objects: a name, an own active flag, a parent that owns its ordered children, local
// position and scale, and components. World position and scale derive through the parents
// (there is no rotation).
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/scene/handle.h"
#include "platform/scene/math.h"

namespace platform {

class Component;
class Engine;

class SceneObject {
  public:
    SceneObject(Engine& engine, std::string name);
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;
    ~SceneObject();

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    Engine& engine() const { return *engine_; }

    bool ownActive() const { return active_; }
    bool hierarchyActive() const { return hierarchyActive_; }
    void setActive(bool active);

    SceneObject* parent() const { return parent_; }
    size_t childCount() const { return children_.size(); }
    // Child i in scene-data order, or null when there is no such child.
    SceneObject* child(size_t i) const {
        return i < children_.size() ? children_[i].get() : nullptr;
    }
    const std::vector<std::unique_ptr<SceneObject>>& children() const { return children_; }
    SceneObject* addChild(std::unique_ptr<SceneObject> child);
    std::unique_ptr<SceneObject> detachChild(SceneObject* child);
    // The path of names from the root, joined by '/'.
    std::string path() const;
    SceneObject* root();

    Vec3 localPosition() const { return localPosition_; }
    void setLocalPosition(Vec3 p) { localPosition_ = p; }
    Vec3 localScale() const { return localScale_; }
    void setLocalScale(Vec3 s) { localScale_ = s; }
    Vec3 worldPosition() const;
    void setWorldPosition(Vec3 p);
    Vec3 worldScale() const;

    template <typename T>
    T* getComponent() const {
        for (const auto& c : components_) {
            // A final type is found by its type alone, without a cast's walk of the hierarchy:
            // frames ask every object for a few of these.
            if constexpr (std::is_final_v<T>) {
                // Named through T, so that it is looked at where Component is complete.
                using Held = std::conditional_t<std::is_void_v<T>, T, Component>;
                const Held& held = *c;
                if (typeid(held) == typeid(T)) return static_cast<T*>(c.get());
            } else if (auto* t = dynamic_cast<T*>(c.get())) {
                return t;
            }
        }
        return nullptr;
    }
    template <typename T>
    T* addComponent() {
        auto owned = std::make_unique<T>();
        T* raw = owned.get();
        attach(std::move(owned));
        return raw;
    }
    Component* attach(std::unique_ptr<Component> component);
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    bool destroyPending() const { return destroyPending_; }
    Lifetime& lifetime() { return lifetime_; }

  private:
    friend class Engine;
    void refreshHierarchyActive(bool parentActive);

    Engine* engine_;
    std::string name_;
    bool active_ = true;
    bool hierarchyActive_ = false;
    bool destroyPending_ = false;
    SceneObject* parent_ = nullptr;
    std::vector<std::unique_ptr<SceneObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    Vec3 localPosition_{};
    Vec3 localScale_{1, 1, 1};
    Lifetime lifetime_;
};

}  // namespace platform
