// Operations bound in scene data: which component receives them, what argument they get, and
// what happens when one throws.
#include "platform/scene/op_binding.h"

#include <algorithm>

#include "engine_fixture.h"
#include "platform/data/scene_loader.h"

using namespace platform;
using testing_support::journal;
using testing_support::Probe;

namespace {

// One operation of each shape an operation may have; each records what it was given.
class Receiver : public Component {
  public:
    // Each entry opens with a word of its own for the method's shape, so the list shows both which
    // overload of argument was bound and the value after conversion.
    void Int(int v) { got.push_back("int " + std::to_string(v)); }
    void Float(float v) { got.push_back("float " + describeArg(v)); }
    void Bool(bool v) { got.push_back(v ? "bool true" : "bool false"); }
    void Text(std::string v) { got.push_back("text " + v); }
    void TextRef(const std::string& v) { got.push_back("ref " + v); }
    // The two entries lie on either side of a frame wait, so the second can appear only if
    // something keeps resuming the sequence after the click.
    Sequence Timed() {
        got.push_back("timed");
        co_await nextFrame();
        got.push_back("timed, a frame later");
    }
    std::vector<std::string> got;
};

// Matches whole journal entries, so "first" counts "first.ping" alone. Nothing here resets the
// journal within a test, which makes the expected counts running totals.
size_t pings(const std::string& label) {
    return static_cast<size_t>(std::count(journal().begin(), journal().end(), label + ".ping"));
}

}  // namespace

class OpBindingTest : public testing_support::EngineTest {
  protected:
    // The scenes name operations as "Receiver.Int" and so on, so the type and its operations are
    // registered before any test builds one.
    void SetUp() override {
        EngineTest::SetUp();
        ComponentRegistry::instance()
            .add<Receiver>("Receiver")
            .op("Int", &Receiver::Int)
            .op("Float", &Receiver::Float)
            .op("Bool", &Receiver::Bool)
            .op("Text", &Receiver::Text)
            .op("TextRef", &Receiver::TextRef)
            .op("Timed", &Receiver::Timed);
    }
    Engine engine{fixtureConfig()};
    // Loads the scene text, hands each root to the engine and steps once by 0.01, so a test starts
    // with a scene that has already run a frame. It returns void because ASSERT_TRUE needs that.
    void build(const std::string& text) {
        std::string error;
        auto roots = engine.sceneLoader().buildFromText(text, "scenes/test.json", &error);
        ASSERT_TRUE(roots) << error;
        for (auto& r : *roots) engine.adoptRoot(std::move(r));
        engine.step(0.01);
    }
    // The path must name an object that has a Button, as neither lookup is checked.
    void click(const std::string& path) { engine.findPath(path)->getComponent<Button>()->click(); }
};

// The inactive Probe stands first in the scene, so a search by scene order alone would pick it and
// fail the counts below.
TEST_F(OpBindingTest, TheReceiverIsTheFirstComponentOfItsTypeOnTheTargetOrInTheScene) {
    build(R"({"objects": [
        {"name": "Asleep", "active": false, "components": [{"type": "Probe", "label": "asleep"}]},
        {"name": "Pair", "components": [
            {"type": "Probe", "label": "first"}, {"type": "Probe", "label": "second"},
            {"type": "Animator", "events": [{"time": 0.05, "op": "Probe.Ping"}]}]},
        {"name": "Any", "components": [{"type": "Button", "onClick": [{"op": "Probe.Ping"}]}]},
        {"name": "Aimed", "components": [
            {"type": "Button", "onClick": [{"op": "Probe.Ping", "target": "Pair"}]}]},
        {"name": "Astray", "components": [
            {"type": "Button", "onClick": [{"op": "Probe.Ping", "target": "Gone"}]}]}]})");
    // With the 0.01 from build() the clock reaches 0.11, past the event at 0.05.
    engine.step(0.1);
    EXPECT_EQ(pings("first"), 1u) << "the animation event";

    click("Any");
    click("Aimed");
    // One ping from the animation event, one from the untargeted button and one from the button
    // aimed at Pair.
    EXPECT_EQ(pings("first"), 3u);
    EXPECT_EQ(pings("second"), 0u);
    EXPECT_EQ(pings("asleep"), 0u) << "an active receiver comes before an inactive one";

    click("Astray");
    EXPECT_TRUE(log::contains("No Probe in the scene for the button's operation Probe.Ping"));

    // Pair holds both active Probes, so switching it off leaves only inactive ones to choose from.
    engine.findPath("Pair")->setActive(false);
    click("Any");
    EXPECT_EQ(pings("asleep"), 1u) << "with no active one, the first inactive one";

    engine.findPath("Pair")->setActive(true);
    // Index 1 is the second Probe in the scene text; the cast relies on that order.
    Probe* second = static_cast<Probe*>(engine.findPath("Pair")->components()[1].get());
    second->invoke("Ping", 0);
    engine.step(0.1);
    EXPECT_EQ(pings("second"), 1u) << "a delayed call runs on its own component";
}

TEST_F(OpBindingTest, EachOperationGetsTheBoundArgumentInItsOwnType) {
    // The conversions covered: 2.9 is cut to 2, the string "12" is parsed, a missing argument
    // becomes 0, the number 0 becomes false, and 7 reaches a string parameter as "7".
    build(R"({"objects": [{"name": "R", "components": [{"type": "Receiver"},
        {"type": "Button", "onClick": [
            {"op": "Receiver.Int", "arg": 3}, {"op": "Receiver.Int", "arg": 2.9},
            {"op": "Receiver.Int", "arg": "12"}, {"op": "Receiver.Int"},
            {"op": "Receiver.Float", "arg": 1.5}, {"op": "Receiver.Float", "arg": 2},
            {"op": "Receiver.Bool", "arg": true}, {"op": "Receiver.Bool", "arg": 0},
            {"op": "Receiver.Text", "arg": "Bridal"}, {"op": "Receiver.TextRef", "arg": 7},
            {"op": "Receiver.Timed"}]}]}]})");
    click("R");
    // A reference, not a copy, so the entry added by the later step is seen through it.
    const auto& got = engine.findPath("R")->getComponent<Receiver>()->got;
    // The list follows the order of the bindings. No step has run since the click, so the sequence
    // has got only as far as "timed".
    EXPECT_EQ(got, (std::vector<std::string>{"int 3", "int 2", "int 12", "int 0", "float 1.5",
                                             "float 2", "bool true", "bool false", "text Bridal",
                                             "ref 7", "timed"}));
    engine.step(0.1);
    EXPECT_EQ(got.back(), "timed, a frame later") << "a bound sequence is started, not just made";
}

TEST_F(OpBindingTest, AThrowingOperationUpdateOrDelayedCallIsLoggedAndTheRestGoesOn) {
    build(R"({"objects": [
        {"name": "A", "components": [{"type": "Probe", "label": "a"},
            {"type": "Button", "onClick": [{"op": "Probe.Boom"}, {"op": "Probe.Ping"}]}]},
        {"name": "B", "components": [{"type": "Probe", "label": "b"}]}]})");
    click("A");
    EXPECT_TRUE(
        log::contains("Operation Probe.Boom, called by the button, stopped on an exception: boom"));
    EXPECT_EQ(pings("a"), 1u) << "the next binding still runs";

    Probe* a = engine.findPath("A")->getComponent<Probe>();
    // Both calls are due at once, with the throwing one queued first, so Ping runs only if the
    // exception stays within its own call.
    a->invoke("Boom", 0);
    a->invoke("Ping", 0);
    engine.step(0.1);
    EXPECT_TRUE(log::contains(
        "Operation Probe.Boom, called by a delayed call, stopped on an exception: boom"));
    EXPECT_EQ(pings("a"), 2u);

    Probe* b = engine.findPath("B")->getComponent<Probe>();
    a->throwOnUpdate = true;
    // Taken after the flag is set but before any step, so the two steps below must add exactly
    // two.
    const int before = b->updates;
    engine.step(0.1);
    engine.step(0.1);
    EXPECT_TRUE(log::contains("The update of Probe on 'A' stopped on an exception: boom"));
    EXPECT_EQ(b->updates, before + 2) << "the other components still update";
}
