/*
 * Gives component types and their operations the text names by which scene data refers to them,
 * such as `AdCountdownManager.DismissAd` in an ad event's binding.
 */
#include "ads/ads_components.h"

#include "ads/ad_countdown_manager.h"
#include "ads/ads_calling.h"
#include "ads/ads_manager.h"
#include "platform/scene/component_registry.h"

void registerAdsComponents() {
    platform::ComponentRegistry& registry = platform::ComponentRegistry::instance();
    // The strings are independent of the C++ names: renaming a method leaves its string as it was,
    // while changing a string breaks scene bindings that use the old one.
    registry.add<AdsManager>("AdsManager")
        .op("InitializeSDK", &AdsManager::InitializeSDK)
        .op("ShowAppOpenAd", &AdsManager::ShowAppOpenAd)
        .op("ShowInterstitialAd", &AdsManager::ShowInterstitialAd)
        .op("ShowRewardedInterstitialAd", &AdsManager::ShowRewardedInterstitialAd)
        .op("ShowTopBanner", &AdsManager::ShowTopBanner)
        .op("ShowBottomBanner", &AdsManager::ShowBottomBanner)
        .op("ShowTopAdaptiveBanner", &AdsManager::ShowTopAdaptiveBanner)
        .op("ShowBottomAdaptiveBanner", &AdsManager::ShowBottomAdaptiveBanner)
        .op("HideBanner", &AdsManager::HideBanner)
        .op("ShowMrec", &AdsManager::ShowMrec)
        .op("HideMrec", &AdsManager::HideMrec)
        .op("OpenAdsInspector", &AdsManager::OpenAdsInspector);
    registry.add<AdsCalling>("AdsCalling")
        .op("ShowMrac", &AdsCalling::ShowMrac)
        .op("HideMrac", &AdsCalling::HideMrac)
        .op("ShowBannerBtn", &AdsCalling::ShowBannerBtn)
        .op("HideBannerBtn", &AdsCalling::HideBannerBtn)
        .op("showInter", &AdsCalling::showInter)
        .op("GetReward", &AdsCalling::GetReward);
    // ShowAdDialogue has no entry here; code calls it through `instance`, while a scene button can
    // bind the dismissal.
    registry.add<AdCountdownManager>("AdCountdownManager")
        .op("DismissAd", &AdCountdownManager::DismissAd);
}
