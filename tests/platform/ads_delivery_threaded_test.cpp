// Which thread the ad layer calls back on: its own worker thread by default, the main thread
// inside pumpMainThread when the switch is set; and a manager-like client that hands ads from
// the worker to the main thread through a queue, as the game does, stays free of data races.
#include <gtest/gtest.h>

#include <atomic>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/services/adnet/mobile_ads.h"

namespace adnet = platform::adnet;

namespace {

// Events seen from any thread, with the thread they came on.
class Journal {
  public:
    void add(std::string what) {
        std::lock_guard lock(mutex_);
        entries_.push_back(std::move(what));
        onMain_.push_back(std::this_thread::get_id() == main_);
    }
    std::vector<std::string> entries() {
        std::lock_guard lock(mutex_);
        return entries_;
    }
    std::vector<bool> onMain() {
        std::lock_guard lock(mutex_);
        return onMain_;
    }

  private:
    std::mutex mutex_;
    const std::thread::id main_ = std::this_thread::get_id();
    std::vector<std::string> entries_;
    std::vector<bool> onMain_;
};

class DeliveryTest : public ::testing::Test {
  protected:
    void SetUp() override {
        adnet::resetForTesting();
        adnet::setSettings(adnet::instantSettings());
    }
    void TearDown() override { adnet::resetForTesting(); }
    void step(double dt = 0) {
        clock += dt;
        adnet::pumpMainThread(clock);
    }
    // Loads an interstitial whose load callback attaches recorders (on the delivery thread, as
    // the game's manager does) and hands the ad over through a locked slot.
    void loadRecorded() {
        adnet::InterstitialAd::load(adnet::kTestInterstitialUnit, {}, [this](auto ad, auto) {
            journal.add("loaded");
            ad->onAdFullScreenContentOpened = [this] { journal.add("opened"); };
            ad->onAdImpressionRecorded = [this] { journal.add("impression"); };
            ad->onAdPaid = [this](adnet::AdValue) { journal.add("paid"); };
            ad->onAdFullScreenContentClosed = [this] { journal.add("closed"); };
            std::lock_guard lock(slotMutex);
            slot = ad;
        });
    }
    std::shared_ptr<adnet::InterstitialAd> takeSlot() {
        std::lock_guard lock(slotMutex);
        return std::exchange(slot, nullptr);
    }

    double clock = 0;
    Journal journal;
    std::mutex slotMutex;
    std::shared_ptr<adnet::InterstitialAd> slot;
};

TEST_F(DeliveryTest, WithoutTheSwitchEverythingArrivesOnTheWorker) {
    loadRecorded();
    step();
    adnet::drainWorkerForTesting();
    auto ad = takeSlot();
    ASSERT_TRUE(ad);
    ad->show();
    adnet::closeShownAd();
    step();
    adnet::drainWorkerForTesting();
    EXPECT_EQ(journal.entries(),
              (std::vector<std::string>{"loaded", "opened", "impression", "paid", "closed"}));
    EXPECT_EQ(journal.onMain(), std::vector<bool>(5, false));
}

TEST_F(DeliveryTest, WithTheSwitchEverythingRunsInsideThePump) {
    adnet::setRaiseAdEventsOnMainThread(true);
    loadRecorded();
    adnet::drainWorkerForTesting();
    EXPECT_TRUE(journal.entries().empty());  // nothing before the frame
    step();
    auto ad = takeSlot();
    ASSERT_TRUE(ad);
    ad->show();
    adnet::closeShownAd();
    step();
    EXPECT_EQ(journal.entries().size(), 5u);
    EXPECT_EQ(journal.onMain(), std::vector<bool>(5, true));
}

TEST_F(DeliveryTest, WorkerSideReloadsAndMainThreadShowsRunTogether) {
    adnet::AdSettings settings = adnet::instantSettings();
    auto& inter = settings.format(adnet::AdFormat::Interstitial);
    inter.fillRate = 0.7;
    inter.latencyMax = 0.3;
    inter.openFailureRate = 0.1;
    adnet::setSettings(settings);

    std::atomic<int> closes{0};
    std::atomic<int> loads{0};
    std::mutex handoffMutex;
    std::deque<std::shared_ptr<adnet::InterstitialAd>> handoff;
    std::function<void()> load = [&] {
        loads.fetch_add(1);
        adnet::InterstitialAd::load(adnet::kTestInterstitialUnit, {}, [&](auto ad, auto error) {
            if (error) {
                load();  // retry from the worker thread
                return;
            }
            ad->onAdFullScreenContentClosed = [&] {
                closes.fetch_add(1);
                load();
            };
            ad->onAdFullScreenContentFailed = [&](adnet::AdError) { load(); };
            std::lock_guard lock(handoffMutex);
            handoff.push_back(ad);
        });
    };
    load();
    std::shared_ptr<adnet::InterstitialAd> held;
    for (int frame = 0; frame < 300; ++frame) {
        step(0.05);
        // Main-thread work while the worker delivers what this frame released.
        if (held && held->canShowAd()) held->show();
        if (frame % 3 == 0) adnet::closeShownAd();
        (void)adnet::overlayElements();
        (void)adnet::inspectorText();
        adnet::drainWorkerForTesting();
        std::lock_guard lock(handoffMutex);
        while (!handoff.empty()) {
            if (held) held->destroy();
            held = handoff.front();
            handoff.pop_front();
        }
    }
    adnet::drainWorkerForTesting();
    EXPECT_GT(closes.load(), 10);
    EXPECT_GT(loads.load(), closes.load());
}

TEST_F(DeliveryTest, ResetWhileTheWorkerHasWorkDropsItCleanly) {
    std::atomic<int> calls{0};
    for (int i = 0; i < 50; ++i) {
        adnet::RewardedAd::load(adnet::kTestRewardedUnit, {},
                                [&](auto, auto) { calls.fetch_add(1); });
    }
    step();
    adnet::resetForTesting();
    const int seen = calls.load();
    step(1);
    adnet::drainWorkerForTesting();
    EXPECT_EQ(calls.load(), seen);  // nothing from before the reset arrives after it
    EXPECT_TRUE(adnet::recordedRequests().empty());
}

}  // namespace
