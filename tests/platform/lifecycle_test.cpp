/*
 * Pins down the order in which scene objects live and die, and the moment at which scene switches
 * happen. Each lifecycle test makes its own Engine, and its Probes write every awake, enable,
 * start, disable and destroy into one shared journal that is compared as a list. Loading or
 * creating wakes objects at once, while starts, updates, destruction and queued scene switches
 * wait for a step. The last test covers the random number generator.
 */
#include "engine_fixture.h"
#include "platform/scene/scene_object.h"

using namespace platform;
using testing_support::journal;
using testing_support::Probe;

class LifecycleTest : public testing_support::EngineTest {};

TEST_F(LifecycleTest, SceneLoadAwakesEveryActiveObjectBeforeAnyStart) {
    Engine engine(fixtureConfig());
    ASSERT_TRUE(engine.loadSceneNow(0));
    // Each object gets its awake and enable together before the next object's turn. No start
    // appears yet, because starts wait for the first step.
    EXPECT_EQ(journal(), (std::vector<std::string>{"keeper.awake", "keeper.enable", "brain.awake",
                                                   "brain.enable"}));
    engine.step(1.0 / 60);
    EXPECT_EQ(journal().back(), "brain.start");
    auto* brain = engine.find("Brain")->getComponent<Probe>();
    // The frame that starts the component also updates it, so the count is already 1.
    EXPECT_EQ(brain->updates, 1);
    ASSERT_TRUE(brain->target.present());
    EXPECT_EQ(brain->target->name(), "Title");
}

TEST_F(LifecycleTest, ComponentOnInactiveObjectAwakesWhenFirstActivated) {
    Engine engine(fixtureConfig());
    SceneObject* parent = engine.createObject("Parent");
    // Switched off before the child exists, so the Probe is added under an inactive parent and its
    // awake is held back.
    parent->setActive(false);
    SceneObject* child = engine.createObject("Child", parent);
    auto* probe = child->addComponent<Probe>();
    EXPECT_TRUE(journal().empty());
    parent->setActive(true);
    EXPECT_EQ(journal(), (std::vector<std::string>{"probe.awake", "probe.enable"}));
    engine.step(0.1);
    // Off and on again gives only a disable and an enable: awake and start happen once in a
    // component's life. The update count stays at 1 because no further step has run.
    parent->setActive(false);
    parent->setActive(true);
    EXPECT_EQ(journal(), (std::vector<std::string>{"probe.awake", "probe.enable", "probe.start",
                                                   "probe.disable", "probe.enable"}));
    EXPECT_EQ(probe->updates, 1);
}

TEST_F(LifecycleTest, FindSeesOnlyActiveObjectsAndPathsSeeAll) {
    Engine engine(fixtureConfig());
    ASSERT_TRUE(engine.loadSceneNow(0));
    EXPECT_EQ(engine.find("Deep"), nullptr);
    ASSERT_NE(engine.findPath("Hidden/Deep"), nullptr);
    // Deep is inactive because of its parent. Activating Hidden alone is enough for find to see
    // it.
    EXPECT_FALSE(engine.findPath("Hidden/Deep")->hierarchyActive());
    engine.findPath("Hidden")->setActive(true);
    EXPECT_EQ(engine.find("Deep"), engine.findPath("Hidden/Deep"));
}

TEST_F(LifecycleTest, DestroyTakesEffectAtEndOfFrameAndHandlesSeeIt) {
    Engine engine(fixtureConfig());
    SceneObject* o = engine.createObject("Doomed");
    auto* probe = o->addComponent<Probe>();
    Handle<SceneObject> handle(o);
    Handle<Probe> probeHandle(probe);
    engine.step(0.1);
    // Destruction is only requested here, so both the handle and find still give the object until
    // the next step. After that step the raw pointers dangle, which is why the checks go through
    // the handles.
    engine.destroy(o);
    EXPECT_TRUE(handle.present());
    EXPECT_EQ(engine.find("Doomed"), o);
    engine.step(0.1);
    EXPECT_FALSE(handle.present());
    EXPECT_FALSE(probeHandle.present());
    EXPECT_EQ(handle.get(), nullptr);
    EXPECT_EQ(journal().back(), "probe.destroy");
}

TEST_F(LifecycleTest, WorldPositionAndScaleDeriveThroughParents) {
    Engine engine(fixtureConfig());
    SceneObject* parent = engine.createObject("P");
    parent->setLocalPosition({1, 2, 0});
    parent->setLocalScale({2, 2, 1});
    SceneObject* child = engine.createObject("C", parent);
    child->setLocalPosition({1, 1, 0});
    // The parent's scale applies to the child's offset: 1 + 2 * 1 = 3 and 2 + 2 * 1 = 4. Setting
    // the world position runs it backwards: (5 - 1) / 2 = 2 and (6 - 2) / 2 = 2.
    EXPECT_EQ(child->worldPosition(), (Vec3{3, 4, 0}));
    EXPECT_EQ(child->worldScale(), (Vec3{2, 2, 1}));
    child->setWorldPosition({5, 6, 0});
    EXPECT_EQ(child->localPosition(), (Vec3{2, 2, 0}));
}

TEST_F(LifecycleTest, ImmediateLoadSwitchesThisFrameAsyncOnALaterOne) {
    Engine engine(fixtureConfig());
    ASSERT_TRUE(engine.loadSceneNow(0));
    engine.step(0.1);
    engine.loadScene(1);
    EXPECT_EQ(engine.activeSceneIndex(), 0);
    engine.step(0.1);
    EXPECT_EQ(engine.activeSceneIndex(), 1);
    // Asked for during a frame, an asynchronous load lets the old scene run one more frame.
    auto* second = engine.find("Second")->getComponent<Probe>();
    second->invoke("LoadFirstAsync", 0);
    engine.step(0.1);
    // Copied now, because the Probe is destroyed with its scene in the next step and must not be
    // read afterwards.
    const int updatesBefore = second->updates;
    EXPECT_EQ(engine.activeSceneIndex(), 1);
    Handle<Probe> alive(second);
    engine.step(0.1);
    EXPECT_FALSE(alive.present());
    EXPECT_EQ(engine.activeSceneIndex(), 0);
    EXPECT_GT(updatesBefore, 0);
}

TEST_F(LifecycleTest, KeptObjectsSurviveLoadsAndEachLoadAddsACopy) {
    Engine engine(fixtureConfig());
    ASSERT_TRUE(engine.loadSceneNow(0));
    ASSERT_TRUE(engine.loadSceneNow(1));
    EXPECT_NE(engine.find("Keeper"), nullptr);
    EXPECT_EQ(engine.find("Brain"), nullptr);
    ASSERT_TRUE(engine.loadSceneNow(0));
    // The Keeper from the first load survived both switches, and loading scene 0 again brought a
    // second one.
    EXPECT_EQ(engine.keptRoots().size(), 2u);
}

TEST_F(LifecycleTest, BrokenSceneLeavesTheCurrentOneRunningWithOneErrorLine) {
    Engine engine(fixtureConfig());
    ASSERT_TRUE(engine.loadSceneNow(1));
    log::clear();
    engine.loadScene(2);
    // The failed load shows up in this step, when the requested switch is carried out.
    engine.step(0.1);
    EXPECT_EQ(engine.activeSceneIndex(), 1);
    EXPECT_NE(engine.find("Second"), nullptr);
    EXPECT_TRUE(log::contains(
        "scenes/broken.json: /objects/0/components/0/sprite: missing asset 'sprites/none.svg'"));
}

TEST(RandomTest, IntegersExcludeTheUpperBoundAndFloatsStayInside) {
    // With 2000 draws from three values, never seeing 0 would mean the lower bound is left out.
    // The float range may return either bound. An empty integer range gives back its bound instead
    // of failing, and two generators with the same seed agree on their first draw.
    Random random(3);
    bool sawLow = false;
    for (int i = 0; i < 2000; ++i) {
        const int v = random.range(0, 3);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3);
        sawLow |= v == 0;
        const float f = random.range(0.01f, 0.4f);
        ASSERT_GE(f, 0.01f);
        ASSERT_LE(f, 0.4f);
    }
    EXPECT_TRUE(sawLow);
    EXPECT_EQ(random.range(5, 5), 5);
    Random a(9), b(9);
    EXPECT_EQ(a.range(0, 1000), b.range(0, 1000));
}
