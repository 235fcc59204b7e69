#pragma once
// Button hooks over the ad manager, and a listener that asks for another rewarded ad whenever
// a rewarded ad grants its reward.
#include "ads/ads_manager.h"
#include "platform/scene/component.h"

class AdsCalling : public platform::Component {
  public:
    void ShowMrac();
    void HideMrac();
    void ShowBannerBtn();
    void HideBannerBtn();
    void showInter();
    void GetReward();
    void RewardedNew(platform::adnet::Reward rwd);

    void start() override;
    void onEnable() override;
};
