#include "ads/ads_calling.h"

#include "platform/system/log.h"

namespace {
// The hooks act on the run's ad manager; a scene without one only says so.
AdsManager* manager(const char* hook) {
    AdsManager* ads = AdsManager::instance.get();
    if (!ads) platform::log::error(std::string("AdsCalling.") + hook + ": there is no AdsManager");
    return ads;
}
}  // namespace

void AdsCalling::ShowMrac() {
    if (AdsManager* ads = manager("ShowMrac")) ads->ShowMrec();
}

void AdsCalling::HideMrac() {
    if (AdsManager* ads = manager("HideMrac")) ads->HideMrec();
}

void AdsCalling::ShowBannerBtn() {
    if (AdsManager* ads = manager("ShowBannerBtn")) ads->ShowTopBanner();
}

void AdsCalling::HideBannerBtn() {
    if (AdsManager* ads = manager("HideBannerBtn")) ads->HideBanner();
}

// With no interstitial loaded this asks twice; each attempt that finds nothing logs and loads.
void AdsCalling::showInter() {
    AdsManager* ads = manager("showInter");
    if (!ads) return;
    if (!ads->IsInterstitialAdLoaded) ads->ShowInterstitialAd();
    ads->ShowInterstitialAd();
}

void AdsCalling::GetReward() {
    AdsManager* ads = manager("GetReward");
    if (!ads) return;
    ads->ShowRewardedAd([self = platform::Handle<AdsCalling>(this)](platform::adnet::Reward rwd) {
        if (AdsCalling* calling = self.get()) calling->RewardedNew(rwd);
    });
}

void AdsCalling::RewardedNew(platform::adnet::Reward) {
    platform::log::info("Rewarded Ads Calling ");
}

void AdsCalling::start() {
    if (AdsManager* ads = manager("start")) ads->ShowAppOpenAd();
}

// Every enabling adds one more listener and nothing removes them; the manager outlives this
// component, so the listener checks that its component still lives before it asks.
void AdsCalling::onEnable() {
    AdsManager* ads = manager("onEnable");
    if (!ads) return;
    ads->Events().onRewardedVideoAdRewarded.AddListener(
        [self = platform::Handle<AdsCalling>(this)] {
            if (AdsCalling* calling = self.get()) calling->GetReward();
        });
}
