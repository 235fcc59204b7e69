/*
 * Gives each child its own endless sequence of falls. fallOf computes a fall purely from the
 * petal's index and round, and falling places the petal, starts a linear tween and waits as long
 * as the tween lasts before the next round. Round 0 is cut short so that the petals start spread
 * over the height.
 */
#include "effects/petal_fall.h"

#include <cmath>

#include "platform/data/field_reader.h"
#include "platform/scene/engine.h"
#include "platform/system/log.h"

namespace {
// The fractional part of n times the golden ratio: spreads petals evenly without repeating.
float spread(double n) {
    // For example, n = 1 gives about 0.618, n = 2 about 0.236 and n = 3 about 0.854.
    const double v = n * 0.6180339887498949;
    return static_cast<float>(v - std::floor(v));
}
constexpr float kMargin = 80;  // petals start and end just outside the area
}  // namespace

void PetalFall::readFields(platform::FieldReader& fields) {
    fields.read("area", area);
    fields.read("seconds", seconds);
    fields.read("drift", drift);
}

PetalFall::Fall PetalFall::fallOf(size_t index, size_t round) const {
    const double n = static_cast<double>(index) * 7 + static_cast<double>(round) * 3 + 1;
    const float x = (spread(n) - 0.5f) * area.x;
    // Neighbouring petals drift to opposite sides, and each petal changes side every round.
    const float side = (index + round) % 2 == 0 ? 1.0f : -1.0f;
    const float top = area.y / 2 + kMargin, bottom = -area.y / 2 - kMargin;
    // Sideways travel is 0.5 to 1.5 times drift, and the time 0.8 to 1.2 times seconds: with the
    // defaults, 80 to 240 units and 7.2 to 10.8 seconds.
    return {{x, top, 0},
            {x + side * drift * (0.5f + spread(n + 0.5)), bottom, 0},
            seconds * (0.8f + 0.4f * spread(n + 0.25))};
}

void PetalFall::onEnable() {
    if (seconds <= 0 || area.x <= 0 || area.y <= 0) {
        platform::log::error("PetalFall on " + sceneObject()->path() +
                             " needs a positive area and fall time; its petals stay still");
        return;
    }
    for (size_t i = 0; i < sceneObject()->childCount(); ++i) startSequence(falling(i));
}

platform::Sequence PetalFall::falling(size_t index) {
    const size_t petals = sceneObject()->childCount();
    // Staggered, so that the screen opens with petals already on their way down.
    const Fall first = fallOf(index, 0);
    const float ahead = static_cast<float>(index) / static_cast<float>(petals);
    if (platform::SceneObject* petal = sceneObject()->child(index)) {
        const platform::Vec3 at = first.from + (first.to - first.from) * ahead;
        petal->setLocalPosition(at);
        // The time shrinks by the share already covered, which keeps the normal speed: petal 2 of
        // 4 starts halfway down and takes half the time.
        engine().tweens().moveLocal(*petal, first.to, first.seconds * (1 - ahead),
                                    platform::Ease::Linear);
    }
    co_await platform::wait(first.seconds * (1 - ahead));
    for (size_t round = 1;; ++round) {
        platform::SceneObject* petal = sceneObject()->child(index);
        if (!petal) co_return;
        const Fall fall = fallOf(index, round);
        petal->setLocalPosition(fall.from);
        engine().tweens().moveLocal(*petal, fall.to, fall.seconds, platform::Ease::Linear);
        co_await platform::wait(fall.seconds);
    }
}
