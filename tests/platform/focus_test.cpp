// Keyboard and controller focus over a small screen: a 2 x 2 grid, a wide button under it, a
// back button, a scrolling column of eight buttons of which three show, and a popup with a
// dimmer, a "yes" and a "no" (the cancel).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine_fixture.h"
#include "platform/data/scene_loader.h"
#include "platform/scene/engine.h"
#include "platform/ui/controller.h"
#include "platform/ui/input.h"
#include "platform/ui/keys.h"
#include "platform/ui/layout.h"
#include "platform/ui/widgets.h"

namespace platform {
namespace {

// Each button taps the probe with its own number, so the recorded taps tell which one was pressed;
// the column's items share 10. B stands 10 units higher than A, so sorting by height alone would
// put B first. The items are 170 apart and 150 tall: the third ends 85 + 2 * 170 + 75 = 500 below
// the content's top, exactly the column's height, and the fourth starts at 520, out of view.
constexpr const char* kScreen = R"({"name": "focus", "objects": [
  {"name": "Probe", "components": [{"type": "Probe"}]},
  {"name": "UI", "components": [{"type": "Canvas"}], "children": [
    {"name": "Back", "rect": {"anchor": [0, 1], "size": [120, 120]}, "position": [100, -100],
     "components": [{"type": "Image"}, {"type": "Button", "cancel": true,
                    "onClick": [{"op": "Probe.Tap", "arg": 99}]}]},
    {"name": "A", "rect": {"size": [200, 200]}, "position": [-150, 300],
     "components": [{"type": "Image"}, {"type": "Button", "onClick": [{"op": "Probe.Tap", "arg": 1}]}]},
    {"name": "B", "rect": {"size": [200, 200]}, "position": [150, 310],
     "components": [{"type": "Image"}, {"type": "Button", "onClick": [{"op": "Probe.Tap", "arg": 2}]}]},
    {"name": "C", "rect": {"size": [200, 200]}, "position": [-150, 0],
     "components": [{"type": "Image"}, {"type": "Button", "onClick": [{"op": "Probe.Tap", "arg": 3}]}]},
    {"name": "D", "rect": {"size": [200, 200]}, "position": [150, 0],
     "components": [{"type": "Image"}, {"type": "Button", "onClick": [{"op": "Probe.Tap", "arg": 4}]}]},
    {"name": "Wide", "rect": {"size": [500, 120]}, "position": [0, -300],
     "components": [{"type": "Image"}, {"type": "Button", "onClick": [{"op": "Probe.Tap", "arg": 5}]}]},
    {"name": "Off", "rect": {"size": [100, 100]}, "position": [-300, -300],
     "components": [{"type": "Image"}, {"type": "Button", "interactable": false}]},
    {"name": "Column", "rect": {"anchor": [1, 0.5], "size": [160, 500]}, "position": [-100, 0],
     "components": [{"type": "Image", "color": "#6B1E2E"},
                    {"type": "ScrollView", "content": "./Content", "horizontal": false}],
     "children": [
       {"name": "Content", "rect": {"anchor": [0.5, 1], "pivot": [0.5, 1], "size": [160, 1360]},
        "children": [
          {"name": "Item{i}", "repeat": 8, "position": [0, -85], "step": [0, -170, 0],
           "rect": {"anchor": [0.5, 1], "size": [150, 150]},
           "components": [{"type": "Image"}, {"type": "Button", "onClick": [{"op": "Probe.Tap", "arg": 10}]}]}]}]},
    {"name": "Popup", "active": false, "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
     "components": [{"type": "Image", "color": "#00000080"}],
     "children": [
       {"name": "Yes", "rect": {"size": [300, 120]}, "position": [0, 100],
        "components": [{"type": "Image"}, {"type": "Button", "onClick": [{"op": "Probe.Tap", "arg": 7}]}]},
       {"name": "No", "rect": {"size": [300, 120]}, "position": [0, -100],
        "components": [{"type": "Image"}, {"type": "Button", "cancel": true,
                       "onClick": [{"op": "Probe.Tap", "arg": 8}]}]}]}]}]})";

class FocusTest : public testing_support::EngineTest {
  protected:
    // The base runs first because the scene text names Probe, which has to be registered by then.
    // The engine takes over the roots, so the probe pointer is only borrowed from it.
    void SetUp() override {
        EngineTest::SetUp();
        auto roots = engine.sceneLoader().buildFromText(kScreen, "focus screen");
        ASSERT_TRUE(roots) << engine.sceneLoader().lastError();
        for (auto& root : *roots) engine.adoptRoot(std::move(root));
        engine.step(kFrame);
        probe = engine.findComponent<testing_support::Probe>();
    }
    // A key is only queued at first; the frame stepped here handles it, so a test can check the
    // result straight after the call.
    void key(const std::string& name) {
        engine.input().queueKey(name);
        engine.step(kFrame);
    }
    std::string focused() {
        Button* b = engine.input().focus().focused();
        return b ? b->sceneObject()->name() : "(none)";
    }
    // Names in the order the focus code gives, which is also the order Tab follows.
    std::vector<std::string> order() {
        std::vector<std::string> names;
        for (Button* b : engine.input().focus().reachable())
            names.push_back(b->sceneObject()->name());
        return names;
    }
    // Focus set this way also shows the ring, so the key sent next acts at once instead of only
    // revealing it. The assertion catches a name that is not reachable, but it leaves just this
    // helper: the calling test runs on.
    void focusOn(const std::string& name) {
        for (Button* b : engine.input().focus().reachable()) {
            if (b->sceneObject()->name() == name) engine.input().focus().focusOn(b);
        }
        ASSERT_EQ(focused(), name);
    }
    static constexpr double kFrame = 1.0 / 60;
    Engine engine{fixtureConfig()};
    testing_support::Probe* probe = nullptr;
};

TEST_F(FocusTest, ReachableButtonsReadInRowsThenColumns) {
    // The column's three shown items sit in the grid's rows; clipped ones still count (they
    // scroll into view), the button that is not interactable does not.
    EXPECT_EQ(order(),
              (std::vector<std::string>{"Back", "A", "B", "Item0", "C", "D", "Item1", "Item2",
                                        "Wide", "Item3", "Item4", "Item5", "Item6", "Item7"}));
    key("Down");
    EXPECT_EQ(focused(), "Back") << "the first key only shows the ring";
    EXPECT_TRUE(engine.input().focus().ringShown());
    // With the ring showing, Tab moves one place along the reading order, from Back to A.
    key("Tab");
    EXPECT_EQ(focused(), "A");
    key("Shift+Tab");
    EXPECT_EQ(focused(), "Back");
    key("Shift+Tab");
    EXPECT_EQ(focused(), "Item7") << "round from the first to the last";
}

TEST_F(FocusTest, ArrowsGoToTheNearestButtonThatWay) {
    struct Case {
        const char* from;
        const char* key;
        const char* to;
    };
    // Wide lies at x = 0, equally far from C at -150 and D at 150, and the tie goes to C. Going
    // down from C, the buttons Off and Wide are both 300 lower and 150 to the side, but Off is not
    // interactable and is passed over. Nothing lies to the left of Back, so its focus stays put.
    const Case cases[] = {{"A", "Right", "B"}, {"A", "Down", "C"},    {"C", "Right", "D"},
                          {"D", "Up", "B"},    {"C", "Down", "Wide"}, {"Wide", "Up", "C"},
                          {"B", "Left", "A"},  {"A", "Up", "Back"},   {"Back", "Left", "Back"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " " + c.key);
        // Every case sets its own start, since the focus would otherwise carry over from the case
        // before.
        focusOn(c.from);
        key(c.key);
        EXPECT_EQ(focused(), c.to);
    }
}

TEST_F(FocusTest, ReturnAndSpacePressTheFocusedButtonAsAClickDoes) {
    focusOn("B");
    key("Return");
    key("Space");
    key("Keypad Enter");
    EXPECT_EQ(probe->taps, (std::vector<int>{2, 2, 2}));
    // Pressing by key also makes the button's object the current selection.
    EXPECT_EQ(engine.input().currentSelection(), engine.findPath("UI/B"));
    // A pointer press hides the ring; the next key shows it again, where it was.
    engine.input().queue({PointerEvent::Kind::Down, {0, 0}});
    engine.step(kFrame);
    EXPECT_FALSE(engine.input().focus().ringShown());
    key("Return");
    // The count stays at the three earlier taps, though B still holds the focus.
    EXPECT_EQ(probe->taps.size(), 3u) << "the key that shows the ring presses nothing";
}

TEST_F(FocusTest, FocusingAClippedButtonScrollsItIntoView) {
    // Item6 covers 1030 to 1180 below the content's top and the view is 500 tall, so the content
    // has to move at least 680. No frame is stepped before the rectangles are read, so the scroll
    // must already show in them.
    focusOn("Item6");
    const Rect view = canvasRectOf(*engine.findPath("UI/Column"));
    const Rect item = canvasRectOf(*engine.findPath("UI/Column/Content/Item6"));
    // Half a unit of slack absorbs float rounding in the scrolled position.
    EXPECT_GE(item.y, view.y - 0.5f);
    EXPECT_LE(item.y + item.h, view.y + view.h + 0.5f);
}

TEST_F(FocusTest, APopupTakesTheFocusAndEscapePressesItsCancel) {
    // No button has been given the focus yet: Escape finds the cancel button by itself.
    key("Escape");
    EXPECT_EQ(probe->taps, std::vector<int>{99}) << "no popup: the screen's way back";
    focusOn("D");
    engine.findPath("UI/Popup")->setActive(true);
    // The popup's effect on the focus is checked after a frame has run with it active.
    engine.step(kFrame);
    EXPECT_EQ(order(), (std::vector<std::string>{"Yes", "No"}));
    EXPECT_EQ(focused(), "Yes");
    // Yes holds the focus, yet No is pressed because it carries the cancel flag. Its action only
    // records a tap, so the popup stays open until the test closes it.
    key("Escape");
    EXPECT_EQ(probe->taps, (std::vector<int>{99, 8}));
    engine.findPath("UI/Popup")->setActive(false);
    engine.step(kFrame);
    EXPECT_EQ(focused(), "D") << "back where it was before the popup";
}

TEST_F(FocusTest, KeyChordsNameTheirModifiersInOrder) {
    struct Case {
        const char* key;
        KeyModifiers mods;
        const char* chord;
    };
    // The first flag is Ctrl and the second Shift, and Ctrl is written first when both are held. A
    // modifier key on its own gives an empty chord, even with its own flag set.
    const Case cases[] = {
        {"Z", {true, false, false}, "Ctrl+Z"},      {"Z", {true, true, false}, "Ctrl+Shift+Z"},
        {"Tab", {false, true, false}, "Shift+Tab"}, {"F11", {}, "F11"},
        {"Left Shift", {false, true, false}, ""},   {"Right Ctrl", {true, false, false}, ""}};
    for (const Case& c : cases) EXPECT_EQ(keyChord(c.key, c.mods), c.chord) << c.key;
}

// SDL's virtual controller, plugged in after start: its d-pad moves the focus, A presses,
// B goes back, and unplugging it is noticed.
TEST_F(FocusTest, AVirtualControllerPlugsInMovesPressesAndGoesBack) {
    std::string why;
    auto controllers = Controllers::start(&why);
    ASSERT_NE(controllers, nullptr) << why;
    // Polling comes before the step, so what the pad did reaches the input in time for that same
    // frame.
    auto frame = [&] {
        controllers->poll(engine.input());
        engine.step(kFrame);
    };
    // Press and release each get a frame of their own; if both came between two polls, the pad
    // would look untouched. A failed assertion ends only this lambda, not the test.
    auto tap = [&](const char* control) {
        ASSERT_TRUE(setVirtualPad(control, true, &why)) << why;
        frame();
        ASSERT_TRUE(setVirtualPad(control, false, &why)) << why;
        frame();
    };
    // Setting a control to released is enough to plug the pad in, without pressing anything.
    ASSERT_TRUE(setVirtualPad("a", false, &why)) << why;
    frame();
    EXPECT_EQ(controllers->connected(), 1u);
    focusOn("A");
    tap("right");
    EXPECT_EQ(focused(), "B");
    // The stick moves the focus just as the d-pad does, here from B down to D.
    tap("stick-down");
    EXPECT_EQ(focused(), "D");
    tap("a");
    EXPECT_EQ(probe->taps, std::vector<int>{4});
    // Focus is on D, but this button presses the screen's cancel button, Back, which taps 99.
    tap("b");
    EXPECT_EQ(probe->taps, (std::vector<int>{4, 99}));
    // A control name the virtual pad does not know is refused.
    EXPECT_FALSE(setVirtualPad("x", true, &why));
    detachVirtualPad();
    // The removal is picked up by the next poll, so a frame has to run before the count drops.
    frame();
    EXPECT_EQ(controllers->connected(), 0u);
}

}  // namespace
}  // namespace platform
