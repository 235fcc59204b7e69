/*
 * Rebuilds a burst from nothing on each call: elapsed time becomes a cycle and an age, and a
 * generator seeded per particle redraws the same angle, speed and size, so no state is kept
 * between frames.
 */
#include "platform/display/particle_painter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace platform::render {
namespace {

uint64_t splitMix(uint64_t& state) {
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// The top 24 bits fit a float exactly, so the result never rounds up to 1.
float unit(uint64_t& state) {
    return static_cast<float>(splitMix(state) >> 40) / static_cast<float>(1ull << 24);
}

}  // namespace

std::vector<Particle> burstParticles(const BurstShape& shape, double elapsed) {
    if (elapsed < 0 || shape.count <= 0 || shape.lifetime <= 0) return {};
    double age = elapsed;
    uint64_t cycle = 0;
    if (shape.loop) {
        // With lifetime 2 and elapsed 5, cycle is 2 and age 1.
        cycle = static_cast<uint64_t>(elapsed / shape.lifetime);
        age = elapsed - static_cast<double>(cycle) * shape.lifetime;
    } else if (elapsed > shape.lifetime) {
        return {};
    }
    const float t = static_cast<float>(age);
    const float u = t / shape.lifetime;
    std::vector<Particle> out;
    out.reserve(static_cast<size_t>(shape.count));
    for (int i = 0; i < shape.count; ++i) {
        // The cycle varies the pattern on each repeat. Each draw below advances state, so
        // reordering them changes every burst's look.
        uint64_t state = shape.seed ^ (cycle * 0xD1B54A32D192ED03ull) ^
                         (static_cast<uint64_t>(i) * 0xA24BAED4963EE407ull);
        const float angle = unit(state) * 2 * std::numbers::pi_v<float>;
        const float speed = shape.speed * (0.45f + 0.55f * unit(state));
        const float size = shape.size * (0.6f + 0.4f * unit(state));
        // Each particle slows as it flies, so the burst opens quickly and then drifts.
        const float distance = speed * t * (1 - 0.5f * u);
        // At u = 1 the outward speed has fallen to zero, size is 70% and alpha 0.
        out.push_back({{std::cos(angle) * distance, std::sin(angle) * distance},
                       size * (1 - 0.3f * u),
                       std::clamp(1 - u, 0.0f, 1.0f)});
    }
    return out;
}

}  // namespace platform::render
