/*
 * Moves object properties from one value to another over time. start() reads the target's current
 * value as the starting point and stores an entry; advance() writes an eased value into the target
 * on each later frame and drops the entry once its duration is reached. The two share frame_:
 * start() stamps it on new entries, and advance() uses that stamp to leave them alone until a
 * later frame.
 */
#include "platform/scene/tween.h"

#include <algorithm>

#include "platform/scene/scene_object.h"

namespace platform {

Vec3 Tweens::read(const SceneObject& target, TweenProperty property) {
    switch (property) {
        case TweenProperty::WorldPosition:
            return target.worldPosition();
        case TweenProperty::LocalPosition:
            return target.localPosition();
        case TweenProperty::Scale:
            return target.localScale();
    }
    return {};
}

void Tweens::apply(SceneObject& target, TweenProperty property, Vec3 value) {
    switch (property) {
        case TweenProperty::WorldPosition:
            target.setWorldPosition(value);
            break;
        case TweenProperty::LocalPosition:
            target.setLocalPosition(value);
            break;
        case TweenProperty::Scale:
            target.setLocalScale(value);
            break;
    }
}

TweenId Tweens::start(SceneObject& target, TweenProperty property, Vec3 to, float duration,
                      Ease ease) {
    // The empty id returned here matches no entry, because nextId_ begins at 1, so kill() and
    // isRunning() simply find nothing for it.
    if (duration <= 0) {
        apply(target, property, to);
        return {};
    }
    const uint64_t id = nextId_++;
    tweens_.push_back({id, Handle<SceneObject>(&target), property, read(target, property), to,
                       duration, 0, ease, frame_});
    return {id};
}

void Tweens::kill(TweenId handle) {
    std::erase_if(tweens_, [&](const Tween& t) { return t.id == handle.id; });
}

bool Tweens::isRunning(TweenId handle) const {
    return std::any_of(tweens_.begin(), tweens_.end(),
                       [&](const Tween& t) { return t.id == handle.id; });
}

void Tweens::advance(float deltaSeconds, uint64_t frame) {
    frame_ = frame;
    for (Tween& t : tweens_) {
        SceneObject* target = t.target.get();
        // A tween started in frame 7 is skipped by advance(dt, 7) and takes its first step in
        // frame 8. Entries with a dead target stay until the erase below, since removing them here
        // would invalidate the loop.
        if (!target || t.startFrame >= frame) continue;
        t.elapsed += deltaSeconds;
        // Frame times are sums of floating-point steps: 30 steps of 0.1 s make a 3 s tween.
        if (t.elapsed >= t.duration - 1e-6) t.elapsed = t.duration;
        const float progress = applyEase(t.ease, static_cast<float>(t.elapsed / t.duration));
        // The last step writes t.to itself, so rounding in the easing or lerp cannot leave the
        // object slightly off.
        apply(*target, t.property, t.elapsed >= t.duration ? t.to : lerp(t.from, t.to, progress));
    }
    std::erase_if(tweens_,
                  [](const Tween& t) { return !t.target.present() || t.elapsed >= t.duration; });
}

}  // namespace platform
