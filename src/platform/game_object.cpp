/*
 * Keeps a tree of objects in which each parent owns its children and components, and a child holds
 * a plain pointer back. Paths, world scale and world position are worked out by walking up to the
 * root on each call, so nothing goes stale when an ancestor moves. The engine is told of activity
 * changes and attached components.
 */
#include "platform/game_object.h"

#include <algorithm>

#include "platform/component.h"
#include "platform/engine.h"

namespace platform {

GameObject::GameObject(Engine& engine, std::string name)
    : engine_(&engine), name_(std::move(name)) {}

GameObject::~GameObject() {
    // Children go first, so that no component outlives the object it was attached to.
    children_.clear();
    components_.clear();
}

void GameObject::setActive(bool active) {
    if (active_ == active) return;
    active_ = active;
    engine_->onActiveChanged(*this);
}

// Needs the parent's flag to be current, as each result is handed down to the children.
void GameObject::refreshActiveInHierarchy(bool parentActive) {
    activeInHierarchy_ = parentActive && active_;
    for (auto& c : children_) c->refreshActiveInHierarchy(activeInHierarchy_);
}

GameObject* GameObject::addChild(std::unique_ptr<GameObject> child) {
    child->parent_ = this;
    children_.push_back(std::move(child));
    return children_.back().get();
}

std::unique_ptr<GameObject> GameObject::detachChild(GameObject* child) {
    auto it = std::find_if(children_.begin(), children_.end(),
                           [&](const auto& c) { return c.get() == child; });
    if (it == children_.end()) return nullptr;
    // Ownership is taken out before the erase, which would otherwise destroy the child.
    std::unique_ptr<GameObject> owned = std::move(*it);
    children_.erase(it);
    owned->parent_ = nullptr;
    return owned;
}

std::string GameObject::path() const {
    return parent_ ? parent_->path() + "/" + name_ : name_;
}

GameObject* GameObject::root() {
    GameObject* o = this;
    while (o->parent_) o = o->parent_;
    return o;
}

Vec3 GameObject::worldScale() const {
    return parent_ ? scaled(parent_->worldScale(), localScale_) : localScale_;
}

Vec3 GameObject::worldPosition() const {
    if (!parent_) return localPosition_;
    return parent_->worldPosition() + scaled(localPosition_, parent_->worldScale());
}

// Inverse of worldPosition(): with the parent at x 10 and scale 2, a target of 16 gives a local x
// of 3. On an axis scaled to zero no local value can reach the target, so 0 is stored.
void GameObject::setWorldPosition(Vec3 p) {
    if (!parent_) {
        localPosition_ = p;
        return;
    }
    const Vec3 origin = parent_->worldPosition();
    const Vec3 s = parent_->worldScale();
    auto div = [](float a, float b) { return b != 0 ? a / b : 0.0f; };
    localPosition_ = {div(p.x - origin.x, s.x), div(p.y - origin.y, s.y), div(p.z - origin.z, s.z)};
}

Component* GameObject::attach(std::unique_ptr<Component> component) {
    // Set before the engine is notified, so the component can already reach its object.
    component->object_ = this;
    components_.push_back(std::move(component));
    Component* raw = components_.back().get();
    engine_->onComponentAttached(*raw);
    return raw;
}

}  // namespace platform
