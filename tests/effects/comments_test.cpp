// The comments panel: a fixed first comment and a fresh random count beside each comment.
#include "effects/comments.h"

#include <set>
#include <string>
#include <vector>

#include "effects_fixture.h"
#include "shipped_scene.h"

namespace {

// A panel "Panel<k>" with `numbers` count labels and three comment lines.
std::string panel(int k, int numbers, bool active = true) {
    // With numbers = 2, labels becomes ", {N0}, {N1}" and paths "./N0", "./N1". Each label brings
    // its own leading comma because it follows C2 in the children array, while the first path has
    // none; with 0 numbers both stay empty and the JSON still parses.
    std::string labels, paths;
    for (int i = 0; i < numbers; ++i) {
        labels += R"(, {"name": "N)" + std::to_string(i) +
                  R"(", "components": [{"type": "Text", "text": "0"}]})";
        paths += std::string(i ? ", " : "") + "\"./N" + std::to_string(i) + "\"";
    }
    // The laid-out texts are chosen to be told apart from started ones: "0" lies outside the drawn
    // range and "first" is not the fixed comment.
    return R"({"name": "Panel)" + std::to_string(k) + R"(", "active": )" +
           (active ? "true" : "false") + R"(, "components": [
        {"type": "Comments", "comments": ["./C0", "./C1", "./C2"], "commentNumbers": [)" +
           paths + R"(], "allComments": ["Stunning!", "So graceful."]}],
      "children": [
        {"name": "C0", "components": [{"type": "Text", "text": "first"}]},
        {"name": "C1", "components": [{"type": "Text", "text": "Lovely colours"}]},
        {"name": "C2", "components": [{"type": "Text", "text": "Perfect match"}]})" +
           labels + "]}";
}

}  // namespace

class CommentsTest : public effects_testing::EffectsTest {
  protected:
    // Both lookups are dereferenced unchecked, so the path must name an existing object that
    // carries a Text.
    std::string text(const std::string& path) {
        return engine().findPath(path)->getComponent<platform::TextLabel>()->text;
    }
};

TEST_F(CommentsTest, EveryCountIsItsOwnDrawFrom500To899AndTheFirstCommentIsFixed) {
    // 100 labels on 40 panels make 4000 draws over 400 values. With even draws a given value is
    // missed about 5 times in 100,000 runs, which is why the test can demand that both 500 and 899
    // turn up.
    constexpr int kLabels = 100, kPanels = 40;
    std::set<int> seen;
    for (int k = 0; k < kPanels; ++k) {
        adopt(panel(k, kLabels));
        step();
        const std::string p = "Panel" + std::to_string(k) + "/";
        EXPECT_EQ(text(p + "C0"), "Your outfit is awesome.");
        EXPECT_EQ(text(p + "C1"), "Lovely colours");
        EXPECT_EQ(text(p + "C2"), "Perfect match");
        // A label left undrawn would add its 0 to the set and fail the check on the smallest
        // value.
        for (int i = 0; i < kLabels; ++i) seen.insert(std::stoi(text(p + "N" + std::to_string(i))));
    }
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(*seen.begin(), 500);
    EXPECT_EQ(*seen.rbegin(), 899);
    // One draw shared by a whole panel could give at most 40 different values, far below 300.
    EXPECT_GT(seen.size(), 300u) << "counts are drawn one by one, not shared";
}

TEST_F(CommentsTest, APanelStartedAgainDrawsNewCountsAndAHiddenOneWaitsForItsFirstShow) {
    adopt(panel(0, 4));
    step();
    std::string first;
    // The four counts are joined into one string, so the panels compare equal only if all four
    // draws repeat in order.
    for (int i = 0; i < 4; ++i) first += text("Panel0/N" + std::to_string(i)) + " ";
    // The scene loaded again: a new panel draws again.
    engine().destroy(engine().findPath("Panel0"));
    step();
    // adopt puts its text inside a JSON array, so two panels joined by a comma become two roots.
    adopt(panel(0, 4) + "," + panel(1, 4, false));
    step();
    std::string second;
    for (int i = 0; i < 4; ++i) second += text("Panel0/N" + std::to_string(i)) + " ";
    EXPECT_NE(first, second);

    // A frame has passed, yet the inactive panel still shows what it was laid out with.
    EXPECT_EQ(text("Panel1/N0"), "0");
    EXPECT_EQ(text("Panel1/C0"), "first");
    engine().findPath("Panel1")->setActive(true);
    step();
    EXPECT_NE(text("Panel1/N0"), "0");
    EXPECT_EQ(text("Panel1/C0"), "Your outfit is awesome.");
}

TEST_F(CommentsTest, APanelWithoutLabelsStartsQuietly) {
    adopt(R"({"name": "Empty", "components": [{"type": "Comments"}]})");
    step(2);
    EXPECT_EQ(errorLines(), 0);
}

// The guests' comments of the dress-up scene are this panel: their counts are drawn when the
// scene starts, not the numbers the scene was laid out with.
TEST_F(CommentsTest, TheDressUpScenesCommentsPanelDrawsItsCounts) {
    platform::SceneObject* panel = testing_support::adoptUnderCanvas(
        engine(), testing_support::takeFromShippedScene(engine(), 5, "Canvas/Comments"));
    ASSERT_NE(panel, nullptr);
    const Comments* comments = panel->getComponent<Comments>();
    ASSERT_NE(comments, nullptr);
    ASSERT_EQ(comments->commentNumbers.size(), 4u);
    std::vector<std::string> laidOut;
    // Copied before the step, because the start writes its counts into these same labels.
    for (const auto& label : comments->commentNumbers) laidOut.push_back(label->text);
    step();
    std::vector<std::string> drawn;
    for (const auto& label : comments->commentNumbers) {
        drawn.push_back(label->text);
        EXPECT_GE(std::stoi(label->text), 500);
        EXPECT_LT(std::stoi(label->text), 900);
    }
    EXPECT_NE(drawn, laidOut);
    EXPECT_EQ(comments->comments[0]->text, "Your outfit is awesome.");
}
