/*
 * Loads drawing settings from scene fields and keeps the clock of particle bursts. play() stamps
 * the start time, and isPlaying() works out the end from it, so no per-frame update is needed
 * here.
 */
#include "platform/sprites/sprite_renderer.h"

#include "platform/data/field_reader.h"
#include "platform/scene/engine.h"

#include <functional>
#include <string>

namespace platform {

void SpriteRenderer::readFields(FieldReader& fields) {
    fields.read("sprite", sprite);
    fields.read("color", color);
    fields.read("sortingOrder", sortingOrder);
    fields.read("flipX", flipX);
    bool on = true;
    if (fields.read("enabled", on)) setEnabled(on);
}

void ParticleSystem::readFields(FieldReader& fields) {
    fields.read("sprite", sprite);
    fields.read("count", count);
    fields.read("lifetime", burstSeconds);
    fields.read("speed", speed);
    fields.read("size", size);
    fields.read("color", color);
    fields.read("playOnAwake", playOnAwake);
    fields.read("loop", loop);
}

void ParticleSystem::awake() {
    if (playOnAwake) play();
}

// Calling this during a burst restarts its clock and changes the seed.
void ParticleSystem::play() {
    playing_ = true;
    startedAt_ = engine().time();
    // Each burst looks different without drawing from the game's random generator.
    burstSeed_ =
        (burstSeed_ + 1) * 0x9E3779B97F4A7C15ull + std::hash<std::string>{}(sceneObject()->name());
}

void ParticleSystem::stop() {
    playing_ = false;
}

double ParticleSystem::elapsed() const {
    // The start time is negative until the first play, so -1 means there has been no burst.
    if (startedAt_ < 0) return -1;
    return engine().time() - startedAt_;
}

bool ParticleSystem::isPlaying() const {
    if (!playing_) return false;
    // A burst of 1.2 s counts as playing at 1.0 s but not at 1.3 s, although playing_ stays set
    // until stop().
    return loop || elapsed() <= burstSeconds;
}

}  // namespace platform
