#pragma once
// A banner view: a standard banner, a medium rectangle or an anchored adaptive banner at one
// screen anchor. It is visible from creation (it draws once an ad has loaded into it), and
// reports through seven assignable event members on the ad layer's delivery thread.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/services/adnet/ad_types.h"

namespace platform::adnet {

class BannerView {
  public:
    static std::shared_ptr<BannerView> create(const std::string& unitId, AdSize size,
                                              AdPosition position);
    BannerView(const BannerView&) = delete;
    BannerView& operator=(const BannerView&) = delete;

    // Later raises onBannerAdLoaded or onBannerAdLoadFailed.
    void loadAd(const AdRequest& request);
    void show();
    void hide();
    // Removes the view; it never calls back again (unless the events-after-destroy fault is on).
    void destroy();
    std::optional<ResponseInfo> getResponseInfo() const;

    const std::string& adUnitId() const { return unitId_; }
    AdSize size() const { return size_; }
    AdPosition position() const { return position_; }
    bool isVisible() const;
    uint64_t id() const { return id_; }

    std::function<void()> onBannerAdLoaded;
    std::function<void(LoadAdError)> onBannerAdLoadFailed;
    std::function<void(AdValue)> onAdPaid;
    std::function<void()> onAdImpressionRecorded;
    std::function<void()> onAdClicked;
    std::function<void()> onAdFullScreenContentOpened;
    std::function<void()> onAdFullScreenContentClosed;

  private:
    friend class SimulatedNetwork;
    BannerView(std::string unitId, AdSize size, AdPosition position, uint64_t id);
    std::string unitId_;
    AdSize size_;
    AdPosition position_;
    uint64_t id_;
};

}  // namespace platform::adnet
