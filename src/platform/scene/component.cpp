/*
 * Gives components their link to the engine: type lookup, enabling, sequences and delayed calls
 * all go through the owning object's engine, or the current one while unattached.
 */
#include "platform/scene/component.h"

#include <typeindex>

#include "platform/data/field_reader.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/engine.h"

namespace platform {

void Component::readFields(FieldReader&) {}

Engine& Component::engine() const {
    return object_ ? object_->engine() : Engine::current();
}

const ComponentType* Component::type() const {
    // The typeid of the dereferenced object is its most derived class. A failed lookup leaves
    // null, so it is tried again next time.
    if (!type_) type_ = ComponentRegistry::instance().find(std::type_index(typeid(*this)));
    return type_;
}

std::string_view Component::typeName() const {
    const ComponentType* t = type();
    return t ? std::string_view(t->name) : "Component";
}

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Without an object only the flag changes, and no one is notified.
    if (object_) engine().onComponentEnabledChanged(*this);
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && object_ && object_->hierarchyActive();
}

SequenceId Component::startSequence(Sequence sequence) {
    return engine().sequences().start(*this, std::move(sequence));
}

void Component::stopSequence(SequenceId handle) {
    engine().sequences().stop(handle);
}

void Component::stopAllSequences() {
    engine().sequences().stopOwnedBy(this);
}

// The operation is copied into a string, so the caller's view need not outlive the call.
void Component::invoke(std::string_view operation, double seconds) {
    Engine& e = engine();
    e.delayedCalls().add(*this, std::string(operation), e.time() + seconds, e.frameCount());
}

}  // namespace platform
