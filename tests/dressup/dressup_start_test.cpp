// The dress-up scene's start on the shipped scene 5: coin bar, category bar scroll, the
// player's model appearing, category 0's thumbnails; and the item strip's scroll.
#include "core/database.h"
#include "core/sound_manager.h"
#include "dressup_fixture.h"
#include "platform/audio/audio.h"
#include "platform/services/analytics/analytics.h"

namespace dressup_testing {
namespace {

constexpr double kFrame = 1.0 / 60;

class DressupStartTest : public DressupTest {
  protected:
    void loadSceneFive() {
        platform::analytics::resetForTesting();
        ASSERT_TRUE(engine_->loadSceneNow(5)) << engine_->sceneLoader().lastError();
        engine_->step(kFrame);
        script_ = engine_->findComponent<DressupScript>();
        ASSERT_NE(script_, nullptr);
    }
    // Steps until game time reaches `seconds` since the scene's first frame.
    void runUntil(double seconds) {
        while (engine_->time() < start_ + seconds) engine_->step(kFrame);
    }
    float barPosition() const { return script_->DbuttonScroll->verticalNormalizedPosition(); }
    float stripPosition() const {
        return script_->ItemCategory_scroll->horizontalNormalizedPosition();
    }
    platform::AudioSource& effects() const { return *SoundManager::ins->Source_clips; }

    double start_ = 0;
};

TEST_F(DressupStartTest, SceneStartShowsCoinsScrollsTheBarThenRevealsThePlayer) {
    Database::setCoins(345);
    loadSceneFive();
    start_ = engine_->time() - kFrame;
    EXPECT_TRUE(platform::analytics::wasEventHanded("Gameplay", "DressupScene", "start"));
    EXPECT_EQ(script_->CoinsBar->child(0)->getComponent<platform::TextLabel>()->text, "345");
    // Hidden until the petal burst shows it.
    EXPECT_FALSE(script_->Character->ownActive());
    const float barAtLoad = barPosition();

    // The bar waits 0.2 s for its scroll to start and the scroll waits 0.5 s more.
    runUntil(0.65);
    EXPECT_FLOAT_EQ(barPosition(), barAtLoad);
    runUntil(0.75);
    EXPECT_GT(barPosition(), 0.0f);
    EXPECT_LT(barPosition(), 0.2f);

    runUntil(1.15);
    EXPECT_FALSE(script_->Character->ownActive());
    auto* burst = engine_->find("Model_appear (1)")->getComponent<platform::ParticleSystem>();
    EXPECT_FALSE(burst->isPlaying());
    runUntil(1.25);
    EXPECT_TRUE(script_->Character->ownActive());
    EXPECT_TRUE(burst->isPlaying());
    EXPECT_EQ(effects().lastOneShot(), SoundManager::ins->panelopen_clip);
    platform::SceneObject* container = script_->DpanelArray->child(0);
    EXPECT_EQ(nameOf(container->child(0)->child(0)->getComponent<platform::UiImage>()->sprite()),
              "skin_01");
    // No category is opened: the category buttons and the badges stay as the scene has them.
    EXPECT_EQ(script_->Itemsid, 0);
    EXPECT_FALSE(container->child(1)->child(2)->ownActive());

    runUntil(1.8);
    EXPECT_FLOAT_EQ(barPosition(), 1.0f);
    // The strip scrolls from its right end to its left end, from 0.5 s after the thumbnails.
    runUntil(1.75 + 0.05);
    EXPECT_GT(stripPosition(), 0.8f);
    runUntil(2.8);
    EXPECT_NEAR(stripPosition(), 0.0f, 1e-4f);
}

// Frame lengths that reach t = 1 exactly and that overshoot it: the frames after the 0.5 s
// wait write start + (end - start) * t, the frame reaching t >= 1 writes the left end, and
// then the scroll lets go of the strip.
TEST_F(DressupStartTest, StripScrollAdvancesByFrameTimeAndEndsOnTheEnd) {
    struct Case {
        double frame;
        std::vector<float> positions;  // one per frame, from the press on
    };
    const Case cases[] = {
        {0.25, {-1, 0.75f, 0.5f, 0.25f, 0.0f}},
        {0.3, {-1, 0.7f, 0.4f, 0.1f, 0.0f}},
        {0.5, {0.5f, 0.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("frame " + std::to_string(c.frame));
        TearDown();
        SetUp();
        loadSceneFive();
        runUntil(3);  // the start's own scrolls have ended
        platform::SceneObject* bar =
            engine_->findPath("Canvas/ItemContentCanvas/Dressup_Content/CategoryBar/Content");
        engine_->input().press(*bar->child(1)->getComponent<platform::Button>());
        for (size_t k = 0; k < c.positions.size(); ++k) {
            engine_->step(c.frame);
            if (c.positions[k] >= 0) EXPECT_NEAR(stripPosition(), c.positions[k], 1e-3f) << k;
        }
        script_->ItemCategory_scroll->setHorizontalNormalizedPosition(0.6f);
        engine_->step(c.frame);
        EXPECT_NEAR(stripPosition(), 0.6f, 1e-3f);
    }
}

TEST_F(DressupStartTest, OpeningACategoryPlaysTheOptionSoundOncePerShownSlot) {
    struct Case {
        int category;
        int shownSlots;
    };
    const Case cases[] = {{1, 6}, {13, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE("category " + std::to_string(c.category));
        TearDown();
        SetUp();
        loadSceneFive();
        platform::SceneObject* bar =
            engine_->findPath("Canvas/ItemContentCanvas/Dressup_Content/CategoryBar/Content");
        const int before = effects().oneShotCount();
        engine_->input().press(*bar->child(c.category)->getComponent<platform::Button>());
        // One option sound per shown slot, then the panel's own sound.
        EXPECT_EQ(effects().oneShotCount() - before, c.shownSlots + 1);
        EXPECT_EQ(effects().lastOneShot(), SoundManager::ins->panelopen_clip);
        // The item panel's pane comes on with the first category.
        auto* pane = script_->DpanelArray->parent()->getComponent<platform::UiImage>();
        ASSERT_NE(pane, nullptr);
        EXPECT_TRUE(pane->enabled());
    }
}

// ItmeChange can be bound to a button as well: a category outside the scene is reported and
// neither sounds nor scrolls.
TEST_F(DressupStartTest, ItmeChangeOutsideTheSceneIsReportedAndDoesNothing) {
    loadSceneFive();
    runUntil(3);
    platform::log::clear();
    const int before = effects().oneShotCount();
    script_->ItemCategory_scroll->setHorizontalNormalizedPosition(0.6f);
    script_->ItmeChange(20);
    runUntil(5);
    EXPECT_EQ(effects().oneShotCount(), before);
    EXPECT_NEAR(stripPosition(), 0.6f, 1e-3f);
    ASSERT_FALSE(platform::log::lines().empty());
    EXPECT_NE(platform::log::lines().back().text.find("ItmeChange(20)"), std::string::npos);
}

}  // namespace
}  // namespace dressup_testing
