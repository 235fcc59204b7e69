// The shipped scene 5 loads and keeps the layout the dress-up code relies on.
#include "core/game_manager.h"
#include "dressup/makeup_script.h"
#include "dressup_fixture.h"

namespace dressup_testing {
namespace {

// Drives the shipped scene through its real buttons: a press on the bar picks the category, then a
// press on a slot dresses the model, so both the bindings and the child order are checked.
TEST_F(DressupTest, SceneFiveLoadsAndDressesFromItsCategoryBar) {
    ASSERT_TRUE(engine_->loadSceneNow(5)) << engine_->sceneLoader().lastError();
    engine_->step(1.0 / 60);
    script_ = engine_->findComponent<DressupScript>();
    ASSERT_NE(script_, nullptr);
    ASSERT_EQ(script_->Item_Array.size(), 20u);
    ASSERT_NE(engine_->find("MainCoinBar"), nullptr);
    ASSERT_NE(engine_->find("Model_appear (1)"), nullptr);
    // The full path and the child index are both part of the contract: child 1 of the bar has to
    // open category 1.
    platform::SceneObject* bar =
        engine_->findPath("Canvas/ItemContentCanvas/Dressup_Content/CategoryBar/Content");
    ASSERT_NE(bar, nullptr);
    engine_->input().press(*bar->child(1)->getComponent<platform::Button>());
    EXPECT_EQ(script_->Itemsid, 1);
    // Slots sit under the first child of DpanelArray, and a slot's button is on its own child 0.
    // The checks below reach slot 3.
    platform::SceneObject* container = script_->DpanelArray->child(0);
    ASSERT_GE(container->childCount(), 12u);
    engine_->input().press(*container->child(0)->child(0)->getComponent<platform::Button>());
    auto* worn = script_->Item_Array[1].Ch1_item->getComponent<platform::SpriteRenderer>();
    EXPECT_TRUE(worn->enabled());
    EXPECT_EQ(nameOf(worn->sprite), "lehenga_01");
    // The first child(3) is the fourth slot, the second its coin badge.
    EXPECT_TRUE(container->child(3)->child(3)->ownActive());  // 250 coins
}

}  // namespace
}  // namespace dressup_testing

namespace dressup_testing {
namespace {

// Runs the tests on scene 5 and clears the theme word before and after each one, because
// GameManager is a singleton and would carry it into the next test.
class SceneFiveTest : public DressupTest {
  protected:
    void SetUp() override {
        DressupTest::SetUp();
        GameManager::Instance().themeName.reset();
        ASSERT_TRUE(engine_->loadSceneNow(5)) << engine_->sceneLoader().lastError();
        runFor(1.5);
        script_ = engine_->findComponent<DressupScript>();
        ASSERT_NE(script_, nullptr);
    }
    void TearDown() override {
        GameManager::Instance().themeName.reset();
        DressupTest::TearDown();
    }
    void runFor(double seconds) {
        // Summing 1/60 steps leaves rounding error; without the 1e-9 margin a total just short of
        // the target would cost an extra frame. 1.5 seconds is 90 frames.
        const double until = engine_->time() + seconds;
        while (engine_->time() < until - 1e-9) engine_->step(1.0 / 60);
    }
    void press(platform::SceneObject* widget) {
        // A failed ASSERT returns from this helper only; the calling test goes on.
        ASSERT_NE(widget, nullptr);
        engine_->input().press(*widget->getComponent<platform::Button>());
    }
    // The category has to be opened first, since the same slot container serves whichever category
    // is open.
    void wearFirstItemOf(int category) {
        press(engine_->findPath("Canvas/ItemContentCanvas/Dressup_Content/CategoryBar/Content")
                  ->child(category));
        press(script_->DpanelArray->child(0)->child(0)->child(0));
    }
};

TEST_F(SceneFiveTest, MakeupModeButtonsAndBarWorkOnTheShippedScene) {
    wearFirstItemOf(1);
    press(script_->makeupBtn.get());
    EXPECT_TRUE(script_->Makeup_Content->ownActive());
    auto* makeup = engine_->findComponent<Makeup_script>();
    ASSERT_NE(makeup, nullptr);
    ASSERT_GE(makeup->MItem_Array.size(), 6u);
    for (size_t c = 0; c < makeup->MItem_Array.size(); ++c) {
        SCOPED_TRACE(makeup->MItem_Array[c].Name);
        EXPECT_GE(makeup->MpanelCreation[c], 6);
        press(engine_->findPath("Canvas/ItemContentCanvas/Makeup_Content/MakeupBar/Content")
                  ->child(c));
        // A makeup slot carries the button itself, one level higher than in the dress-up strip.
        press(makeup->MpanelArray->child(0)->child(0));
        auto* face = makeup->MItem_Array[c].Makeupitem1->getComponent<platform::SpriteRenderer>();
        EXPECT_TRUE(face->enabled());
        EXPECT_EQ(nameOf(face->sprite), nameOf(makeup->MItem_Array[c].makeupItems_Icons[0]));
        EXPECT_TRUE(makeup->MItem_Array[c]
                        .Makeupitem2->getComponent<platform::SpriteRenderer>()
                        ->enabled());
    }
    press(script_->dressupBtn.get());
    EXPECT_FALSE(script_->Makeup_Content->ownActive());
    EXPECT_TRUE(script_->Dressup_Content->ownActive());
}

// Follows the countdown frame by frame from the preview button until mainHelper turns true.
TEST_F(SceneFiveTest, JudgedPathCountdownShowsZeroOnlyAtItsEndThenJudgingStarts) {
    wearFirstItemOf(1);
    wearFirstItemOf(5);
    press(script_->Preview_Btn.get());
    runFor(7.05);
    ASSERT_TRUE(script_->timerPopup->ownActive());
    auto* digit = script_->timerPopup->child(2)->getComponent<platform::UiImage>();
    std::vector<std::string> shown;
    while (!script_->mainHelper && shown.size() < 400) {
        const std::string name = nameOf(digit->sprite());
        // Only changes are recorded, so a digit held for 60 frames gives one entry, while one that
        // came back would appear twice. The name is read before the step, so "0" must already be
        // showing on a frame before mainHelper is set.
        if (shown.empty() || shown.back() != name) shown.push_back(name);
        engine_->step(1.0 / 60);
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"3", "2", "1", "0"}));
    EXPECT_TRUE(script_->mainHelper);
    EXPECT_FALSE(script_->timerPopup->ownActive());
    EXPECT_TRUE(script_->character2->ownActive());
}

}  // namespace
}  // namespace dressup_testing
