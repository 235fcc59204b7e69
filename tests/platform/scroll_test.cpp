// Dragging and flinging a horizontal strip of twenty icons with synthetic pointer events, a
// frame at a time, as a finger would: the content follows the finger 1:1, flings only with the
// speed of the release, slows down smoothly and bounces back at an end.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/data/scene_loader.h"
#include "platform/scene/engine.h"
#include "platform/ui/input.h"
#include "platform/ui/layout.h"
#include "platform/ui/widgets.h"

namespace platform {
namespace {

// A 1000-unit view over a 3000-unit strip: 2000 units of travel from end to end.
constexpr const char* kStrip = R"({"name": "strip", "objects": [
  {"name": "UI", "components": [{"type": "Canvas"}], "children": [
    {"name": "Bar", "position": [0, 0], "rect": {"size": [1000, 160]},
     "components": [{"type": "Image", "color": "#6B1E2E"},
                    {"type": "ScrollView", "content": "./Content", "vertical": false}],
     "children": [
       {"name": "Content", "rect": {"anchor": [0, 0.5], "pivot": [0, 0.5], "size": [3000, 160]},
        "children": [
          {"name": "Icon{i}", "repeat": 20, "position": [75, 0], "step": [150, 0, 0],
           "rect": {"anchor": [0, 0.5], "size": [140, 140]},
           "components": [{"type": "Image", "color": "#E0B040"}]}]}]}]}]})";

constexpr double kFrame = 1.0 / 60;

class ScrollTest : public ::testing::Test {
  protected:
    void SetUp() override {
        auto roots = engine.sceneLoader().buildFromText(kStrip, "scroll strip");
        ASSERT_TRUE(roots);
        for (auto& root : *roots) engine.adoptRoot(std::move(root));
        engine.step(kFrame);
        scroll = engine.findPath("UI/Bar")->getComponent<ScrollView>();
        ASSERT_NE(scroll, nullptr);
        scroll->setHorizontalNormalizedPosition(0.5f);
        start = contentX();
    }

    float contentX() { return canvasRectOf(*engine.findPath("UI/Bar/Content")).x; }
    void pointer(PointerEvent::Kind kind, float x) {
        engine.input().queue({kind, {x, 960}});
        engine.step(kFrame);
    }
    // Drags from x by `distance` over `seconds`, one move a frame, and leaves the finger down.
    float drag(float x, float distance, double seconds) {
        pointer(PointerEvent::Kind::Down, x);
        const int frames = std::max(1, static_cast<int>(std::lround(seconds / kFrame)));
        for (int i = 1; i <= frames; ++i)
            pointer(PointerEvent::Kind::Move, x + distance * static_cast<float>(i) / frames);
        return x + distance;
    }
    void idle(double seconds) {
        for (double t = 0; t < seconds; t += kFrame) engine.step(kFrame);
    }

    Engine engine{EngineConfig{}};
    ScrollView* scroll = nullptr;
    float start = 0;
};

TEST_F(ScrollTest, TheContentFollowsTheFingerOneToOneWhileItIsDown) {
    const float x = drag(540, -80, 1.0);
    EXPECT_NEAR(contentX() - start, -80, 0.5);
    // Resting with the finger down moves nothing, however long.
    idle(0.5);
    EXPECT_NEAR(contentX() - start, -80, 0.5);
    pointer(PointerEvent::Kind::Up, x);
    idle(2);
    EXPECT_NEAR(contentX() - start, -80, 0.5);  // rested before the release: no fling
}

// The fling comes from the release speed alone: a slow drag coasts a little, a fast one far,
// and the speed decays smoothly rather than stopping dead.
TEST_F(ScrollTest, TheFlingGrowsWithTheReleaseSpeed) {
    struct Case {
        float distance;
        double seconds;
        float minCoast, maxCoast;
    };
    for (const Case& c :
         {Case{-80, 1.0, 20, 80}, Case{-300, 0.25, 300, 900}, Case{-300, 0.1, 900, 2000}}) {
        SCOPED_TRACE(c.seconds);
        scroll->setHorizontalNormalizedPosition(0);  // 2000 units of room to coast
        start = contentX();
        const float x = drag(540, c.distance, c.seconds);
        const float released = contentX();
        EXPECT_NEAR(released - start, c.distance, 0.5);
        pointer(PointerEvent::Kind::Up, x);
        const float speedAtRelease = std::abs(scroll->velocity().x);
        EXPECT_NEAR(speedAtRelease, std::abs(c.distance) / c.seconds,
                    std::abs(c.distance) / c.seconds * 0.25);
        idle(0.5);
        EXPECT_LT(std::abs(scroll->velocity().x), speedAtRelease * 0.5f);
        idle(4);
        EXPECT_EQ(scroll->velocity().x, 0);
        const float coast = released - contentX();
        EXPECT_GT(coast, c.minCoast);
        EXPECT_LT(coast, c.maxCoast);
    }
}

TEST_F(ScrollTest, AFlingStopsAtTheEndWithAShortBounce) {
    const float end = start - 1000;  // the right end of the strip in view
    const float x = drag(540, -400, 0.1);
    pointer(PointerEvent::Kind::Up, x);
    float furthest = contentX();
    bool cameBack = false;
    for (double t = 0; t < 1.5; t += kFrame) {
        engine.step(kFrame);
        furthest = std::min(furthest, contentX());
        EXPECT_LE(scroll->horizontalNormalizedPosition(), 1.0f);
        // Critically damped: once past the end it comes back without swinging the other way.
        if (furthest < end - 1) EXPECT_LE(contentX(), end + 0.5f);
        if (std::abs(contentX() - end) < 0.5f) cameBack = true;
    }
    EXPECT_LT(furthest, end - 5);    // it ran past the end...
    EXPECT_GT(furthest, end - 120);  // ...a little
    EXPECT_TRUE(cameBack);
    EXPECT_NEAR(contentX(), end, 0.5);
    EXPECT_FLOAT_EQ(scroll->horizontalNormalizedPosition(), 1.0f);
}

TEST_F(ScrollTest, AFingerDownStopsAFlingAndAWheelStepsTheStrip) {
    const float x = drag(540, -300, 0.1);
    pointer(PointerEvent::Kind::Up, x);
    idle(0.1);
    pointer(PointerEvent::Kind::Down, 540);
    const float caught = contentX();
    idle(0.5);
    EXPECT_FLOAT_EQ(contentX(), caught);
    pointer(PointerEvent::Kind::Up, 540);

    engine.input().queue({PointerEvent::Kind::Wheel, {540, 960}, {0, 1}});
    engine.step(kFrame);
    EXPECT_NE(contentX(), caught);
}

}  // namespace
}  // namespace platform
