/*
 * Implements the object tree: each object owns its children and components, and holds a plain
 * pointer back to its parent. World position and scale are computed on request by walking up the
 * parents, with nothing cached, so moving a parent moves its descendants at once. Activity changes
 * and new components are reported to the engine.
 */
#include "platform/scene/scene_object.h"

#include <algorithm>

#include "platform/scene/component.h"
#include "platform/scene/engine.h"

namespace platform {

SceneObject::SceneObject(Engine& engine, std::string name)
    : engine_(&engine), name_(std::move(name)) {}

SceneObject::~SceneObject() {
    // Children go first, so that no component outlives the object it was attached to.
    children_.clear();
    components_.clear();
}

void SceneObject::setActive(bool active) {
    if (active_ == active) return;
    active_ = active;
    // hierarchyActive_ is still unchanged at this point; it is recomputed by
    // refreshHierarchyActive, which takes the parent's state and passes the result down the tree.
    engine_->onActiveChanged(*this);
}

void SceneObject::refreshHierarchyActive(bool parentActive) {
    hierarchyActive_ = parentActive && active_;
    for (auto& c : children_) c->refreshHierarchyActive(hierarchyActive_);
}

SceneObject* SceneObject::addChild(std::unique_ptr<SceneObject> child) {
    // Sets only the link and ownership; hierarchyActive_ needs a separate refresh.
    child->parent_ = this;
    children_.push_back(std::move(child));
    return children_.back().get();
}

std::unique_ptr<SceneObject> SceneObject::detachChild(SceneObject* child) {
    auto it = std::find_if(children_.begin(), children_.end(),
                           [&](const auto& c) { return c.get() == child; });
    if (it == children_.end()) return nullptr;
    // Ownership is moved out before the erase, which would otherwise destroy the child.
    std::unique_ptr<SceneObject> owned = std::move(*it);
    children_.erase(it);
    owned->parent_ = nullptr;
    return owned;
}

std::string SceneObject::path() const {
    return parent_ ? parent_->path() + "/" + name_ : name_;
}

SceneObject* SceneObject::root() {
    SceneObject* o = this;
    while (o->parent_) o = o->parent_;
    return o;
}

Vec3 SceneObject::worldScale() const {
    return parent_ ? scaled(parent_->worldScale(), localScale_) : localScale_;
}

Vec3 SceneObject::worldPosition() const {
    if (!parent_) return localPosition_;
    // The parent's scale stretches the offset: a parent at x 10 with scale 2 puts a child with
    // local x 3 at 16.
    return parent_->worldPosition() + scaled(localPosition_, parent_->worldScale());
}

void SceneObject::setWorldPosition(Vec3 p) {
    if (!parent_) {
        localPosition_ = p;
        return;
    }
    const Vec3 origin = parent_->worldPosition();
    const Vec3 s = parent_->worldScale();
    // Undoes worldPosition per axis: (16 - 10) / 2 gives 3. An axis with zero parent scale has no
    // inverse, so its local coordinate becomes 0.
    auto div = [](float a, float b) { return b != 0 ? a / b : 0.0f; };
    localPosition_ = {div(p.x - origin.x, s.x), div(p.y - origin.y, s.y), div(p.z - origin.z, s.z)};
}

Component* SceneObject::attach(std::unique_ptr<Component> component) {
    component->object_ = this;
    components_.push_back(std::move(component));
    Component* raw = components_.back().get();
    // Runs last, so the engine sees a component that already has its object and is in the list.
    engine_->onComponentAttached(*raw);
    return raw;
}

}  // namespace platform
