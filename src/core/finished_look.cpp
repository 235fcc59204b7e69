/*
 * Collects the sprite layers of a finished subject and passes finished looks to a single
 * registered listener. The listener and the last noted opponent name live in function-local
 * statics, so they outlast the screens that set them and are built on first use.
 */
#include "core/finished_look.h"

#include <exception>

#include "platform/sprites/sprite_renderer.h"
#include "platform/system/log.h"

namespace core {
namespace {

FinishedLookListener& listener() {
    static FinishedLookListener instance;
    return instance;
}

std::string& opponentName() {
    static std::string name;
    return name;
}

// Depth first: an object's own renderers come before its children's, and an object with two
// renderers gives two slots of the same name.
void collect(const platform::SceneObject& object, std::vector<LookSlot>& out) {
    for (const auto& c : object.components()) {
        if (auto* renderer = dynamic_cast<const platform::SpriteRenderer*>(c.get())) {
            // Hidden layers are listed too, with shown false; a renderer without a sprite gets an
            // empty path and also counts as not shown.
            out.push_back({object.name(), renderer->sprite ? renderer->sprite->path : "",
                           object.hierarchyActive() && renderer->enabled() && renderer->sprite});
        }
    }
    for (const auto& child : object.children()) collect(*child, out);
}

}  // namespace

std::vector<LookSlot> lookSlotsOf(const platform::SceneObject& subject) {
    std::vector<LookSlot> slots;
    collect(subject, slots);
    return slots;
}

std::string spritePathOf(const platform::SceneObject* object) {
    auto* renderer = object ? object->getComponent<platform::SpriteRenderer>() : nullptr;
    return renderer && renderer->sprite ? renderer->sprite->path : "";
}

void setFinishedLookListener(FinishedLookListener l) {
    listener() = std::move(l);
}

void announceFinishedLook(const FinishedLook& look) {
    // An empty std::function would throw when called, so having no listener ends here.
    if (!listener()) return;
    // Keeping a look is a side matter: whatever goes wrong there, the screen goes on.
    try {
        listener()(look);
    } catch (const std::exception& e) {
        platform::log::error(std::string("The finished look was not kept: ") + e.what());
    }
}

void noteOpponent(std::string name) {
    opponentName() = std::move(name);
}

// The reference is to the stored string itself, so a later noteOpponent changes what it reads;
// copy it to keep a name.
const std::string& notedOpponent() {
    return opponentName();
}

}  // namespace core
