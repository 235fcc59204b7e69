#include "engine_fixture.h"
#include "platform/ui/layout.h"

using namespace platform;
using testing_support::Probe;

class InputTest : public testing_support::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        ASSERT_TRUE(engine.loadSceneNow(0));
        engine.step(0.1);
        brain = engine.find("Brain")->getComponent<Probe>();
    }
    Engine engine{fixtureConfig()};
    Probe* brain = nullptr;
};

TEST_F(InputTest, ClickSelectsTheButtonAndCallsItsOperationWithTheSceneArgument) {
    const Vec2 centre = canvasRectOf(*engine.findPath("Canvas/Go")).center();
    EXPECT_FLOAT_EQ(centre.x, 540);
    EXPECT_FLOAT_EQ(centre.y, 960);
    engine.input().queue({PointerEvent::Kind::Click, centre});
    engine.step(0.1);
    // The binding names no target, so the first Probe of the loaded scene receives it.
    EXPECT_EQ(brain->taps, (std::vector<int>{3}));
    EXPECT_EQ(brain->lastSelection, "Go");
    EXPECT_EQ(engine.input().currentSelection()->name(), "Go");
}

TEST_F(InputTest, ClickOnEmptySpaceOrAnInactiveButtonReachesNothing) {
    engine.input().queue({PointerEvent::Kind::Click, {10, 10}});
    engine.findPath("Canvas/Go")->setActive(false);
    engine.input().queue({PointerEvent::Kind::Click, {540, 960}});
    engine.step(0.1);
    EXPECT_TRUE(brain->taps.empty());
}

TEST_F(InputTest, DownThenUpWithoutMovingIsAClickButADragIsNot) {
    engine.input().queue({PointerEvent::Kind::Down, {540, 960}});
    engine.input().queue({PointerEvent::Kind::Up, {545, 962}});
    engine.input().queue({PointerEvent::Kind::Down, {540, 960}});
    engine.input().queue({PointerEvent::Kind::Move, {640, 960}});
    engine.input().queue({PointerEvent::Kind::Up, {540, 960}});
    engine.step(0.1);
    EXPECT_EQ(brain->taps, (std::vector<int>{3}));
}
