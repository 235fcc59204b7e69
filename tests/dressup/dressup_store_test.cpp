// Scene 5's rewarded unlocks and coin store with the real ad manager over the simulated
// network, its fault switches included: each earned reward is credited exactly once.
#include <functional>

#include "ads/ads_manager.h"
#include "core/database.h"
#include "dressup_fixture.h"
#include "platform/services/adnet/ad_overlay.h"
#include "platform/services/adnet/mobile_ads.h"
#include "platform/sprites/item_fly.h"

namespace dressup_testing {
namespace {

namespace net = platform::adnet;

// A test calls start() first, then presses a button that shows an ad and ends that ad through a
// net:: call. The frames stepped after it carry the result back to the script, so expectations
// come after frames().
class StoreTest : public DressupTest {
  protected:
    void TearDown() override {
        DressupTest::TearDown();
        net::resetForTesting();
    }
    // Scene 5 with a started ad manager; the network delivers from its own thread.
    void start(net::FaultSettings faults = {}) {
        // The settings, faults included, are in place before InitializeSDK runs, so the manager's
        // first contact with the network already meets them.
        net::resetForTesting();
        net::AdSettings settings = net::instantSettings();
        settings.faults = faults;
        net::setSettings(settings);
        platform::overrideReachability(platform::Reachability::ReachableViaLocalAreaNetwork);
        // The network's main-thread work is pumped at the start of each frame; nothing else in
        // this fixture pumps it.
        engine_->addFrameStartHook([](double now) { net::pumpMainThread(now); });
        std::string error;
        auto roots = engine_->sceneLoader().buildFromText(
            R"({"objects": [{"name": "Ads", "components": [{"type": "AdsManager",
                "ids": {"rewarded": "sim-test/rewarded", "inter": "sim-test/interstitial"}}]}]})",
            "ads.json", &error);
        ASSERT_TRUE(roots) << error;
        for (auto& root : *roots) engine_->adoptRoot(std::move(root));
        // The adopted root gets one frame before AdsManager::instance is used, and the SDK is
        // initialized before scene 5 loads.
        engine_->step(kFrame);
        AdsManager::instance->InitializeSDK();
        frames();
        ASSERT_TRUE(engine_->loadSceneNow(5)) << engine_->sceneLoader().lastError();
        frames(90);  // past the scene's start
        script_ = engine_->findComponent<DressupScript>();
        ASSERT_NE(script_, nullptr);
    }
    void frames(int n = 4) {
        for (int i = 0; i < n; ++i) {
            // The pump runs at the start of a step and the worker is drained after it, so what a
            // drain leaves for the main thread is picked up by the next frame. One frame alone is
            // therefore too short for a round trip.
            engine_->step(kFrame);
            net::drainWorkerForTesting();
        }
    }
    // Presses the k-th active button bound to `op`, as a player's click would.
    void press(const std::string& op, int k = 0) {
        platform::Button* found = nullptr;
        // The walk is depth first in child order and skips inactive subtrees, so k follows the
        // order of the scene tree.
        std::function<void(platform::SceneObject&)> visit = [&](platform::SceneObject& o) {
            if (found || !o.hierarchyActive()) return;
            // k drops only on a button bound to `op`, because && stops before k-- otherwise. With
            // k = 1 the first match compares 1 and leaves 0, and the second match compares 0 and
            // is taken.
            if (auto* b = o.getComponent<platform::Button>(); b && b->boundTo(op) && k-- == 0) {
                found = b;
                return;
            }
            for (const auto& child : o.children()) visit(*child);
        };
        for (platform::SceneObject* root : engine_->roots()) visit(*root);
        ASSERT_NE(found, nullptr) << op;
        engine_->input().press(*found);
        frames();
    }
    bool active(platform::Handle<platform::SceneObject>& o) { return o->ownActive(); }
    std::string coinBar() {
        return script_->CoinsBar->child(0)->getComponent<platform::TextLabel>()->text;
    }

    static constexpr double kFrame = 1.0 / 60;
};

TEST_F(StoreTest, TheStoresVideoCreditsOneHundredOnceWhateverTheNetworkDoes) {
    const struct {
        const char* name;
        net::FaultSettings faults;
    } cases[] = {{"plain", {}},
                 {"reward twice", {.rewardTwice = true}},
                 {"reward after the close", {.rewardAfterClose = true}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The framework has already run SetUp once, so each case first tears that engine down and
        // builds its own; its own TearDown then ends the last case.
        TearDown();
        SetUp();
        start(c.faults);
        Database::setCoins(30);
        press("DressupScript.AddBtn");
        ASSERT_TRUE(active(script_->Store));
        press("DressupScript.GetCoins");
        net::closeShownAd();  // closed early: no reward
        frames();
        EXPECT_EQ(Database::Coins(), 30);
        EXPECT_TRUE(active(script_->Store));

        // The early close used up the first ad, so the second press needs another one loaded.
        frames(120);  // the next rewarded ad loads
        press("DressupScript.GetCoins");
        frames(6 * 60);  // watched past its reward, the card still up
        // With the late reward the credit comes only after the close, so the balance under an open
        // card is checked for the other two cases: 30 + 100 = 130.
        if (!c.faults.rewardAfterClose) {
            EXPECT_EQ(Database::Coins(), 130);
            EXPECT_EQ(platform::ItemFlyEffect::instance->flyingCount(), 0)
                << "the coins wait for the card to go";
        }
        net::rewardShownAd();
        frames();
        EXPECT_EQ(Database::Coins(), 130);
        EXPECT_EQ(coinBar(), "130");
        EXPECT_FALSE(active(script_->Store));
        EXPECT_GT(platform::ItemFlyEffect::instance->flyingCount(), 0);
        // Two more seconds leave room for a repeated reward; a second credit would show as 230.
        frames(120);
        EXPECT_EQ(Database::Coins(), 130);
    }
}

TEST_F(StoreTest, AnItemAdUnlocksOnlyWhenItsRewardIsEarned) {
    start({.rewardTwice = true});
    press("DressupScript.DressPanel_Creation", 1);
    // The second category button opened category 1, and its slot 1 holds the item that Unlock(1,
    // 1, ...) asks about below.
    platform::SceneObject* slot = script_->DpanelArray->child(0)->child(1);
    engine_->input().press(*slot->child(0)->getComponent<platform::Button>());  // price 2
    frames();
    ASSERT_TRUE(active(script_->VideoAdpopup));
    press("DressupScript.ShowRewardedAd");
    net::closeShownAd();
    frames();
    EXPECT_TRUE(active(script_->VideoAdpopup));
    // Passing false makes this a query: it gives 0 while the item is locked and 1 once the ad is
    // earned.
    EXPECT_EQ(Database::Unlock(1, 1, false, 0), 0);

    frames(120);
    press("DressupScript.ShowRewardedAd");
    net::rewardShownAd();
    frames();
    EXPECT_FALSE(active(script_->VideoAdpopup));
    EXPECT_FALSE(slot->child(2)->ownActive()) << "ad badge";
    EXPECT_EQ(Database::Unlock(1, 1, false, 0), 1);
    EXPECT_FALSE(active(script_->Preview_Btn)) << "shown again by the next operation";
    // The item stays on: it is paid for.
    press("DressupScript.DressPanel_Creation", 2);
    // Opening category 2 is the operation that would take off an unpaid try-on, so the renderer is
    // checked only after it.
    auto* worn = script_->Item_Array[1].Ch1_item->getComponent<platform::SpriteRenderer>();
    EXPECT_TRUE(worn->enabled());
}

TEST_F(StoreTest, EachPackCreditsItsNumberOnceAndTheBarShowsTheBalance) {
    const struct {
        const char* name;
        net::FaultSettings faults;
    } cases[] = {{"reward twice", {.rewardTwice = true}},
                 {"reward after the close", {.rewardAfterClose = true}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        start(c.faults);
        // Starting from zero makes the balance equal the sum of the credits, so a pack paid twice
        // cannot hide.
        Database::setCoins(0);
        press("Shop.Shop_btn");
        ASSERT_TRUE(active(script_->Store));
        // The three pack buttons share one operation and differ only by their place in the tree,
        // which is what k selects.
        for (int k : {0, 1, 2}) press("Shop.ShopFun", k);
        EXPECT_EQ(Database::Coins(), 100 + 250 + 600);
        EXPECT_EQ(coinBar(), "950");
        EXPECT_TRUE(active(script_->Store)) << "the store stays open";

        press("DressupScript.PurchasecoinsByAd");
        net::closeShownAd();
        frames();
        EXPECT_EQ(Database::Coins(), 950);
        frames(120);
        press("DressupScript.PurchasecoinsByAd");
        net::rewardShownAd();
        frames();
        // The store's ad adds 50 to the 950 from the packs; a reward credited twice would give
        // 1050, which the check two seconds later would catch.
        EXPECT_EQ(Database::Coins(), 1000);
        EXPECT_EQ(coinBar(), "1000");
        frames(120);
        EXPECT_EQ(Database::Coins(), 1000);
        press("Shop.BackBtn");
        EXPECT_FALSE(active(script_->Store));
    }
}

}  // namespace
}  // namespace dressup_testing
