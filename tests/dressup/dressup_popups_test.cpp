// The reward claim on its three endings, the home button, and the pause and exit popups.
#include "judging_fixture.h"

namespace dressup_testing {
namespace {

class PopupsTest : public JudgingTest {
  protected:
    // Opens the reward popup the way each ending does; returns the amount it shows.
    int openRewardPopup(Outcome outcome) {
        endCountdown(seedFor(outcome));
        EXPECT_TRUE(runUntilRewardPopup());
        return numberOf(outcome == Outcome::Win ? "Canvas/RewardPopup/Win/Amount"
                                                : "Canvas/RewardPopup/Loss/Amount");
    }
    // The wedding challenge's complete popup writes its amount and opens the reward popup
    // without paying it.
    int openWeddingRewardPopup(int amount) {
        GameManager::Instance().themeName = "Weddingchallenge";
        run(2);
        script_->cash = amount;
        object("Canvas/RewardPopup/Win/Amount")
            .child(0)
            ->getComponent<platform::TextLabel>()
            ->text = std::to_string(amount);
        script_->rewarPopup->setActive(true);
        return amount;
    }
    int flying() const { return platform::ItemFlyEffect::instance->flyingCount(); }
};

// Whatever ended the match, the claim flies the amount the popup shows, and the balance the
// coin bar then shows holds that amount exactly once. Pressing again while the claim runs
// does nothing: one event, one flight, one credit.
TEST_F(PopupsTest, ClaimFliesTheShownAmountOnceAndGoesHome) {
    enum class Ending { Win, Loss, Wedding };
    for (Ending ending : {Ending::Win, Ending::Loss, Ending::Wedding}) {
        SCOPED_TRACE(static_cast<int>(ending));
        TearDown();
        SetUp();
        Database::setCoins(500);
        loadJudging();
        const int shown = ending == Ending::Win    ? openRewardPopup(Outcome::Win)
                          : ending == Ending::Loss ? openRewardPopup(Outcome::Loss)
                                                   : openWeddingRewardPopup(23);
        EXPECT_EQ(Database::Coins(), ending == Ending::Wedding ? 500 : 500 + shown);

        press("Canvas/RewardPopup/Claim");
        EXPECT_EQ(countEvents("claim_btn"), 1);
        EXPECT_EQ(Database::Coins(), 500 + shown);
        run(0.5);
        press("Canvas/RewardPopup/Claim");
        EXPECT_EQ(flying(), 0);
        run(0.25);
        // The item fly shows at most its sprite limit of coins.
        EXPECT_EQ(flying(), std::min(shown, platform::ItemFlyEffect::kMaxSprites));
        EXPECT_EQ(labelOf("Canvas/MainCoinBar"), std::to_string(500 + shown));
        EXPECT_EQ(effects().lastOneShot(), SoundManager::ins->Claim_clip);
        press("Canvas/RewardPopup/Claim");
        run(0.5);
        EXPECT_EQ(flying(), std::min(shown, platform::ItemFlyEffect::kMaxSprites));
        EXPECT_EQ(countEvents("claim_btn"), 1);
        EXPECT_EQ(Database::Coins(), 500 + shown);

        run(0.5);
        EXPECT_EQ(GameManager::Instance().themeName, "home");
        run(0.2);
        EXPECT_EQ(engine_->activeSceneIndex(), 2);
        EXPECT_EQ(Database::Coins(), 500 + shown);
    }
}

// Each popup handler sends its event, clicks, shows or hides its popup and scales the panel;
// none of them changes scene.
TEST_F(PopupsTest, PopupHandlersOpenAndCloseTheirPanels) {
    struct Case {
        const char* before;  // opened first, or null
        const char* button;
        const char* event;
        const char* popup;
        bool active;
        double seconds;  // the scale tween's length
        float scale;
    };
    const Case cases[] = {
        {nullptr, "Canvas/Pause", "pausepopup_open", "Canvas/PausePopup", true, 0.3, 1},
        {"Canvas/Pause", "Canvas/PausePopup/Close", "pausepopup_close", "Canvas/PausePopup", false,
         0, 0},
        {"Canvas/Pause", "Canvas/PausePopup/Resume", "Resume_btn", "Canvas/PausePopup", false, 0.1,
         0},
        {nullptr, "Canvas/Exit", "exit_btn", "Canvas/ExitPopup", true, 0.1, 1},
        {"Canvas/Exit", "Canvas/ExitPopup/No", "Exit_no", "Canvas/ExitPopup", false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.event);
        TearDown();
        SetUp();
        loadJudging();
        run(2);
        if (c.before) {
            press(c.before);
            run(0.5);
        }
        const int sounds = effects().oneShotCount();
        press(c.button);
        engine_->step(kFrame);
        EXPECT_EQ(countEvents("Gameplay", c.event), 1);
        EXPECT_EQ(effects().oneShotCount(), sounds + 1);
        EXPECT_EQ(effects().lastOneShot(), SoundManager::ins->select_clip);
        EXPECT_EQ(object(c.popup).ownActive(), c.active);
        platform::SceneObject& panel = *object(c.popup).child(0);
        if (c.seconds > 0) EXPECT_NE(panel.localScale().x, c.scale);
        run(c.seconds + kFrame);
        EXPECT_FLOAT_EQ(panel.localScale().x, c.scale);
        EXPECT_FLOAT_EQ(panel.localScale().y, c.scale);
        run(1);
        EXPECT_EQ(engine_->activeSceneIndex(), -1);
    }
}

// The buttons that leave: home and exit-yes go through the loading scene with their theme
// word; replay starts the game over at the splash without touching the theme word.
TEST_F(PopupsTest, LeavingButtonsLoadTheirScene) {
    struct Case {
        std::vector<const char*> presses;
        const char* event;  // bare when the value is empty
        const char* value;
        std::optional<std::string> themeWord;
        int scene;
    };
    const Case cases[] = {
        {{"Canvas/Pause", "Canvas/PausePopup/Home"}, "home_btn", "", "home", 2},
        {{"Canvas/Exit", "Canvas/ExitPopup/Yes"}, "Gameplay", "Exityes_btn", "selection", 2},
        {{"Canvas/Pause", "Canvas/PausePopup/Replay"}, "Gameplay", "Replay_btn", "dresssup", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.presses.back());
        TearDown();
        SetUp();
        Database::setCoins(77);
        loadJudging();
        run(2);
        for (const char* path : c.presses) {
            press(path);
            run(0.5);
        }
        EXPECT_EQ(countEvents(c.event, c.value), 1);
        EXPECT_EQ(GameManager::Instance().themeName, c.themeWord);
        EXPECT_EQ(engine_->activeSceneIndex(), c.scene);
        EXPECT_EQ(Database::Coins(), 77);
    }
}

// The pause popup stops nothing: judging runs on behind it and pays at the same moment.
TEST_F(PopupsTest, PauseDuringJudgingDoesNotStopIt) {
    double opened[2] = {0, 0};
    for (int paused = 0; paused < 2; ++paused) {
        TearDown();
        SetUp();
        loadJudging();
        endCountdown(seedFor(Outcome::Win));
        const double start = engine_->time();
        run(6);
        if (paused) press("Canvas/Pause");
        ASSERT_TRUE(runUntilRewardPopup());
        opened[paused] = engine_->time() - start;
        EXPECT_EQ(script_->pausePopup->ownActive(), paused == 1);
    }
    EXPECT_DOUBLE_EQ(opened[0], opened[1]);
}

}  // namespace
}  // namespace dressup_testing
