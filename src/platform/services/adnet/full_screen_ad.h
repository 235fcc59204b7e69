#pragma once
// The four full-screen formats. Each is loaded through its static load(), handed out as a
// shared_ptr, shown at most once, and reports through six assignable event members. Events
// arrive on the ad layer's worker thread, or on the main thread inside pumpMainThread() when
// setRaiseAdEventsOnMainThread(true) was called.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/services/adnet/ad_types.h"

namespace platform::adnet {

class FullScreenAd {
  public:
    virtual ~FullScreenAd() = default;
    FullScreenAd(const FullScreenAd&) = delete;
    FullScreenAd& operator=(const FullScreenAd&) = delete;

    // True only for a loaded ad that has not been shown and not destroyed.
    bool canShowAd() const;
    // Releases the ad; it never calls back again (unless the events-after-destroy fault is on).
    void destroy();
    std::optional<ResponseInfo> getResponseInfo() const;

    AdFormat format() const { return format_; }
    const std::string& adUnitId() const { return unitId_; }
    uint64_t id() const { return id_; }

    std::function<void(AdValue)> onAdPaid;
    std::function<void()> onAdImpressionRecorded;
    std::function<void()> onAdClicked;
    std::function<void()> onAdFullScreenContentOpened;
    std::function<void()> onAdFullScreenContentClosed;
    std::function<void(AdError)> onAdFullScreenContentFailed;

  protected:
    FullScreenAd(AdFormat format, std::string unitId, uint64_t id, ResponseInfo info);
    void showAd(std::function<void(Reward)> rewardCallback);

  private:
    friend class SimulatedNetwork;
    AdFormat format_;
    std::string unitId_;
    uint64_t id_;
    ResponseInfo responseInfo_;
};

template <typename Ad>
using LoadCallback = std::function<void(std::shared_ptr<Ad>, std::optional<LoadAdError>)>;

class AppOpenAd : public FullScreenAd {
  public:
    static void load(const std::string& unitId, ScreenOrientation orientation,
                     const AdRequest& request, LoadCallback<AppOpenAd> callback);
    void show() { showAd(nullptr); }

  private:
    friend class SimulatedNetwork;
    using FullScreenAd::FullScreenAd;
};

class InterstitialAd : public FullScreenAd {
  public:
    static void load(const std::string& unitId, const AdRequest& request,
                     LoadCallback<InterstitialAd> callback);
    void show() { showAd(nullptr); }

  private:
    friend class SimulatedNetwork;
    using FullScreenAd::FullScreenAd;
};

class RewardedAd : public FullScreenAd {
  public:
    static void load(const std::string& unitId, const AdRequest& request,
                     LoadCallback<RewardedAd> callback);
    // The reward callback runs once the ad has been watched for its configured time.
    void show(std::function<void(Reward)> rewardCallback) { showAd(std::move(rewardCallback)); }

  private:
    friend class SimulatedNetwork;
    using FullScreenAd::FullScreenAd;
};

class RewardedInterstitialAd : public FullScreenAd {
  public:
    static void load(const std::string& unitId, const AdRequest& request,
                     LoadCallback<RewardedInterstitialAd> callback);
    void show(std::function<void(Reward)> rewardCallback) { showAd(std::move(rewardCallback)); }

  private:
    friend class SimulatedNetwork;
    using FullScreenAd::FullScreenAd;
};

}  // namespace platform::adnet
