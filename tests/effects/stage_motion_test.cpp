// The small motions of the stage and screens: a model kept framed by the stage's zoom, idle
// blinks, falling petals, a popup that grows open and a hint shown once per install.
#include <string>
#include <vector>

#include "effects/first_visit_hint.h"
#include "effects/petal_fall.h"
#include "effects/stage_fit.h"
#include "effects_fixture.h"
#include "platform/sprites/sprite_renderer.h"

namespace {

using effects_testing::EffectsTest;

// A stage with a model of two layers; the model's wide place is 2 units below its close one.
const std::string kStage = R"(
    {"name": "Bg", "children": [
        {"name": "Model", "components": [
            {"type": "StageFit", "stage": "Bg", "wideScale": 1, "closeScale": 3,
             "wideAt": [1, -2, 0], "closeAt": [1, 0, 0], "wideSize": 0.5, "closeSize": 1},
            {"type": "IdleBlink", "lids": "./Lids", "pauses": [1, 2], "closedFor": 0.25}],
         "children": [
            {"name": "Dress", "scale": [7, 7, 1],
             "components": [{"type": "SpriteRenderer", "sprite": "sprites/model/eyes.svg"}]},
            {"name": "Lids", "components": [{"type": "SpriteRenderer",
                "sprite": "sprites/model/eyes.svg", "enabled": false}]}]}]})";

}  // namespace

TEST_F(EffectsTest, StageFitPlacesTheLayersForTheStagesScale) {
    adopt(kStage);
    step();
    platform::SceneObject* stage = engine().findPath("Bg");
    platform::SceneObject* dress = engine().findPath("Bg/Model/Dress");
    auto* fit = engine().findPath("Bg/Model")->getComponent<StageFit>();
    struct Case {
        float stageScale, y, size;
    };
    // Below the wide view and beyond the close view the layers stay at the nearer place.
    const Case cases[] = {{1, -2, 0.5f}, {2, -1, 0.75f}, {3, 0, 1}, {0.5f, -2, 0.5f}, {4, 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stageScale);
        stage->setLocalScale({c.stageScale, c.stageScale, 0});
        step();
        for (platform::SceneObject* layer : {dress, engine().findPath("Bg/Model/Lids")}) {
            EXPECT_FLOAT_EQ(layer->localPosition().x, 1);
            EXPECT_FLOAT_EQ(layer->localPosition().y, c.y);
            EXPECT_FLOAT_EQ(layer->localScale().x, c.size);
            EXPECT_FLOAT_EQ(layer->localScale().y, c.size);
        }
        EXPECT_FLOAT_EQ(dress->localScale().z, 1) << "depth scale is the layer's own";
    }
    // While the stage keeps still nothing is written: a layer moved by hand stays.
    dress->setLocalPosition({5, 5, 0});
    step(3);
    EXPECT_FLOAT_EQ(dress->localPosition().x, 5);
    EXPECT_FLOAT_EQ(fit->blendFor(2), 0.5f);
}

TEST_F(EffectsTest, IdleBlinkClosesTheLidsBrieflyAndLeavesLidsShownByOthers) {
    adopt(kStage);
    step();
    auto& lids = *engine().findPath("Bg/Model/Lids")->getComponent<platform::SpriteRenderer>();
    const double t0 = engine().time();
    std::vector<std::pair<double, bool>> changes;
    bool was = lids.enabled();
    while (engine().time() - t0 < 4.4) {
        step();
        if (lids.enabled() != was) {
            was = lids.enabled();
            changes.emplace_back(engine().time() - t0, was);
        }
    }
    // Pauses of 1 s and 2 s in turn, closed for a quarter second each time.
    const std::vector<std::pair<double, bool>> expected = {
        {1, true}, {1.25, false}, {3.25, true}, {3.5, false}};
    ASSERT_EQ(changes.size(), expected.size());
    for (size_t i = 0; i < changes.size(); ++i) {
        EXPECT_NEAR(changes[i].first, expected[i].first, 2 * kFrame) << i;
        EXPECT_EQ(changes[i].second, expected[i].second) << i;
    }
    // Lids that the game shows (judging, makeup) stay shown through the next blink.
    lids.setEnabled(true);
    step(64 * 3);
    EXPECT_TRUE(lids.enabled());
    // Hiding the model mid-blink opens the eyes it closed.
    lids.setEnabled(false);
    while (!lids.enabled()) step();
    engine().findPath("Bg/Model")->setActive(false);
    EXPECT_FALSE(lids.enabled());
}

TEST_F(EffectsTest, IdleBlinkWithoutUsablePausesSaysSoAndNeverBlinks) {
    adopt(
        R"({"name": "M", "components": [{"type": "IdleBlink", "lids": "./Lids", "pauses": [1, 0]}],
              "children": [{"name": "Lids", "components": [
                  {"type": "SpriteRenderer", "enabled": false}]}]})");
    step(64 * 3);
    EXPECT_FALSE(engine().findPath("M/Lids")->getComponent<platform::SpriteRenderer>()->enabled());
    EXPECT_EQ(errorLines(), 1);
}

TEST_F(EffectsTest, PetalsFallThroughTheAreaAndStartAgainAtTheTop) {
    adopt(R"({"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Petals", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
         "components": [{"type": "PetalFall", "seconds": 2, "drift": 100}],
         "children": [{"name": "P{i}", "repeat": 4, "rect": {"size": [40, 40]},
                       "components": [{"type": "Image", "clickTarget": false}]}]}]})");
    step();
    auto* fall = engine().findPath("Canvas/Petals")->getComponent<PetalFall>();
    for (size_t i = 0; i < 4; ++i) {
        for (size_t round = 0; round < 3; ++round) {
            const PetalFall::Fall f = fall->fallOf(i, round);
            EXPECT_GT(f.from.y, 960) << "starts above the top";
            EXPECT_LT(f.to.y, -960) << "ends below the bottom";
            EXPECT_LE(std::abs(f.from.x), 540);
            EXPECT_LE(std::abs(f.to.x - f.from.x), 150);
            EXPECT_GE(f.seconds, 1.6f);
            EXPECT_LE(f.seconds, 2.4f);
        }
    }
    EXPECT_NE(fall->fallOf(0, 0).from.x, fall->fallOf(1, 0).from.x);
    EXPECT_NE(fall->fallOf(0, 0).from.x, fall->fallOf(0, 1).from.x);
    // Every petal keeps moving down, and goes back to the top after reaching the bottom.
    platform::SceneObject* petal = engine().findPath("Canvas/Petals/P2");
    float lowest = petal->localPosition().y, last = lowest;
    bool restarted = false;
    for (int i = 0; i < 64 * 5; ++i) {
        step();
        const float y = petal->localPosition().y;
        if (y > last + 500) restarted = true;
        lowest = std::min(lowest, y);
        last = y;
    }
    EXPECT_TRUE(restarted);
    EXPECT_LT(lowest, -960);
}

TEST_F(EffectsTest, PopInGrowsTheListedPanelsToTheirOwnScaleEachTimeItOpens) {
    adopt(R"({"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Popup", "active": false,
         "components": [{"type": "PopIn", "panels": ["./Panel"]}],
         "children": [{"name": "Dim"}, {"name": "Panel", "scale": [0.7, 0.7, 1]}]}]})");
    step();
    platform::SceneObject* popup = engine().findPath("Canvas/Popup");
    platform::SceneObject* panel = engine().findPath("Canvas/Popup/Panel");
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        popup->setActive(true);
        EXPECT_LT(panel->localScale().x, 0.7f);
        EXPECT_FLOAT_EQ(engine().findPath("Canvas/Popup/Dim")->localScale().x, 1);
        step(3);  // closed again mid-grow, then opened: it still grows to 0.7
        if (round == 0) {
            popup->setActive(false);
            popup->setActive(true);
        }
        step(64);
        EXPECT_FLOAT_EQ(panel->localScale().x, 0.7f);
        EXPECT_FLOAT_EQ(panel->localScale().z, 1);
        popup->setActive(false);
    }
}

TEST_F(EffectsTest, FirstVisitHintShowsOncePerInstall) {
    const std::string hint = R"({"name": "Hint", "components": [
        {"type": "FirstVisitHint", "key": "HintSeen", "seconds": 1}]})";
    adopt(hint);
    step();
    platform::SceneObject* shown = engine().findPath("Hint");
    ASSERT_TRUE(shown->ownActive());
    EXPECT_EQ(store().getInt("HintSeen"), 1);
    step(64 / 2);
    EXPECT_FLOAT_EQ(shown->localScale().y, 1) << "open";
    step(64 * 2);
    EXPECT_FALSE(shown->ownActive()) << "folded away after its time";
    // The next visit: the key is stored, the hint stays hidden.
    adopt(R"({"name": "Again", "components": [
        {"type": "FirstVisitHint", "key": "HintSeen", "seconds": 1}]})");
    step();
    EXPECT_FALSE(engine().findPath("Again")->ownActive());
}
