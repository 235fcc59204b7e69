/*
 * Turns linear progress into eased progress, with applyEase choosing the curve. Each curve gives 0
 * at t = 0 and 1 at t = 1.
 */
#pragma once
// Easing curves as functions of t in [0, 1].
namespace platform {

enum class Ease { OutQuad, Linear, OutBounce };

constexpr float easeLinear(float t) {
    return t;
}
constexpr float easeOutQuad(float t) {
    return t * (2 - t);
}
constexpr float easeOutBounce(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

constexpr float applyEase(Ease ease, float t) {
    switch (ease) {
        case Ease::Linear:
            return easeLinear(t);
        case Ease::OutBounce:
            return easeOutBounce(t);
        case Ease::OutQuad:
            break;
    }
    return easeOutQuad(t);
}

}  // namespace platform
