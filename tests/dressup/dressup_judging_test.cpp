// Judging on the bridal path: the start when the countdown shows "0", the six score steps,
// the decision (a tie is a loss), the pay, the result keys and the models' moves.
#include "judging_fixture.h"

namespace dressup_testing {
namespace {

constexpr const char* kWinRow = "Canvas/RewardPopup/Win/Amount";
constexpr const char* kLossRow = "Canvas/RewardPopup/Loss/Amount";

void expectVec(platform::Vec3 actual, platform::Vec3 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
}

TEST_F(JudgingTest, StartsAtOnceWhenTheCountdownAlreadyShowsZero) {
    loadJudging(true);
    EXPECT_TRUE(script_->mainHelper);
    EXPECT_FALSE(script_->timerPopup->ownActive());
    EXPECT_TRUE(script_->compareLine->ownActive());
    EXPECT_TRUE(script_->character2->ownActive());
    EXPECT_TRUE(
        engine_->find("Model_appear")->getComponent<platform::ParticleSystem>()->isPlaying());
    EXPECT_EQ(effects().lastOneShot(), SoundManager::ins->opponentcharacter_clip);
    // The bars come on with the first step of the judging show.
    EXPECT_TRUE(script_->Ch1_Sbar->ownActive());
    EXPECT_TRUE(script_->Ch2_Sbar->ownActive());
}

TEST_F(JudgingTest, NothingStartsBeforeTheCountdownShowsZero) {
    loadJudging();
    script_->timerPopup->setActive(true);
    run(5);
    EXPECT_FALSE(script_->mainHelper);
    EXPECT_FALSE(script_->character2->ownActive());
    EXPECT_FALSE(script_->Ch1_Sbar->ownActive());
}

// Each flight plays the spark sound and each score step the score sound, except the
// opponent's first; the spark is put back by each step but the last, and each bar shows its
// running total.
TEST_F(JudgingTest, ScoreStepsInOrderWithTheFirstOpponentStepSilent) {
    loadJudging();
    const uint64_t seed = seedFor(Outcome::Win);
    endCountdown(seed);
    SoundManager& s = *SoundManager::ins;
    std::vector<const platform::AudioClip*> heard = {effects().lastOneShot()};
    std::vector<platform::Vec3> sparkAfterScore;
    std::vector<std::string> playerBar, opponentBar;
    int count = effects().oneShotCount();
    while (!script_->rewarPopup->ownActive() && engine_->time() < 40) {
        engine_->step(kFrame);
        ASSERT_LE(effects().oneShotCount() - count, 1) << "two sounds in one frame";
        if (effects().oneShotCount() == count) continue;
        count = effects().oneShotCount();
        heard.push_back(effects().lastOneShot());
    }
    const std::vector<const platform::AudioClip*> expected = {s.opponentcharacter_clip,
                                                              s.particles_clip,
                                                              s.score_clip,
                                                              s.particles_clip,
                                                              s.score_clip,
                                                              s.particles_clip,
                                                              s.score_clip,
                                                              s.particles_clip, /* silent */
                                                              s.particles_clip,
                                                              s.score_clip,
                                                              s.particles_clip,
                                                              s.score_clip,
                                                              s.Gamewin_clip,
                                                              s.popupopen_clip};
    EXPECT_EQ(heard, expected);

    // The totals on the bars add up the draws.
    const Draws d = drawsFor(seed);
    EXPECT_EQ(numberOf("Canvas/Ch1_Sbar"), d.player);
    EXPECT_EQ(numberOf("Canvas/Ch2_Sbar"), d.opponent);
}

TEST_F(JudgingTest, SparkFliesToEachBarAndIsPutBackByEachScoreStep) {
    loadJudging();
    endCountdown(seedFor(Outcome::Win));
    platform::SceneObject& spark = *script_->bulletParticles;
    auto* particles = spark.getComponent<platform::ParticleSystem>();
    const double start = engine_->time();
    auto at = [&](double t) {
        while (engine_->time() < start + t) engine_->step(kFrame);
    };
    struct Step {
        double flightEnds;  // seconds after the start, mid-wait after the 1 s tween
        const char* bar;
        double scored;  // just after the score step
        std::optional<platform::Vec3> putAt;
    };
    const Step steps[] = {
        {0.5 + 1.1, "Canvas/Ch1_Sbar", 2.75, platform::Vec3{-2.78f, -10.27f, 0}},
        {5.2 + 1.1, "Canvas/Ch1_Sbar", 7.45, platform::Vec3{-2.78f, -15.26f, 0}},
        {9.9 + 1.1, "Canvas/Ch1_Sbar", 12.15, platform::Vec3{1.8f, -8.31f, 0}},
        {14.6 + 1.1, "Canvas/Ch2_Sbar", 16.85, platform::Vec3{1.8f, -10.56f, 0}},
        {19.3 + 1.1, "Canvas/Ch2_Sbar", 21.55, platform::Vec3{1.8f, -15.06f, 0}},
        {24.0 + 1.1, "Canvas/Ch2_Sbar", 26.25, std::nullopt},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.flightEnds);
        at(step.flightEnds);
        EXPECT_TRUE(particles->isPlaying());
        // The bar is a widget: the spark ends where the bar shows in the world.
        const platform::Rect bar = platform::canvasRectOf(object(step.bar));
        const platform::Vec2 shown = platform::canvasFromWorld(spark.worldPosition());
        EXPECT_NEAR(shown.x, bar.center().x, 1);
        EXPECT_NEAR(shown.y, bar.center().y, 1);
        const platform::Vec3 before = spark.localPosition();
        at(step.scored);
        EXPECT_FALSE(particles->isPlaying());
        expectVec(spark.localPosition(), step.putAt.value_or(before), "spark");
    }
}

// The three endings: the decision, the keys, the pay in the row of the result, the models'
// moves and the winner marker. Keys and coins are written once, before the popup opens, and
// a second countdown reaching "0" starts nothing.
TEST_F(JudgingTest, ResultPaysRecordsAndMovesTheModels) {
    struct Case {
        Outcome outcome;
        bool playerWins;
        int payLow, payHigh;
        const char* row;
        const char* hiddenRow;
        platform::Vec3 winnerAt;
    };
    const Case cases[] = {
        {Outcome::Win, true, 20, 49, kWinRow, "Canvas/RewardPopup/Loss", {-0.14f, -4.04f, 0}},
        {Outcome::Loss, false, 10, 19, kLossRow, "Canvas/RewardPopup/Win", {0.27f, -5.27f, 0}},
        {Outcome::Tie, false, 10, 19, kLossRow, "Canvas/RewardPopup/Win", {0.27f, -5.27f, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.outcome));
        TearDown();
        SetUp();
        platform::preferences().setInt("Total", 100);
        platform::preferences().setInt("Total1", 200);
        platform::preferences().setInt("Win", 4);
        Database::setCoins(500);
        loadJudging();
        const uint64_t seed = seedFor(c.outcome);
        const Draws d = drawsFor(seed);
        endCountdown(seed);
        ASSERT_TRUE(runUntilRewardPopup());

        EXPECT_EQ(pref("Total"), c.playerWins ? 100 + d.player : 100);
        EXPECT_EQ(pref("Total1"), c.playerWins ? 200 : 200 + d.player);
        EXPECT_EQ(pref("Win"), c.playerWins ? 5 : 4);
        const int paid = Database::Coins() - 500;
        EXPECT_GE(paid, c.payLow);
        EXPECT_LE(paid, c.payHigh);
        EXPECT_EQ(numberOf(c.row), paid);
        EXPECT_EQ(script_->cash, paid);
        EXPECT_FALSE(object(c.hiddenRow).ownActive());
        EXPECT_EQ(script_->Score, d.playerFirst);

        for (const char* path :
             {"Canvas/Ch1_Sbar", "Canvas/Ch2_Sbar", "CompareLine", "Canvas/Match"}) {
            EXPECT_FALSE(object(path).ownActive()) << path;
        }
        EXPECT_TRUE(script_->winner->ownActive());
        expectVec(script_->winner->localPosition(), c.winnerAt, "winner");
        platform::SceneObject& player = *script_->Character;
        platform::SceneObject& opponent = *script_->character2;
        if (c.playerWins) {
            expectVec(player.localPosition(), {-0.06f, -1.04f, 0}, "player");
            expectVec(player.localScale(), {0.18f, 0.18f, 0}, "player scale");
            expectVec(opponent.localPosition(), {11.43f, -0.82f, 0}, "opponent");
        } else {
            expectVec(player.localPosition(), {-9.44f, 0.1f, 0}, "player");
            expectVec(player.localScale(), {0.25f, 0.25f, 0}, "player scale");
            expectVec(opponent.localPosition(), {0.18f, -1.2f, 0}, "opponent");
            expectVec(opponent.localScale(), {0.28f, 0.28f, 0}, "opponent scale");
        }

        // Once per match: a second countdown reaching "0" and more time change nothing.
        const int coins = Database::Coins();
        script_->timerPopup->setActive(true);
        countdownDigit().setSprite(&zero_);
        run(40);
        EXPECT_EQ(Database::Coins(), coins);
        EXPECT_EQ(pref("Total"), c.playerWins ? 100 + d.player : 100);
        EXPECT_EQ(pref("Total1"), c.playerWins ? 200 : 200 + d.player);
        EXPECT_EQ(pref("Win"), c.playerWins ? 5 : 4);
        EXPECT_TRUE(script_->timerPopup->ownActive());
    }
}

// The score does not look at the outfit: the player's total lies in 60..87 and the
// opponent's in 30..72 whatever the seed, and the keys follow the totals on the bars.
TEST_F(JudgingTest, TotalsStayInTheirRangesOverManySeeds) {
    int wins = 0;
    for (uint64_t seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(seed);
        TearDown();
        SetUp();
        loadJudging();
        endCountdown(seed * 7919);
        // Long frames: only the totals matter here.
        ASSERT_TRUE(runUntilRewardPopup(40, 0.1));
        const int player = numberOf("Canvas/Ch1_Sbar");
        const int opponent = numberOf("Canvas/Ch2_Sbar");
        EXPECT_GE(player, 60);
        EXPECT_LE(player, 87);
        EXPECT_GE(opponent, 30);
        EXPECT_LE(opponent, 72);
        EXPECT_EQ(pref("Win"), player > opponent ? 1 : 0);
        EXPECT_EQ(pref("Total") + pref("Total1"), player);
        wins += pref("Win");
    }
    EXPECT_GT(wins, 30);  // the ranges favour the player
}

}  // namespace
}  // namespace dressup_testing
