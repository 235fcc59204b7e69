#pragma once
// The base of every component: lifecycle hooks that the engine calls, timed sequences, delayed
// calls of named operations, and scene-data fields.
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/scene/handle.h"
#include "platform/scene/sequence.h"

namespace platform {

class Engine;
class FieldReader;
class SceneObject;
struct ComponentType;

class Component {
  public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    // Lifecycle, in the engine's order: awake once when the object is first active; on-enable
    // each time it becomes active and enabled; start once before the first update; update every
    // frame while active and enabled; on-disable and on-destroy when they happen.
    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    // A component of a kind without its own update says so the first time it is called, and
    // the engine stops calling it.
    virtual void update() { ownUpdate_ = false; }
    virtual void onDisable() {}
    virtual void onDestroy() {}

    // Reads this component's own fields from scene data.
    virtual void readFields(FieldReader& fields);

    SceneObject* sceneObject() const { return object_; }
    Engine& engine() const;
    // The registered type; looked up on first use, so that a component made before its type
    // was registered still finds its operations.
    const ComponentType* type() const;
    std::string_view typeName() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    template <typename T>
    T* getComponent() const;

    SequenceId startSequence(Sequence sequence);
    void stopSequence(SequenceId handle);
    void stopAllSequences();
    // Calls the named operation of this component after `seconds` of game time.
    void invoke(std::string_view operation, double seconds);

    Lifetime& lifetime() { return lifetime_; }

  private:
    friend class SceneObject;
    friend class Engine;
    SceneObject* object_ = nullptr;
    mutable const ComponentType* type_ = nullptr;
    Lifetime lifetime_;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool ownUpdate_ = true;
    bool enableCalled_ = false;  // on-enable ran and on-disable has not
    bool destroyPending_ = false;
    std::uint64_t attachOrder_ = 0;  // updates run in this order
};

// `c` as a T when it is exactly one, else null. T is final, so its type alone says so: cheaper
// than a cast's walk of the class hierarchy, for code that looks at every component each frame.
template <typename T>
const T* exactly(const Component& c) {
    static_assert(std::is_final_v<T>, "only a final type is known by its type alone");
    return typeid(c) == typeid(T) ? static_cast<const T*>(&c) : nullptr;
}

}  // namespace platform

#include "platform/scene/scene_object.h"

namespace platform {
template <typename T>
T* Component::getComponent() const {
    return object_ ? object_->getComponent<T>() : nullptr;
}
}  // namespace platform
