/*
 * Runs one endless sequence per enabling that waits a pause, shows the lid renderer, waits again
 * and hides it. The flag closedByBlink_ records that the lids are shown by this component, and
 * open relies on it to undo only its own change.
 */
#include "effects/idle_blink.h"

#include "platform/data/field_reader.h"
#include "platform/sprites/sprite_renderer.h"
#include "platform/system/log.h"

namespace {
platform::SpriteRenderer* lidRenderer(const platform::Handle<platform::SceneObject>& lids) {
    return lids ? lids->getComponent<platform::SpriteRenderer>() : nullptr;
}
}  // namespace

void IdleBlink::readFields(platform::FieldReader& fields) {
    fields.read("lids", lids);
    fields.read("pauses", pauses);
    fields.read("closedFor", closedFor);
}

void IdleBlink::onEnable() {
    bool usable = !pauses.empty();
    for (float p : pauses) usable = usable && p > 0;
    if (!usable || closedFor <= 0) {
        // A zero pause would blink every frame: the model keeps her eyes open instead.
        platform::log::error(
            "IdleBlink on " + sceneObject()->path() +
            " needs positive pauses and a positive closed time; it does not blink");
        return;
    }
    startSequence(blinking());
}

void IdleBlink::onDisable() {
    // Disabling can fall between showing and hiding the lids, so they are hidden here.
    open();
}

void IdleBlink::open() {
    if (!closedByBlink_) return;
    closedByBlink_ = false;
    if (auto* renderer = lidRenderer(lids)) renderer->setEnabled(false);
}

platform::Sequence IdleBlink::blinking() {
    for (size_t i = 0;; i = (i + 1) % pauses.size()) {
        co_await platform::wait(pauses[i]);
        auto* renderer = lidRenderer(lids);
        // Lids that are already showing cost this blink its turn; the sequence goes on to the next
        // pause.
        if (!renderer || renderer->enabled()) continue;
        renderer->setEnabled(true);
        closedByBlink_ = true;
        co_await platform::wait(closedFor);
        open();
    }
}
