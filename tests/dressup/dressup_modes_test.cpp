// Switching between dress-up and makeup mode, previewing the look and submitting it.
#include "core/database.h"
#include "makeup_fixture.h"

namespace dressup_testing {
namespace {

class ModesTest : public MakeupTest {
  protected:
    // Switches the renderer directly, skipping what a tap does: no popup opens and outfits do not
    // take each other off, so 1, 2 and 3 can be shown together.
    void wear(int category, bool shown = true) { slot("Player", category).setEnabled(shown); }
    platform::SceneObject& stage() { return object("Bg"); }
    void expectStage(platform::Vec3 position, float scale) {
        EXPECT_NEAR(stage().localPosition().x, position.x, 1e-4);
        EXPECT_NEAR(stage().localPosition().y, position.y, 1e-4);
        EXPECT_NEAR(stage().localScale().x, scale, 1e-4);
        EXPECT_NEAR(stage().localScale().y, scale, 1e-4);
    }
    // The smallest complete look: one outfit (1, 2 or 3) together with category 5.
    void completeLook() {
        wear(2);
        wear(5);
    }
    void preview() { script_->Preview_fun(); }
};

// Category 5 plus at least one of 1, 2 and 3 is complete: {3, 5, 7} passes, while {1, 2, 3} lacks
// 5 and {5} lacks an outfit. An incomplete look opens the submit popup and leaves the items on; a
// complete one hides the items.
TEST_F(ModesTest, CompleteLookNeedsCategoryFiveAndOneOutfit) {
    struct Case {
        std::vector<int> shown;
        bool complete;
    };
    const Case cases[] = {
        {{2, 5}, true}, {{1, 5}, true},     {{3, 5, 7}, true}, {{1, 2, 3}, false},
        {{5}, false},   {{4, 6, 7}, false}, {{}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.shown));
        // A fresh scene for each row, since renderers and popups from the last one would carry
        // over.
        TearDown();
        SetUp();
        loadMakeup();
        for (int category : c.shown) wear(category);
        preview();
        EXPECT_EQ(active("Canvas/Submit"), !c.complete);
        EXPECT_EQ(active("Canvas/Items"), !c.complete);
    }
}

// The outfits go on through taps because the tap is what hides the lehenga; wear() would leave it
// shown and the look complete.
TEST_F(ModesTest, OutfitHiddenByAnotherOutfitCountsAsNotShown) {
    loadMakeup();
    openCategory(1);
    tapItem(0);
    wear(5);
    // Wearing a saree hides the lehenga; with the saree taken off again nothing outfits her.
    openCategory(2);
    tapItem(0);
    wear(2, false);
    preview();
    EXPECT_TRUE(active("Canvas/Submit"));
}

TEST_F(ModesTest, IncompleteLookOpensTheSubmitPopupAndReturnGoesBackToDressup) {
    loadMakeup();
    preview();
    EXPECT_TRUE(platform::analytics::wasEventHanded("Gameplay", "DressupScene", "Preview_btn"));
    runFor(0.6);
    EXPECT_NEAR(object("Canvas/Submit/Panel").localScale().x, 1, 1e-4);
    // From makeup mode: the dress-up content comes back beside the makeup content.
    object("Canvas/Dressup_Content").setActive(false);
    script_->Return_fun();
    EXPECT_FALSE(active("Canvas/Submit"));
    EXPECT_TRUE(active("Canvas/Dressup_Content"));
    EXPECT_TRUE(active("Canvas/Makeup_Content"));
    runFor(0.2);
    EXPECT_NEAR(object("Canvas/Submit/Panel").localScale().x, 0, 1e-4);
}

TEST_F(ModesTest, MakeupModeClosesALockPopupKeepingTheItemAndEmptiesThePanel) {
    loadMakeup();
    // Switched off first, so that the later check shows Makeup_fun() turning it on.
    object("Canvas/Makeup_Content").setActive(false);
    openCategory(4);
    tapItem(2);  // coin-locked hair
    ASSERT_TRUE(active("Canvas/Purchase"));
    ASSERT_FALSE(active("Canvas/Preview"));

    script_->Makeup_fun();
    EXPECT_TRUE(platform::analytics::wasEventHanded("Gameplay", "DressupScene", "makeup_btn"));
    EXPECT_FALSE(active("Canvas/Purchase"));
    EXPECT_FALSE(active("Canvas/Video"));
    EXPECT_TRUE(slot("Player", 4).enabled());
    EXPECT_FALSE(layer("Stage/Player/DefaultHair").enabled());
    // Closing the popup does not bring the preview button back in makeup mode; Dressup_Btn() does
    // that below.
    EXPECT_FALSE(active("Canvas/Preview"));
    for (int i = 0; i < kSlots; ++i) {
        EXPECT_FALSE(itemSlot(i).ownActive()) << i;
        EXPECT_FALSE(itemSlot(i).child(2)->ownActive()) << i;
        EXPECT_FALSE(itemSlot(i).child(3)->ownActive()) << i;
    }
    EXPECT_TRUE(active("Canvas/Makeup_Content"));
    EXPECT_FALSE(active("Canvas/Dressup_Content"));
    EXPECT_FALSE(active("Canvas/MakeupBtn"));
    EXPECT_TRUE(active("Canvas/DressupBtn"));
    runFor(0.45);
    expectStage({0.9f, -13.99f, 0}, 2.965133f);

    // A second lock popup, opened from makeup mode, shows that the way back closes it too and
    // keeps the hair.
    openCategory(4);
    tapItem(2);
    script_->Dressup_Btn();
    EXPECT_TRUE(platform::analytics::wasEventHanded("Gameplay", "DressupScene", "Dressup_btn"));
    EXPECT_FALSE(active("Canvas/Purchase"));
    EXPECT_TRUE(slot("Player", 4).enabled());
    EXPECT_TRUE(active("Canvas/Preview"));
    for (int i = 0; i < kSlots; ++i) EXPECT_FALSE(itemSlot(i).ownActive()) << i;
    EXPECT_FALSE(active("Canvas/Makeup_Content"));
    EXPECT_TRUE(active("Canvas/Dressup_Content"));
    EXPECT_TRUE(active("Canvas/MakeupBtn"));
    EXPECT_FALSE(active("Canvas/DressupBtn"));
    runFor(0.45);
    expectStage({0, -0.75f, 0}, 1);
}

// The popup is checked after entering makeup mode again, so it has to be closed itself and not
// just hidden along with the makeup content.
TEST_F(ModesTest, DressupModeClosesTheMakeupPopupKeepingTheMakeup) {
    loadMakeup();
    script_->Makeup_fun();
    openMakeup(0);
    tapMakeup(3);
    ASSERT_TRUE(active("Canvas/Makeup_Content/MPopup"));
    script_->Dressup_Btn();
    script_->Makeup_fun();
    EXPECT_FALSE(active("Canvas/Makeup_Content/MPopup"));
    EXPECT_TRUE(face("Player", 0).enabled());
    EXPECT_EQ(nameOf(face("Player", 0).sprite), "lipstick_04");
}

// The countdown appears about 7 s after the preview: the waits add up to 6.9 s with it still off
// and 7.1 s with it on. By 7.9 s the player has reached her new place and the stage is back at its
// normal position and scale.
TEST_F(ModesTest, UnsetThemeWordGoesDownTheJudgedPathToTheCountdown) {
    loadMakeup();
    ASSERT_FALSE(GameManager::Instance().themeName);
    completeLook();
    // The makeup close-up position, so that staying at -13.99 shows that nothing moved the stage
    // during the first second.
    stage().setLocalPosition({0.9f, -13.99f, 0});
    preview();
    EXPECT_FALSE(active("Canvas/Items"));
    runFor(1);
    EXPECT_NEAR(stage().localPosition().y, -13.99f, 1e-4);  // not moved on this path
    EXPECT_NEAR(object("Canvas/Comments").localScale().x, 1, 1e-4);
    runFor(5.9);
    EXPECT_FALSE(active("Canvas/Timer"));
    runFor(0.2);
    EXPECT_TRUE(active("Canvas/Timer"));
    EXPECT_TRUE(layer("Bg/Light").enabled());
    runFor(0.8);
    platform::SceneObject& player = object("Stage/Player");
    EXPECT_NEAR(player.localPosition().x, -1.93f, 1e-4);
    EXPECT_NEAR(player.localPosition().y, -0.44f, 1e-4);
    EXPECT_NEAR(player.localScale().x, 0.136f, 1e-4);
    expectStage({0, -0.75f, 0}, 1);
    EXPECT_FALSE(active("Canvas/Complete"));
}

// Times from the preview: the stage is zoomed in by 0.45 s, at its second position by 8.75 s (7 +
// 0.9 + 0.85) and home by 9.65 s. The complete popup is still closed then and open at 9.85 s.
TEST_F(ModesTest, WeddingChallengeCelebratesThenOpensTheCompletePopup) {
    GameManager::Instance().themeName = "Weddingchallenge";
    loadMakeup();
    completeLook();
    preview();
    runFor(0.45);
    expectStage({-0.91f, -5.75f, 0}, 1.816751f);
    runFor(7 + 0.9 - 0.45 + 0.85);
    expectStage({-0.91f, 2.55f, 0}, 1.556526f);
    runFor(0.9);
    expectStage({0, -0.75f, 0}, 1);
    EXPECT_FALSE(active("Canvas/Complete"));
    runFor(0.2);
    EXPECT_TRUE(active("Canvas/Complete"));
    EXPECT_TRUE(
        object("FireworkPurpleCluster").getComponent<platform::ParticleSystem>()->isPlaying());
    EXPECT_FALSE(active("Canvas/Timer"));
    EXPECT_FALSE(active("Canvas/Items"));

    // Backfun() has to leave the script ready for another submission; the 10.6 s wait below is
    // longer than the 9.85 s allowed for the first one.
    script_->Backfun();
    EXPECT_TRUE(active("Canvas/Items"));
    EXPECT_FALSE(active("Canvas/Complete"));
    // Back at editing, the look can be submitted again.
    preview();
    EXPECT_FALSE(active("Canvas/Items"));
    runFor(10.6);
    EXPECT_TRUE(active("Canvas/Complete"));
}

TEST_F(ModesTest, SecondPreviewWhileASubmissionRunsStartsNothing) {
    loadMakeup();
    completeLook();
    preview();
    runFor(1);
    // Forgets the first preview's event, so that a later hit could only come from the second call.
    platform::analytics::resetForTesting();
    preview();
    EXPECT_FALSE(platform::analytics::wasEventHanded("Gameplay", "DressupScene", "Preview_btn"));
    // Now 7.5 s after the first preview. A second submission begun at 1 s would show the countdown
    // at about 8 s, inside the 2 s that follow.
    runFor(6.5);
    ASSERT_TRUE(active("Canvas/Timer"));
    // Judging takes the countdown away; a second submission would bring it back a second later.
    object("Canvas/Timer").setActive(false);
    runFor(2);
    EXPECT_FALSE(active("Canvas/Timer"));
}

TEST_F(ModesTest, SubmitShowsAnAmountFromFifteenToTwentyNineAndCreditsNothing) {
    Database::setCoins(70);
    loadMakeup();
    std::set<int> amounts;
    // The amount varies over 15 values, so many rounds are needed for both ends to turn up; the
    // ordered set then gives the lowest and the highest.
    for (int k = 0; k < 300; ++k) {
        script_->Submit_btn();
        amounts.insert(script_->cash);
        ASSERT_EQ(text("Canvas/Reward/Win/Amount/Value"), std::to_string(script_->cash));
        // Back to editing and in again: the amount is shown again, never credited here.
        script_->Backfun();
    }
    EXPECT_TRUE(active("Canvas/Reward"));
    EXPECT_EQ(*amounts.begin(), 15);
    EXPECT_EQ(*amounts.rbegin(), 29);
    EXPECT_EQ(Database::Coins(), 70);
}

}  // namespace
}  // namespace dressup_testing
