#pragma once
// World-space drawing: sprite renderers under the orthographic camera, and particle bursts.
#include "platform/data/assets.h"
#include "platform/scene/component.h"
#include "platform/scene/math.h"

namespace platform {

class SpriteRenderer final : public Component {
  public:
    void readFields(FieldReader& fields) override;
    const Sprite* sprite = nullptr;
    Color color;
    int sortingOrder = 0;
    bool flipX = false;
};

// A visible burst: `count` sprites flung out from the object and fading over `burstSeconds` (the
// scene field "lifetime").
class ParticleSystem final : public Component {
  public:
    void readFields(FieldReader& fields) override;
    void awake() override;
    void play();
    void stop();
    bool isPlaying() const;
    // Seconds since the last play, while the burst is visible.
    double elapsed() const;
    uint64_t burstSeed() const { return burstSeed_; }

    const Sprite* sprite = nullptr;
    int count = 24;
    float burstSeconds = 1.2f;  // not "lifetime": that names the handle token of every component
    float speed = 3;            // world units (or canvas units / 100 on a canvas) per second
    float size = 0.25f;         // world units
    Color color{1, 0.85f, 0.4f, 1};
    bool playOnAwake = false;
    bool loop = false;

  private:
    double startedAt_ = -1;
    bool playing_ = false;
    uint64_t burstSeed_ = 0;
};

}  // namespace platform
