#pragma once
// Keyframed animation clips for the animator and the legacy animation component: position,
// scale, sprite and colour over time, plus animation events that call a named operation of a
// component on the same object at a marked time.
#include <optional>
#include <string>
#include <vector>

#include "platform/data/assets.h"
#include "platform/scene/component.h"
#include "platform/scene/math.h"
#include "platform/scene/op_binding.h"

namespace platform {

struct Keyframe {
    float time = 0;
    std::optional<Vec3> position;  // local position
    std::optional<Vec3> scale;
    const Sprite* sprite = nullptr;
    std::optional<Color> color;
};

struct AnimationEvent {
    float time = 0;
    OpBinding call;  // "Type.Operation", received by the animated object
};

struct AnimationClip {
    std::string name;
    bool loop = false;
    std::vector<Keyframe> keys;
    std::vector<AnimationEvent> events;
    float length() const;
};

// Applies a clip's state at time t to an object (its image or sprite renderer, position, scale).
void applyClip(const AnimationClip& clip, float t, SceneObject& object);
// Fires the clip's events whose time lies in (from, to].
void fireEvents(const AnimationClip& clip, float from, float to, SceneObject& object);
void readClip(FieldReader& fields, AnimationClip& clip);

// Plays its clip while enabled.
class Animator : public Component {
  public:
    void readFields(FieldReader& fields) override;
    void onEnable() override { time_ = 0; }
    void update() override;
    AnimationClip clip;
    float speed = 1;

  private:
    float time_ = 0;
};

// Plays a named clip once when asked.
class LegacyAnimation : public Component {
  public:
    void readFields(FieldReader& fields) override;
    void update() override;
    bool play(const std::string& name);
    bool play() { return clips.empty() ? false : play(clips.front().name); }
    bool isPlaying() const { return playing_ != nullptr; }
    std::vector<AnimationClip> clips;
    bool playAutomatically = false;
    void start() override;

  private:
    const AnimationClip* playing_ = nullptr;
    float time_ = 0;
};

}  // namespace platform
