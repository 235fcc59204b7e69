/*
 * Checks how pointer events reach buttons: a test queues events in canvas coordinates, a step of
 * the engine delivers them, and the Probe on the Brain object records the argument of each tap.
 * The fixture loads scene 0 and runs one frame before each test, so the button at Canvas/Go is
 * laid out and the Probe is running. The last test also follows the button's scale through a
 * press.
 */
#include "engine_fixture.h"
#include "platform/ui/layout.h"

using namespace platform;
using testing_support::Probe;

class InputTest : public testing_support::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        // If the scene fails to load, this ends SetUp and the test body is skipped, so brain is
        // never used while null.
        ASSERT_TRUE(engine.loadSceneNow(0));
        engine.step(0.1);
        brain = engine.find("Brain")->getComponent<Probe>();
    }
    Engine engine{fixtureConfig()};
    Probe* brain = nullptr;
};

TEST_F(InputTest, ClickSelectsTheButtonAndCallsItsOperationWithTheSceneArgument) {
    const Vec2 centre = canvasRectOf(*engine.findPath("Canvas/Go")).center();
    // The other tests write this centre as the literal 540, 960. If the fixture's layout moves,
    // this is the check that explains their failures.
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
    // This click lands on the button's centre, so being inactive is what has to keep it from the
    // Probe.
    engine.input().queue({PointerEvent::Kind::Click, {540, 960}});
    engine.step(0.1);
    EXPECT_TRUE(brain->taps.empty());
}

TEST_F(InputTest, DownThenUpWithoutMovingIsAClickButADragIsNot) {
    // Five events go through one step in the order queued. The first pair ends 5 across and 2 down
    // from its start and still counts as a click. The second press moves 100 away and returns to
    // the exact start, so the comparison cannot look at the end points alone. One tap in total is
    // right.
    engine.input().queue({PointerEvent::Kind::Down, {540, 960}});
    engine.input().queue({PointerEvent::Kind::Up, {545, 962}});
    engine.input().queue({PointerEvent::Kind::Down, {540, 960}});
    engine.input().queue({PointerEvent::Kind::Move, {640, 960}});
    engine.input().queue({PointerEvent::Kind::Up, {540, 960}});
    engine.step(0.1);
    EXPECT_EQ(brain->taps, (std::vector<int>{3}));
}

// A pointer press pops the button: it squeezes under the finger and springs back to its own
// scale on release, after a drag too. A press made by code does not pop, and a scale set while
// the finger is down (by an operation, say) is kept.
TEST_F(InputTest, PointerPressesPopTheButtonAndGiveItsScaleBack) {
    SceneObject& go = *engine.findPath("Canvas/Go");
    go.setLocalScale({2, 2, 1});
    // Twenty steps of 0.05 make one second, enough for the squeeze or the spring back to finish.
    // It also delivers whatever is still queued.
    auto settle = [&] {
        for (int i = 0; i < 20; ++i) engine.step(0.05);
    };
    enum class Way { DownUp, Click, DragOff, ScaledMeanwhile, ByCode };
    struct Case {
        const char* name;
        Way way;
        float squeezedX;  // scale while pressed (0: not looked at)
        float afterX;
        int taps;
    };
    // The button starts at scale 2 and a press shrinks it to nine tenths, so 1.8. A press by code
    // leaves it at 2. The scale of 3 set during the press must survive the release, which still
    // counts as a tap.
    const Case cases[] = {
        {"down then up", Way::DownUp, 1.8f, 2, 1},
        {"click", Way::Click, 1.8f, 2, 1},
        {"drag off", Way::DragOff, 1.8f, 2, 0},
        {"scaled meanwhile", Way::ScaledMeanwhile, 0, 3, 1},
        {"by code", Way::ByCode, 2, 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        brain->taps.clear();
        const Vec2 centre{540, 960};
        float squeezed = 0;
        switch (c.way) {
            case Way::DownUp:
            case Way::DragOff:
            case Way::ScaledMeanwhile:
                engine.input().queue({PointerEvent::Kind::Down, centre});
                settle();
                squeezed = go.localScale().x;
                if (c.way == Way::DragOff)
                    engine.input().queue({PointerEvent::Kind::Move, {centre.x + 200, centre.y}});
                if (c.way == Way::ScaledMeanwhile) go.setLocalScale({3, 3, 1});
                engine.input().queue({PointerEvent::Kind::Up, centre});
                break;
            case Way::Click:
                engine.input().queue({PointerEvent::Kind::Click, centre});
                // A click has no held phase, so the squeeze is looked at after a very short step,
                // before the button has sprung back.
                engine.step(0.01);
                squeezed = go.localScale().x;
                break;
            case Way::ByCode:
                engine.input().press(*go.getComponent<Button>());
                squeezed = go.localScale().x;
                break;
        }
        if (c.squeezedX != 0) EXPECT_NEAR(squeezed, c.squeezedX, 1e-3);
        // For the held presses, the queued move and release are handled only here.
        settle();
        EXPECT_FLOAT_EQ(go.localScale().x, c.afterX);
        EXPECT_FLOAT_EQ(go.localScale().y, c.afterX);
        EXPECT_FLOAT_EQ(go.localScale().z, 1);
        EXPECT_EQ(static_cast<int>(brain->taps.size()), c.taps);
        // The cases share one button, and the one scaled meanwhile leaves it at 3.
        go.setLocalScale({2, 2, 1});
    }
}
