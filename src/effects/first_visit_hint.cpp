#include "effects/first_visit_hint.h"

#include "platform/data/field_reader.h"
#include "platform/scene/engine.h"
#include "platform/services/adnet/ad_overlay.h"
#include "platform/system/preference_store.h"

void FirstVisitHint::readFields(platform::FieldReader& fields) {
    fields.read("key", key);
    fields.read("seconds", seconds);
}

void FirstVisitHint::start() {
    platform::PreferenceStore& store = platform::preferences();
    if (store.getInt(key) != 0) {
        sceneObject()->setActive(false);
        return;
    }
    // Stored before it shows: a player who leaves at once has still seen it.
    store.setInt(key, 1);
    startSequence(showing());
}

void FirstVisitHint::onDisable() {
    // Its sequence ends with the screen: fold it now, as the end of the sequence would.
    if (showing_) fold();
}

void FirstVisitHint::fold() {
    showing_ = false;
    engine().tweens().kill(tween_);
    platform::SceneObject& hint = *sceneObject();
    const platform::Vec3 s = hint.localScale();
    hint.setLocalScale({s.x, 0, s.z});
}

platform::Sequence FirstVisitHint::showing() {
    platform::SceneObject& hint = *sceneObject();
    const platform::Vec3 rest = hint.localScale();
    showing_ = true;
    hint.setLocalScale({rest.x, 0, rest.z});
    // A full-screen ad over the scene's first seconds would hide the whole hint: its time
    // starts once the player can see the screen.
    while (platform::adnet::shownAdFormat()) co_await platform::nextFrame();
    tween_ = engine().tweens().scale(hint, rest, 0.25f);
    co_await platform::wait(seconds);
    tween_ = engine().tweens().scale(hint, {rest.x, 0, rest.z}, 0.2f);
    co_await platform::wait(0.2);
    fold();
    hint.setActive(false);
}
