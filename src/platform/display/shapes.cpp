/*
 * Turns rectangles, rounded rectangles, discs and pie slices into draw list calls. Plain
 * rectangles are snapped to whole pixels and use the list's own fill, while the other shapes build
 * a fan of vertices in fractional pixels that fillFan splits into indexed triangles. No state is
 * kept between calls.
 */
#include "platform/display/shapes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace platform::render {
namespace {

constexpr float kTurn = 2 * std::numbers::pi_v<float>;

// Clamped before scaling, so an overbright or negative channel saturates instead of wrapping in
// the narrowing cast; 0.5 becomes 127.5 and rounds to 128.
Uint8 channel(float v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
}

// A convex polygon as a fan around its first point.
void fillFan(DrawList& list, const TextureRef* texture, const std::vector<SDL_Vertex>& fan) {
    // Fewer than three points enclose nothing; an empty radial outline ends here too.
    if (fan.size() < 3) return;
    std::vector<int> indices;
    indices.reserve((fan.size() - 2) * 3);
    // Four points give triangles 0,1,2 and 0,2,3.
    for (int i = 1; i + 1 < static_cast<int>(fan.size()); ++i) {
        indices.insert(indices.end(), {0, i, i + 1});
    }
    list.geometry(texture, fan.data(), static_cast<int>(fan.size()), indices.data(),
                  static_cast<int>(indices.size()));
}

SDL_Vertex vertex(float x, float y, SDL_Color color, float u = 0, float v = 0) {
    return SDL_Vertex{{x, y}, color, {u, v}};
}

}  // namespace

SDL_Color toSdlColor(Color c) {
    return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)};
}

SDL_Rect snapToPixels(const Rect& r) {
    // Whatever scale or size a widget ends up with, its corners stay far inside int range, so
    // nothing downstream asks for more than a screenful of pixels beyond the clip.
    static constexpr float kLimit = 1 << 24;
    auto pixel = [](float v) {
        if (!(v == v)) return 0;  // NaN
        return static_cast<int>(std::lround(std::clamp(v, -kLimit, kLimit)));
    };
    // The size comes from the rounded edges, not from rounding w and h: x 0.4 with w 1.2 spans 0
    // to 2, and a neighbour starting at 1.6 also starts at 2.
    const int x0 = pixel(r.x), y0 = pixel(r.y);
    const int x1 = pixel(r.x + r.w), y1 = pixel(r.y + r.h);
    return {x0, y0, x1 - x0, y1 - y0};
}

std::vector<Vec2> radialFillOutline(float amount) {
    amount = std::clamp(amount, 0.0f, 1.0f);
    std::vector<Vec2> points;
    if (amount <= 0) return points;
    // Casts a ray from the centre and stretches it until its longer component is 0.5, which lands
    // it on the square's edge; a turn of 0.125 gives the corner (1, 0).
    auto onSquare = [](float turn) {
        const float a = turn * kTurn;
        const float dx = std::sin(a), dy = -std::cos(a);
        const float reach = 0.5f / std::max(std::abs(dx), std::abs(dy));
        return Vec2{0.5f + dx * reach, 0.5f + dy * reach};
    };
    points.push_back({0.5f, 0.5f});
    points.push_back(onSquare(0));
    // Strictly less, since a corner equal to the amount is added as the end point below. An amount
    // of 0.3 passes only the corner at 0.125.
    for (float corner : {0.125f, 0.375f, 0.625f, 0.875f}) {
        if (corner < amount) points.push_back(onSquare(corner));
    }
    points.push_back(onSquare(amount));
    return points;
}

void fillRect(DrawList& list, const Rect& pixels, Color color) {
    list.fill(snapToPixels(pixels), toSdlColor(color));
}

void fillRoundedRect(DrawList& list, const Rect& pixels, float radius, Color color) {
    // Beyond half the shorter side the corner arcs would overlap.
    radius = std::clamp(radius, 0.0f, std::min(pixels.w, pixels.h) / 2);
    if (radius < 1) {
        fillRect(list, pixels, color);
        return;
    }
    const SDL_Color c = toSdlColor(color);
    if (c.a == 0) return;
    constexpr int kSteps = 10;  // per quarter circle
    std::vector<SDL_Vertex> fan;
    fan.push_back(vertex(pixels.x + pixels.w / 2, pixels.y + pixels.h / 2, c));
    // Corner centres clockwise from the top-right, each sweeping its own quarter.
    const Vec2 centres[4] = {{pixels.x + pixels.w - radius, pixels.y + radius},
                             {pixels.x + pixels.w - radius, pixels.y + pixels.h - radius},
                             {pixels.x + radius, pixels.y + pixels.h - radius},
                             {pixels.x + radius, pixels.y + radius}};
    for (int corner = 0; corner < 4; ++corner) {
        for (int s = 0; s <= kSteps; ++s) {
            // Corner 0 sweeps from -90 to 0 degrees; with y down, growing angles run clockwise.
            const float a = (corner - 1 + static_cast<float>(s) / kSteps) * kTurn / 4;
            fan.push_back(vertex(centres[corner].x + std::cos(a) * radius,
                                 centres[corner].y + std::sin(a) * radius, c));
        }
    }
    // Index 0 is the centre, so repeating index 1 closes the rim.
    fan.push_back(fan[1]);
    fillFan(list, nullptr, fan);
}

void fillDisc(DrawList& list, Vec2 centre, float radius, Color color) {
    const SDL_Color c = toSdlColor(color);
    if (c.a == 0 || radius <= 0) return;
    // About one step per pixel of radius, within limits: 20.7 gives 20 steps, 3 gives 8.
    const int steps = std::clamp(static_cast<int>(radius), 8, 32);
    std::vector<SDL_Vertex> fan;
    fan.push_back(vertex(centre.x, centre.y, c));
    for (int s = 0; s <= steps; ++s) {
        const float a = static_cast<float>(s) / steps * kTurn;
        fan.push_back(vertex(centre.x + std::cos(a) * radius, centre.y + std::sin(a) * radius, c));
    }
    fillFan(list, nullptr, fan);
}

void fillRadial(DrawList& list, const TextureRef* texture, const Rect& pixels, float amount,
                Color color) {
    const SDL_Color c = toSdlColor(color);
    std::vector<SDL_Vertex> fan;
    for (Vec2 p : radialFillOutline(amount)) {
        // The same unit point sets both position and texture coordinate, so a partial fill
        // uncovers the image without stretching it.
        fan.push_back(vertex(pixels.x + p.x * pixels.w, pixels.y + p.y * pixels.h, c, p.x, p.y));
    }
    fillFan(list, texture, fan);
}

}  // namespace platform::render
