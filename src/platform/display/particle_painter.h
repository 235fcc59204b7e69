#pragma once
// The particles of a burst at a moment, computed from the burst's seed and its age alone, so
// the same burst looks the same in every run and every screenshot.
#include <cstdint>
#include <vector>

#include "platform/scene/math.h"

namespace platform::render {

struct Particle {
    Vec2 offset;  // from the emitter, in the system's units (world units, canvas units / 100)
    float size = 0;
    float alpha = 0;  // 1 at birth, 0 at the end of the lifetime
};

struct BurstShape {
    uint64_t seed = 0;
    int count = 0;
    float lifetime = 1;
    float speed = 1;
    float size = 0.25f;
    bool loop = false;
};

// Empty once a non-looping burst has outlived its lifetime (or before it started).
std::vector<Particle> burstParticles(const BurstShape& shape, double elapsed);

}  // namespace platform::render
