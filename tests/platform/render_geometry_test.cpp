// The pure geometry under the renderer: the letterbox, the canvas and world mappings, the
// radial fill's outline and the particle bursts.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/display/particle_painter.h"
#include "platform/display/shapes.h"
#include "platform/display/viewport.h"

namespace platform::render {
namespace {

TEST(RenderViewportTest, LetterboxKeepsNineBySixteenCentred) {
    struct Case {
        int w, h;
        Rect expected;
    };
    const Case cases[] = {
        {540, 960, {0, 0, 540, 960}},      // exact
        {1080, 1920, {0, 0, 1080, 1920}},  // HiDPI output of the same window
        {800, 600, {231, 0, 338, 600}},    // wide: bars left and right
        {540, 1200, {0, 120, 540, 960}},   // tall: bars top and bottom
        {541, 960, {0, 0, 540, 960}},      // a pixel to spare goes to the right-hand bar
        {1, 1, {0, 0, 1, 1}},              // degenerate sizes stay usable
    };
    for (const Case& c : cases) {
        const Rect r = Viewport::letterbox(c.w, c.h).pixels;
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        EXPECT_FLOAT_EQ(r.x, c.expected.x);
        EXPECT_FLOAT_EQ(r.y, c.expected.y);
        EXPECT_FLOAT_EQ(r.w, c.expected.w);
        EXPECT_FLOAT_EQ(r.h, c.expected.h);
    }
}

TEST(RenderViewportTest, CanvasAndWorldMapIntoThePicture) {
    const Viewport v = Viewport::letterbox(800, 600);  // picture at x 231, 338x600
    // Canvas y grows up: its bottom-left is the picture's bottom-left pixel corner.
    const Vec2 bottomLeft = v.pixelFromCanvas({0, 0});
    EXPECT_FLOAT_EQ(bottomLeft.x, 231);
    EXPECT_NEAR(bottomLeft.y, 600, 1e-3);
    const Vec2 topRight = v.pixelFromCanvas({kCanvasWidth, kCanvasHeight});
    EXPECT_NEAR(topRight.x, 231 + 338, 1e-3);
    EXPECT_NEAR(topRight.y, 0, 1e-3);
    // Window clicks come back to the same canvas point.
    for (Vec2 p : {Vec2{10, 20}, Vec2{540, 960}, Vec2{1070, 1900}}) {
        const Vec2 back = v.canvasFromPixel(v.pixelFromCanvas(p));
        EXPECT_NEAR(back.x, p.x, 1e-3);
        EXPECT_NEAR(back.y, p.y, 1e-3);
    }
    // The camera's half-height of 5 units spans half the picture.
    EXPECT_FLOAT_EQ(v.pixelsPerWorldUnit(), 60);
    const Vec2 top = v.pixelFromWorld({0, 5});
    EXPECT_FLOAT_EQ(top.x, 231 + 169);
    EXPECT_FLOAT_EQ(top.y, 0);
    // A canvas rectangle turns over: its top edge is the smaller pixel y.
    const Rect r = v.pixelRectFromCanvas({0, 1720, 1080, 200});
    EXPECT_NEAR(r.y, 0, 1e-3);
    EXPECT_NEAR(r.h, 200 * 600.0f / 1920, 1e-3);
    EXPECT_NEAR(r.w, 338, 1e-3);
}

TEST(RenderShapesTest, RadialOutlineSweepsClockwiseFromTwelve) {
    EXPECT_TRUE(radialFillOutline(0).empty());
    const auto quarter = radialFillOutline(0.25f);
    // Centre, top middle, the top-right corner, the right middle.
    ASSERT_EQ(quarter.size(), 4u);
    EXPECT_NEAR(quarter[1].x, 0.5f, 1e-5);
    EXPECT_NEAR(quarter[1].y, 0, 1e-5);
    EXPECT_NEAR(quarter[2].x, 1, 1e-5);
    EXPECT_NEAR(quarter[2].y, 0, 1e-5);
    EXPECT_NEAR(quarter[3].x, 1, 1e-5);
    EXPECT_NEAR(quarter[3].y, 0.5f, 1e-5);
    // A full turn passes all four corners and comes back to the top.
    const auto full = radialFillOutline(1);
    ASSERT_EQ(full.size(), 7u);
    EXPECT_NEAR(full.back().x, 0.5f, 1e-5);
    EXPECT_NEAR(full.back().y, 0, 1e-5);
    EXPECT_EQ(radialFillOutline(3).size(), full.size());
}

TEST(RenderParticlesTest, BurstsAreDeterministicFlyOutAndFade) {
    const BurstShape shape{.seed = 42, .count = 24, .lifetime = 1.2f, .speed = 3, .size = 0.25f};
    const auto early = burstParticles(shape, 0.2);
    const auto late = burstParticles(shape, 1.0);
    ASSERT_EQ(early.size(), 24u);
    ASSERT_EQ(late.size(), 24u);
    const auto again = burstParticles(shape, 1.0);
    for (size_t i = 0; i < late.size(); ++i) {
        EXPECT_EQ(late[i].offset, again[i].offset);
        const float near = std::hypot(early[i].offset.x, early[i].offset.y);
        const float far = std::hypot(late[i].offset.x, late[i].offset.y);
        EXPECT_GT(far, near);
        EXPECT_LE(far, shape.speed * 1.0f);
        EXPECT_LT(late[i].alpha, early[i].alpha);
    }
    // Another seed is another burst; a spent burst is gone unless it loops.
    BurstShape other = shape;
    other.seed = 43;
    EXPECT_NE(burstParticles(other, 1.0)[0].offset, late[0].offset);
    EXPECT_TRUE(burstParticles(shape, 1.3).empty());
    EXPECT_TRUE(burstParticles(shape, -0.1).empty());
    BurstShape looping = shape;
    looping.loop = true;
    const auto secondCycle = burstParticles(looping, 1.2 + 0.2);
    ASSERT_EQ(secondCycle.size(), 24u);
    EXPECT_NEAR(secondCycle[0].alpha, early[0].alpha, 1e-4);
    EXPECT_NE(secondCycle[0].offset, early[0].offset);
}

}  // namespace
}  // namespace platform::render
