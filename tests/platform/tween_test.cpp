/*
 * Checks the easing curves as plain functions, then drives move and scale tweens on one object of
 * a running engine. A tween is started through engine.tweens(), moves on as the engine is stepped
 * by hand, and leaves the count when it ends. The tests pick durations and step counts so that the
 * moment of each check falls clearly before, at or after the end.
 */
#include "platform/scene/tween.h"
#include "engine_fixture.h"

using namespace platform;

class TweenTest : public testing_support::EngineTest {
  protected:
    Engine engine{fixtureConfig()};
    // Must stay below the engine: members are built in declaration order and this one calls it.
    SceneObject* object = engine.createObject("Moved");
};

TEST(EasingTest, CurvesStartAtZeroEndAtOneAndHaveTheirShape) {
    for (Ease e : {Ease::Linear, Ease::OutQuad, Ease::OutBounce}) {
        EXPECT_NEAR(applyEase(e, 0), 0, 1e-6);
        EXPECT_NEAR(applyEase(e, 1), 1, 1e-6);
    }
    EXPECT_FLOAT_EQ(applyEase(Ease::Linear, 0.25f), 0.25f);
    EXPECT_FLOAT_EQ(applyEase(Ease::OutQuad, 0.5f), 0.75f);
    EXPECT_NEAR(applyEase(Ease::OutBounce, 1 / 2.75f), 1.0f, 1e-5)
        << "the first bounce touches the end";
}

TEST_F(TweenTest, ZeroDurationTakesEffectWithinTheCall) {
    engine.tweens().moveLocal(*object, {1, 2, 0}, 0);
    EXPECT_EQ(object->localPosition(), (Vec3{1, 2, 0}));
    engine.tweens().scale(*object, {0.5f, 0.5f, 0}, 0);
    EXPECT_EQ(object->localScale(), (Vec3{0.5f, 0.5f, 0}));
}

TEST_F(TweenTest, LinearScaleReachesItsTargetAfterTheDuration) {
    object->setLocalScale({0, 0, 0});
    engine.tweens().scale(*object, {1, 1, 0}, 3, Ease::Linear);
    // 15 steps of 0.1 s are 1.5 s of the 3 s, so a linear scale from 0 to 1 stands at 0.5.
    steps(engine, 15, 0.1);
    EXPECT_NEAR(object->localScale().x, 0.5f, 1e-4);
    steps(engine, 15, 0.1);
    EXPECT_EQ(object->localScale(), (Vec3{1, 1, 0}));
    EXPECT_EQ(engine.tweens().count(), 0u);
}

TEST_F(TweenTest, SeveralTweensOnOneTargetAllRun) {
    engine.tweens().moveWorld(*object, {4, 0, 0}, 1);
    engine.tweens().scale(*object, {2, 2, 2}, 1);
    steps(engine, 12, 0.1);
    EXPECT_EQ(object->worldPosition(), (Vec3{4, 0, 0}));
    EXPECT_EQ(object->localScale(), (Vec3{2, 2, 2}));
}

TEST_F(TweenTest, TweenOnADestroyedObjectStops) {
    engine.tweens().moveLocal(*object, {9, 9, 0}, 1);
    engine.destroy(object);
    // Only 0.3 s of the 1 s passes, so the count cannot be zero because the tween ran out.
    steps(engine, 3, 0.1);
    EXPECT_EQ(engine.tweens().count(), 0u);
}
