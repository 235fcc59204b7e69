/*
 * Checks the effect that sends item sprites flying to a widget and calls back when they arrive.
 * The fixture builds a small canvas from text, with a bar as the target for coins and the effect
 * on a stretched widget, then runs one frame. The flying sprites are children of the effect's
 * object, so the tests count those to see a flight begin and end.
 */
#include "platform/sprites/item_fly.h"
#include "engine_fixture.h"
#include "platform/data/scene_loader.h"
#include "platform/ui/layout.h"

using namespace platform;

class ItemFlyTest : public testing_support::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        auto roots = engine.sceneLoader().buildFromText(R"({"objects": [
            {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
              {"name": "CoinBar", "rect": {"anchor": [1, 1], "pivot": [1, 1], "size": [300, 100]},
               "components": [{"type": "Image"}]},
              {"name": "Fly", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
               "components": [{"type": "ItemFlyEffect", "targets": [{"item": "coin", "widget": "Canvas/CoinBar",
                                                                     "sprite": "sprites/dot.svg"}]}]}]}]})",
                                                        "fly.json");
        // Must stop here on failure, since the next line dereferences the result.
        ASSERT_TRUE(roots);
        for (auto& r : *roots) engine.adoptRoot(std::move(r));
        engine.step(1.0 / 60);
    }
    Engine engine{fixtureConfig()};
};

TEST_F(ItemFlyTest, CoinsFlyToTheConfiguredBarAndTheCallbackRunsOnArrival) {
    int arrived = 0;
    ItemFlyEffect::instance->getItem("coin", 250, {0, 0, 0}, nullptr, ItemFlyType::ExplosionFirst,
                                     [&] { ++arrived; });
    SceneObject* fly = engine.findPath("Canvas/Fly");
    EXPECT_EQ(fly->childCount(), static_cast<size_t>(ItemFlyEffect::kMaxSprites))
        << "a big count still flies 20";
    // The flight starts from the world origin, which falls on the canvas point 540, 960.
    const Vec2 start = canvasRectOf(*fly->child(0)).center();
    EXPECT_NEAR(start.x, 540, 1);
    EXPECT_NEAR(start.y, 960, 1);
    steps(engine, 60);
    EXPECT_EQ(arrived, 0);
    // After 60 steps nothing has arrived; after 150 the callback has run once, not once per
    // sprite, and the sprites are gone.
    steps(engine, 90);
    EXPECT_EQ(arrived, 1);
    EXPECT_EQ(fly->childCount(), 0u);
}

TEST_F(ItemFlyTest, ASceneChangeMidFlightEndsItWithoutTheCallback) {
    int arrived = 0;
    ItemFlyEffect::instance->getItem("coin", 5, {1, 1, 0}, nullptr, ItemFlyType::FlyAway,
                                     [&] { ++arrived; });
    steps(engine, 10);
    ASSERT_TRUE(engine.loadSceneNow(1));
    steps(engine, 120);
    EXPECT_EQ(arrived, 0);
    // The instance is a handle, so it reports the effect as gone once its scene is unloaded, with
    // no reset by the test.
    EXPECT_FALSE(ItemFlyEffect::instance.present());
}
