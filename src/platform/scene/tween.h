#pragma once
// Tweens move an object to a world or local position, or scale it, over a duration. They refer
// to their target weakly and drop out when it dies. Several tweens on one target all run.
#include <cstdint>
#include <vector>

#include "platform/scene/easing.h"
#include "platform/scene/handle.h"
#include "platform/scene/math.h"

namespace platform {

class SceneObject;

enum class TweenProperty { WorldPosition, LocalPosition, Scale };

struct TweenId {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

class Tweens {
  public:
    // A duration of 0 takes effect within the call.
    TweenId start(SceneObject& target, TweenProperty property, Vec3 to, float duration,
                  Ease ease = Ease::OutQuad);
    TweenId moveWorld(SceneObject& t, Vec3 to, float d, Ease e = Ease::OutQuad) {
        return start(t, TweenProperty::WorldPosition, to, d, e);
    }
    TweenId moveLocal(SceneObject& t, Vec3 to, float d, Ease e = Ease::OutQuad) {
        return start(t, TweenProperty::LocalPosition, to, d, e);
    }
    TweenId scale(SceneObject& t, Vec3 to, float d, Ease e = Ease::OutQuad) {
        return start(t, TweenProperty::Scale, to, d, e);
    }
    void kill(TweenId handle);
    bool isRunning(TweenId handle) const;
    size_t count() const { return tweens_.size(); }

    // Advances every tween started before this frame.
    void advance(float deltaSeconds, uint64_t frame);
    void setFrame(uint64_t frame) { frame_ = frame; }

  private:
    struct Tween {
        uint64_t id;
        Handle<SceneObject> target;
        TweenProperty property;
        Vec3 from, to;
        double duration, elapsed = 0;
        Ease ease;
        uint64_t startFrame;
    };
    static void apply(SceneObject& target, TweenProperty property, Vec3 value);
    static Vec3 read(const SceneObject& target, TweenProperty property);

    std::vector<Tween> tweens_;
    uint64_t nextId_ = 1;
    uint64_t frame_ = 0;
};

}  // namespace platform
