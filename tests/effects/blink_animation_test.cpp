// The sprite flip-book: forward passes, loops, the backward pass and its odd cases.
#include "effects/blink_animation.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "effects_fixture.h"
#include "platform/scene/op_binding.h"

namespace {

// None of these frames is the bride that the images start on, so the first frame already counts as
// a change.
const std::string kFrames =
    R"(["sprites/characters/opponent_1.svg", "sprites/characters/opponent_2.svg",
        "sprites/characters/opponent_3.svg"])";

// A flip-book on "Book" whose image starts on the bride, beside a plain image "Target".
std::string book(const std::string& frames, bool loop) {
    // `frames` is pasted in as raw JSON, so it must be a complete array; "[]" gives a flip-book
    // without frames. "Blank" has no image, for the case where a name is found but cannot show a
    // sprite.
    return R"({"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Book", "components": [
            {"type": "Image", "sprite": "sprites/characters/bride_full.svg"},
            {"type": "BlinkAnimation", "animArray": )" +
           frames + R"(, "loop": )" + (loop ? "true" : "false") + R"(}]},
        {"name": "Target", "components": [
            {"type": "Image", "sprite": "sprites/characters/bride_full.svg"}]},
        {"name": "Blank"}]})";
}

struct Change {
    // Compared exactly, with no tolerance, so the fixture's frame steps must add up to values such
    // as 0.5 and 1.25 without rounding error.
    double at;  // seconds after the flip-book's start
    std::string sprite;
    friend bool operator==(const Change&, const Change&) = default;
};

void PrintTo(const Change& c, std::ostream* os) {
    *os << c.sprite << "@" << c.at;
}

}  // namespace

class BlinkAnimationTest : public effects_testing::EffectsTest {
  protected:
    // Builds the flip-book and runs its start frame; times are measured from that frame.
    void open(const std::string& frames, bool loop) {
        // The clock is read after the first step, so loading and the start frame do not count
        // towards the recorded times.
        adopt(book(frames, loop));
        step();
        startedAt_ = engine().time();
    }
    BlinkAnimation* flipBook() {
        return engine().findPath("Canvas/Book")->getComponent<BlinkAnimation>();
    }
    // Runs until `until` seconds after the start, recording every sprite change on `path` and
    // calling `at` hooks when their time comes.
    std::vector<Change> record(const std::string& path, double until,
                               std::vector<std::pair<double, std::function<void()>>> at = {}) {
        std::vector<Change> changes;
        // The sprite shown at the time of the call is the baseline and is not recorded itself.
        const platform::Sprite* last = image(path)->sprite();
        // Time counts from the start frame, not from this call. The check comes before the step,
        // so the last frame may lie at or just past `until`.
        while (engine().time() - startedAt_ < until) {
            step();
            const double now = engine().time() - startedAt_;
            // Hooks run after the frame's step but before the sprite is read. A hook at 0.5
            // therefore acts once the first frame is already up and the next wait has begun.
            for (auto& [when, hook] : at) {
                // Emptying the hook before calling it makes it run only once. Comparing with >=
                // also catches times that fall between two frames, such as 1.3.
                if (hook && now >= when) std::exchange(hook, nullptr)();
            }
            // While no image is found the last sprite is kept, so hiding an object does not
            // register as a change.
            const platform::Sprite* shown = image(path) ? image(path)->sprite() : last;
            if (shown != last) changes.push_back({now, shown ? shown->name : "<none>"});
            last = shown;
        }
        return changes;
    }
    double startedAt_ = 0;
};

TEST_F(BlinkAnimationTest, ForwardPassShowsEachFrameAfterItsIntervalOnceOrInALoop) {
    open(kFrames, false);
    // The last change comes at 1.5, so recording up to 4 leaves 2.5 seconds in which an unwanted
    // second pass would show.
    EXPECT_EQ(record("Canvas/Book", 4),
              (std::vector<Change>{{0.5, "opponent_1"}, {1.0, "opponent_2"}, {1.5, "opponent_3"}}))
        << "a single pass stops on its last frame";
}

TEST_F(BlinkAnimationTest, LoopingPassComesBackToTheFirstFrameAfterOneMoreInterval) {
    open(kFrames, true);
    // The wrap from frame 3 at 1.5 to frame 1 at 2.0 takes a single interval, with no extra pause
    // between passes. Recording stops at 3.6 so that the change at 3.5 is still included.
    EXPECT_EQ(record("Canvas/Book", 3.6), (std::vector<Change>{{0.5, "opponent_1"},
                                                               {1.0, "opponent_2"},
                                                               {1.5, "opponent_3"},
                                                               {2.0, "opponent_1"},
                                                               {2.5, "opponent_2"},
                                                               {3.0, "opponent_3"},
                                                               {3.5, "opponent_1"}}));
}

TEST_F(BlinkAnimationTest, IntervalIsReadAtEveryWaitAndLoopAtEveryPassEnd) {
    open(kFrames, true);
    // The new interval applies from the wait after the one in progress; the loop switch, turned
    // off during the second pass, lets that pass end and starts no third.
    const auto changes = record(
        "Canvas/Book", 4,
        {{0.5, [&] { flipBook()->time = 0.25f; }}, {1.3, [&] { flipBook()->loop = false; }}});
    // The wait running at 0.5 keeps its old length and ends at 1.0; the waits after it take 0.25
    // each. The first pass ends at 1.25, so the switch at 1.3 falls into the second one, which
    // still plays out to 2.0.
    EXPECT_EQ(changes, (std::vector<Change>{{0.5, "opponent_1"},
                                            {1.0, "opponent_2"},
                                            {1.25, "opponent_3"},
                                            {1.5, "opponent_1"},
                                            {1.75, "opponent_2"},
                                            {2.0, "opponent_3"}}));
}

TEST_F(BlinkAnimationTest, AnotherForwardPassRunsBesideTheFirstWhenAnAnimationEventAsksForIt) {
    open(kFrames, false);
    // The operation is looked up by its text name, as a scene would refer to it, and the result is
    // asserted because the lambda dereferences it.
    const auto binding = platform::OpBinding::resolve("BlinkAnimation.statCardAnimation");
    ASSERT_TRUE(binding);
    const auto replay = [&] { binding->invoke(*flipBook(), "the card's animation"); };
    // The replay at 2.0 begins with a wait like the first pass did, so its first frame appears at
    // 2.5. The frames have to start over from the first one although the earlier pass ended on the
    // last.
    EXPECT_EQ(record("Canvas/Book", 4, {{2.0, replay}}),
              (std::vector<Change>{{0.5, "opponent_1"},
                                   {1.0, "opponent_2"},
                                   {1.5, "opponent_3"},
                                   {2.5, "opponent_1"},
                                   {3.0, "opponent_2"},
                                   {3.5, "opponent_3"}}));
}

TEST_F(BlinkAnimationTest, DestroyingTheComponentMidPassFreezesTheImageAndEndsEveryPass) {
    // Looping matters here: without the destruction at 1.2 the forward pass would go on changing
    // the image until the recording ends.
    open(kFrames, true);
    flipBook()->repeatAnimation("Target");
    const auto changes = record("Canvas/Book", 4, {{1.2, [&] { engine().destroy(flipBook()); }}});
    EXPECT_EQ(changes, (std::vector<Change>{{0.5, "opponent_1"}, {1.0, "opponent_2"}}));
    EXPECT_EQ(image("Canvas/Book")->sprite()->name, "opponent_2");
    // No sequence may outlive the component, including the backward pass that was working on
    // another object.
    EXPECT_EQ(engine().sequences().runningCount(), 0u) << "the backward pass ended with it";
}

TEST_F(BlinkAnimationTest, BackwardPassShowsTheFramesInReverseOnTheNamedObjectAndEnds) {
    open(kFrames, false);
    flipBook()->repeatAnimation("Target");
    // The backward pass also waits one interval before its first frame, and shows the last frame
    // of the list first.
    EXPECT_EQ(record("Canvas/Target", 4),
              (std::vector<Change>{{0.5, "opponent_3"}, {1.0, "opponent_2"}, {1.5, "opponent_1"}}));
    // Counts the forward pass on "Book" as well; it does not loop, so both are over by now.
    EXPECT_EQ(engine().sequences().runningCount(), 0u);
}

TEST_F(BlinkAnimationTest, BackwardPassSkipsFramesWhileNoActiveObjectWithAnImageHasTheName) {
    open(kFrames, false);
    // Fetched while the object is still active, so that the second hook can switch it back on
    // without looking it up.
    platform::SceneObject* target = engine().findPath("Canvas/Target");
    flipBook()->repeatAnimation("Target");
    // Hidden over the first frame, back for the other two: the lookup is made every frame.
    const auto changes = record(
        "Canvas/Target", 4,
        {{0.25, [&] { target->setActive(false); }}, {0.75, [&] { target->setActive(true); }}});
    // A skipped frame is lost, not postponed: opponent_3 was due at 0.5 while the target was
    // hidden, and the other two keep their usual times.
    EXPECT_EQ(changes, (std::vector<Change>{{1.0, "opponent_2"}, {1.5, "opponent_1"}}));
    EXPECT_EQ(errorLines(), 1) << "one clear line for the pass, not one per frame";

    // "Nobody" does not exist, while "Blank" exists without an image; both must be handled alike.
    for (const char* name : {"Nobody", "Blank"}) {
        SCOPED_TRACE(name);
        platform::log::clear();
        flipBook()->repeatAnimation(name);
        // Two seconds of frames, longer than the 1.5 seconds that three frames take, so the pass
        // has ended before the count is read.
        step(static_cast<int>(2 / kFrame));
        EXPECT_EQ(engine().sequences().runningCount(), 0u);
        EXPECT_EQ(errorLines(), 1);
    }
}

TEST_F(BlinkAnimationTest, AnEmptyFrameListEndsAtOnceAndLeavesTheImageAsTheSceneSetIt) {
    for (bool loop : {false, true}) {
        SCOPED_TRACE(loop ? "looping" : "once");
        // book() gives its root the same name each time, so the one from the previous round has to
        // go before the next is opened.
        engine().destroy(engine().findPath("Canvas"));
        step();
        // Cleared before open(), because the start frame that runs in there may already write the
        // expected error line.
        platform::log::clear();
        open("[]", loop);
        step(static_cast<int>(2 / kFrame));
        EXPECT_EQ(image("Canvas/Book")->sprite()->name, "bride_full");
        EXPECT_EQ(engine().sequences().runningCount(), 0u) << "no pass spins on without frames";
        // A loop without frames is a scene fault worth one line; a single pass is not.
        EXPECT_EQ(errorLines(), loop ? 1 : 0);
        flipBook()->repeatAnimation("Target");
        // One step is enough, since a backward pass without frames must not even wait for an
        // interval.
        step();
        EXPECT_EQ(engine().sequences().runningCount(), 0u);
        EXPECT_EQ(image("Canvas/Target")->sprite()->name, "bride_full");
    }
}
