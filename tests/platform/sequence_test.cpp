/*
 * Checks coroutines that a component starts on its scene object: when their waits end, what cuts
 * them short, and how a call delayed by name runs. Two small coroutines note the engine's clock or
 * frame count in a vector, and the tests step the engine by hand and compare what was noted. Time
 * moves only with those steps, so a wait can end only on a step.
 */
#include "platform/scene/sequence.h"
#include "engine_fixture.h"

using namespace platform;
using testing_support::journal;
using testing_support::Probe;

namespace {
// The pointers are copied into the coroutine's frame, what they point at is not: the vector and
// the engine must outlive the last resumption.
Sequence record(std::vector<double>* at, Engine* engine, double seconds, int times) {
    for (int i = 0; i < times; ++i) {
        co_await wait(seconds);
        at->push_back(engine->time());
    }
}
Sequence frames(std::vector<uint64_t>* at, Engine* engine) {
    at->push_back(engine->frameCount());
    co_await nextFrame();
    at->push_back(engine->frameCount());
    co_await nextFrame();
    at->push_back(engine->frameCount());
}
}  // namespace

class SequenceTest : public testing_support::EngineTest {
  protected:
    // The order matters: the object is made by the engine and the probe by the object.
    Engine engine{fixtureConfig()};
    SceneObject* object = engine.createObject("Owner");
    Probe* owner = object->addComponent<Probe>();
};

TEST_F(SequenceTest, WaitResumesAtTheFirstFrameWithEnoughElapsedTime) {
    std::vector<double> at;
    owner->startSequence(record(&at, &engine, 0.25, 2));
    steps(engine, 40, 0.1);
    ASSERT_EQ(at.size(), 2u);
    EXPECT_NEAR(at[0], 0.3, 1e-9);
    // The second wait counts from the frame that ended the first: 0.3 + 0.25 = 0.55, so 0.6.
    // Counted from 0.25 it would end at 0.5.
    EXPECT_NEAR(at[1], 0.6, 1e-9);
}

TEST_F(SequenceTest, ExactMultiplesOfTheStepAreNotMissedByRounding) {
    std::vector<double> at;
    owner->startSequence(record(&at, &engine, 3.1, 1));
    // 186 steps of 1/60 add up to 3.1 only within rounding; a strict comparison could resume one
    // frame late and leave the vector empty.
    steps(engine, 186);  // 3.1 s at 60 frames a second
    ASSERT_EQ(at.size(), 1u);
    EXPECT_NEAR(at[0], 3.1, 1e-6);
}

TEST_F(SequenceTest, NextFrameResumesOnEachFollowingFrame) {
    std::vector<uint64_t> at;
    engine.step(0.1);
    owner->startSequence(frames(&at, &engine));
    steps(engine, 3);
    // The leading 1 is noted inside startSequence itself: the body runs at once up to its first
    // co_await.
    EXPECT_EQ(at, (std::vector<uint64_t>{1, 2, 3}));
}

TEST_F(SequenceTest, StopByHandleOwnerDestructionAndDeactivationEndSequences) {
    std::vector<double> at;
    // A hundred waits are far more than the steps below, so no sequence here finishes by itself.
    SequenceId h = owner->startSequence(record(&at, &engine, 0.1, 100));
    steps(engine, 2, 0.1);
    owner->stopSequence(h);
    steps(engine, 5, 0.1);
    EXPECT_EQ(at.size(), 2u);

    owner->startSequence(record(&at, &engine, 0.1, 100));
    object->setActive(false);
    // Switched back on before any step, so being active again by the next frame does not revive
    // it.
    object->setActive(true);
    steps(engine, 5, 0.1);
    EXPECT_EQ(at.size(), 2u) << "deactivation ends the sequence for good";

    owner->startSequence(record(&at, &engine, 0.1, 100));
    engine.destroy(object);
    steps(engine, 5, 0.1);
    EXPECT_EQ(at.size(), 3u) << "the object lives until the end of the frame it was destroyed in";
    EXPECT_EQ(engine.sequences().runningCount(), 0u);
}

TEST_F(SequenceTest, StartingOnAnInactiveObjectLogsAndRunsNothing) {
    std::vector<double> at;
    object->setActive(false);
    EXPECT_FALSE(owner->startSequence(record(&at, &engine, 0.1, 1)));
    EXPECT_TRUE(log::contains("A timed sequence of 'Owner' did not start: the object is inactive"));
}

TEST_F(SequenceTest, DelayedCallRunsTheNamedOperationOnceWhenDue) {
    owner->label = "owner";
    engine.step(0.1);
    owner->invoke("Ping", 0.5);
    // The clock stood at 0.1 when the call was made, so it is due at 0.6; these steps reach only
    // 0.5.
    steps(engine, 4, 0.1);
    EXPECT_TRUE(std::find(journal().begin(), journal().end(), "owner.ping") == journal().end());
    steps(engine, 3, 0.1);
    EXPECT_EQ(std::count(journal().begin(), journal().end(), "owner.ping"), 1);
    owner->invoke("NoSuchOperation", 0);
    steps(engine, 2, 0.1);
    EXPECT_TRUE(
        log::contains("A delayed call of Probe.NoSuchOperation did not run: the component has no "
                      "such operation"));
}
