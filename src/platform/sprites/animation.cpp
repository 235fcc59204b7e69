/*
 * Moves an object through keyframed poses and calls component operations as time passes their
 * marks. Both components advance time_ in update(), pass the stretch just covered to fireEvents
 * and then the new time to applyClip, so those two functions hold no playback state. Keys have to
 * be listed in ascending time, because sampling takes the first later key in list order.
 */
#include "platform/sprites/animation.h"

#include <algorithm>
#include <cmath>

#include "platform/data/field_reader.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/engine.h"
#include "platform/sprites/sprite_renderer.h"
#include "platform/system/log.h"
#include "platform/ui/widgets.h"

namespace platform {

// Events count too: keys up to 1 s and an event at 1.5 s make a length of 1.5. A clip with neither
// has length 0.
float AnimationClip::length() const {
    float end = 0;
    for (const Keyframe& k : keys) end = std::max(end, k.time);
    for (const AnimationEvent& e : events) end = std::max(end, e.time);
    return end;
}

namespace {

// Keys for which get returns null are skipped, so each property blends across its own keys.
// Outside the keyed range the nearest value holds; with no such key the result is empty. Keys at 0
// and 2 with x 0 and 10 give u = 0.25 and x = 2.5 at t = 0.5.
template <typename T, typename Get>
std::optional<T> sample(const std::vector<Keyframe>& keys, float t, Get get) {
    const Keyframe* before = nullptr;
    const Keyframe* after = nullptr;
    for (const Keyframe& k : keys) {
        if (!get(k)) continue;
        if (k.time <= t)
            before = &k;
        else if (!after)
            after = &k;
    }
    if (!before && !after) return std::nullopt;
    if (!before) return *get(*after);
    if (!after || after->time <= before->time) return *get(*before);
    const float u = (t - before->time) / (after->time - before->time);
    const T a = *get(*before), b = *get(*after);
    if constexpr (std::is_same_v<T, Vec3>) {
        return lerp(a, b, u);
    } else {
        return T{a.r + (b.r - a.r) * u, a.g + (b.g - a.g) * u, a.b + (b.b - a.b) * u,
                 a.a + (b.a - a.a) * u};
    }
}

}  // namespace

void applyClip(const AnimationClip& clip, float t, SceneObject& object) {
    if (auto p = sample<Vec3>(
            clip.keys, t, [](const Keyframe& k) { return k.position ? &*k.position : nullptr; })) {
        object.setLocalPosition(*p);
    }
    if (auto s = sample<Vec3>(clip.keys, t,
                              [](const Keyframe& k) { return k.scale ? &*k.scale : nullptr; })) {
        object.setLocalScale(*s);
    }
    // Sprites are not blended: the last one at or before t shows, and ahead of the first sprite
    // key the object keeps what it has.
    const Sprite* sprite = nullptr;
    bool hasSprite = false;
    for (const Keyframe& k : clip.keys) {
        if (k.sprite && k.time <= t) {
            sprite = k.sprite;
            hasSprite = true;
        }
    }
    auto color = sample<Color>(clip.keys, t,
                               [](const Keyframe& k) { return k.color ? &*k.color : nullptr; });
    if (auto* image = object.getComponent<UiImage>()) {
        if (hasSprite) image->setSprite(sprite);
        if (color) image->color = *color;
    } else if (auto* renderer = object.getComponent<SpriteRenderer>()) {
        if (hasSprite) renderer->sprite = sprite;
        if (color) renderer->color = *color;
    }
}

void fireEvents(const AnimationClip& clip, float from, float to, SceneObject& object) {
    for (const AnimationEvent& e : clip.events) {
        // The open start keeps an event on a frame boundary from firing in two steps. A step from
        // 0 that moves forward also takes events at 0, which would otherwise be lost.
        if (!(e.time > from && e.time <= to) && !(from == 0 && e.time == 0 && to > 0)) continue;
        Component* receiver = e.call.receiverOn(object);
        if (!receiver) {
            log::error("Animation event " + e.call.operation() + " has no receiver on " +
                       object.name());
            continue;
        }
        e.call.invoke(*receiver, "an animation event");
    }
}

void readClip(FieldReader& fields, AnimationClip& clip) {
    fields.read("name", clip.name);
    fields.read("loop", clip.loop);
    fields.readRecords<Keyframe>("keys", clip.keys, [](Keyframe& k, FieldReader& r) {
        r.read("time", k.time);
        Vec3 v;
        if (r.read("position", v)) k.position = v;
        if (r.read("scale", v)) k.scale = v;
        r.read("sprite", k.sprite);
        Color c;
        if (r.read("color", c)) k.color = c;
        float alpha = 1;
        if (r.read("alpha", alpha)) k.color = Color{1, 1, 1, alpha};
    });
    fields.readRecords<AnimationEvent>("events", clip.events,
                                       [](AnimationEvent& e, FieldReader& r) {
                                           r.read("time", e.time);
                                           e.call = OpBinding::read(r, false);
                                       });
}

void Animator::readFields(FieldReader& fields) {
    readClip(fields, clip);
    fields.read("speed", speed);
    bool on = true;
    if (fields.read("enabled", on)) setEnabled(on);
}

void Animator::update() {
    const float length = clip.length();
    const float before = time_;
    time_ += static_cast<float>(engine().deltaTime()) * speed;
    if (length > 0 && time_ > length) {
        if (clip.loop) {
            // The step is split at the wrap so events on both sides fire: with length 1, going
            // from 0.9 to 1.2 covers (0.9, 1] and then 0 to 0.2.
            fireEvents(clip, before, length, *sceneObject());
            time_ = std::fmod(time_, length);
            fireEvents(clip, 0, time_, *sceneObject());
            applyClip(clip, time_, *sceneObject());
            return;
        }
        time_ = length;
    }
    fireEvents(clip, before, time_, *sceneObject());
    applyClip(clip, time_, *sceneObject());
}

void LegacyAnimation::readFields(FieldReader& fields) {
    fields.readRecords<AnimationClip>("clips", clips,
                                      [](AnimationClip& c, FieldReader& r) { readClip(r, c); });
    fields.read("playAutomatically", playAutomatically);
}

void LegacyAnimation::start() {
    if (playAutomatically) play();
}

// The first clip with this name wins; an unknown name leaves the current playback alone. playing_
// points into clips, so that vector must not change while a clip runs. Events at 0 wait for the
// first update.
bool LegacyAnimation::play(const std::string& name) {
    for (const AnimationClip& c : clips) {
        if (c.name == name) {
            playing_ = &c;
            time_ = 0;
            applyClip(c, 0, *sceneObject());
            return true;
        }
    }
    return false;
}

void LegacyAnimation::update() {
    if (!playing_) return;
    const float before = time_;
    time_ += static_cast<float>(engine().deltaTime());
    const float length = playing_->length();
    // Kept aside because playing_ is cleared before the final events and pose, which still need
    // the clip.
    const AnimationClip* clip = playing_;
    if (time_ >= length) {
        time_ = length;
        playing_ = nullptr;
    }
    fireEvents(*clip, before, time_, *sceneObject());
    applyClip(*clip, time_, *sceneObject());
}

}  // namespace platform
