#pragma once
// The one component through which the game talks to the ad network: set-up, requests, the unit
// identifiers, the handles of every loaded ad with their loaded flags, and the show and hide
// operations the scenes call through AdsManager::instance.
//
// Threads: every public operation runs on the main thread. Whatever thread the network calls
// back on (its own when raiseAdEventsOnMainThread is false), a callback only posts its work to
// the manager's inbox, which update() drains on the main thread in arrival order; so handles,
// flags and listeners are touched on the main thread only, and a close handler's new load never
// runs in the middle of the network's delivery of that show's reward.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "ads/ad_event.h"
#include "platform/scene/component.h"
#include "platform/services/adnet/mobile_ads.h"

class AdsManager : public platform::Component {
  public:
    struct IDs {
        std::string appOpen;
        std::string banner;
        std::string mrec;
        std::string inter;
        std::string rewarded;
        std::string rewardedInter;

        static constexpr const char* test_AppOpen = platform::adnet::kTestAppOpenUnit;
        static constexpr const char* test_Banner = platform::adnet::kTestBannerUnit;
        static constexpr const char* test_Mrec = platform::adnet::kTestBannerUnit;
        static constexpr const char* test_Inter = platform::adnet::kTestInterstitialUnit;
        static constexpr const char* test_Rewarded = platform::adnet::kTestRewardedUnit;
        static constexpr const char* test_RewardedInter =
            platform::adnet::kTestRewardedInterstitialUnit;
    };

    struct Event {
        ads::AdEvent onRewardedVideoAdRewarded;
        ads::AdEvent onRewardedInterAdRewarded;
    };

    // Takes the network's reward record; called at most once per ShowRewardedAd, on the main
    // thread, only when the reward was earned.
    using RewardedCallBack = std::function<void(platform::adnet::Reward rwd)>;

    AdsManager();
    ~AdsManager() override;

    static platform::Handle<AdsManager> instance;

    // --- set-up (ads_manager.cpp) ------------------------------------------------------------
    void InitializeSDK();
    void OpenAdsInspector();

    // --- full-screen formats (ads_manager_fullscreen.cpp) -----------------------------------
    void ShowAppOpenAd();
    void ShowInterstitialAd();
    void ShowRewardedAd(RewardedCallBack rewardGranted);
    void ShowRewardedInterstitialAd();
    void LoadRewardedAd();

    // --- banner and medium-rectangle views (ads_manager_banners.cpp) ------------------------
    void ShowTopBanner();
    void ShowBottomBanner();
    void ShowTopAdaptiveBanner();
    void ShowBottomAdaptiveBanner();
    void HideBanner();
    void ShowMrec();
    void HideMrec();

    // True while appOpenAd holds an ad, showable or not.
    bool IsAppOpenAdAvailable() const { return appOpenAd != nullptr; }
    Event& Events() { return events; }

    void readFields(platform::FieldReader& fields) override;
    void awake() override;
    void update() override;
    void onDestroy() override;

  private:
    // Fields, in the order the designers list them.
    std::string NPA = "0";
    std::shared_ptr<platform::adnet::AppOpenAd> appOpenAd;
    std::shared_ptr<platform::adnet::BannerView> bannerView;
    std::shared_ptr<platform::adnet::BannerView> mrecView;
    std::shared_ptr<platform::adnet::InterstitialAd> interstitialAd;
    std::shared_ptr<platform::adnet::RewardedAd> rewardedAd;
    std::shared_ptr<platform::adnet::RewardedInterstitialAd> rewardedInterstitialAd;
    platform::adnet::AdPosition bannerAdPosition = platform::adnet::AdPosition::Top;
    platform::adnet::AdPosition mrecAdPosition = platform::adnet::AdPosition::BottomRight;
    IDs ids;
    bool raiseAdEventsOnMainThread = false;
    Event events;

  public:
    bool testAds = false;
    // Atomic so that any thread may read or write them.
    std::atomic<bool> IsBannerAdLoaded{false};
    std::atomic<bool> IsMrecAdLoaded{false};
    std::atomic<bool> IsInterstitialAdLoaded{false};
    std::atomic<bool> IsRewardedInterstitialAdLoaded{false};
    std::atomic<bool> IsRewardedVideoAdLoaded{false};

  private:
    friend class AdsManagerTestAccess;  // tests reach the steps no public entry isolates

    // Work posted from the network's callbacks, run on the main thread by update().
    struct Inbox {
        std::mutex mutex;
        std::vector<std::function<void(AdsManager&)>> work;
        bool closed = false;
    };
    // Hands a network callback's work to the main thread; dropped once the manager is gone.
    class Poster {
      public:
        void operator()(std::function<void(AdsManager&)> work) const;

      private:
        friend class AdsManager;
        std::shared_ptr<Inbox> inbox;
    };
    // One rewarded show: the caller's callback, and whether this show has granted its reward.
    struct RewardedShow {
        RewardedCallBack callback;
        bool granted = false;
    };
    enum class AdUnit { AppOpen, Banner, Mrec, Inter, Rewarded, RewardedInter };
    enum class ViewKind { Banner, AdaptiveBanner, Mrec };

    Poster poster() const;
    void drainInbox();
    void closeInbox();

    // Set-up.
    void OnMobileAdsInitialized();
    platform::adnet::AdRequest GetAdRequest() const;
    std::string unitId(AdUnit unit) const;

    // Full-screen formats.
    void LoadAppOpenAd();
    void LoadInterstitialAd();
    void LoadRewardedInterstitialAd();
    void RegisterAppOpenEventHandlers(const std::shared_ptr<platform::adnet::AppOpenAd>& ad);
    void RegisterInterstitialEventHandlers(
        const std::shared_ptr<platform::adnet::InterstitialAd>& ad);
    void RegisterRewardedAdEventHandlers(const std::shared_ptr<platform::adnet::RewardedAd>& ad);
    void RegisterRewardedInterstitialEventHandlers(
        const std::shared_ptr<platform::adnet::RewardedInterstitialAd>& ad);
    void attachFullScreenHandlers(platform::adnet::FullScreenAd& ad);
    void onFullScreenLoaded(platform::adnet::AdFormat format,
                            std::shared_ptr<platform::adnet::FullScreenAd> ad,
                            const std::optional<platform::adnet::LoadAdError>& error);
    void loadFullScreen(platform::adnet::AdFormat format);
    std::atomic<bool>* loadedFlag(platform::adnet::AdFormat format);
    void destroyAd(platform::adnet::FullScreenAd& ad);
    void grantRewarded(RewardedShow& show, const platform::adnet::Reward& reward);
    void grantRewardedInterstitial(RewardedShow& show, const platform::adnet::Reward& reward);

    // Banner and medium-rectangle views.
    void ShowBanner(platform::adnet::AdPosition adPosition);
    void ShowAdaptiveBanner(platform::adnet::AdPosition adPosition);
    void showInBannerSlot(platform::adnet::AdPosition adPosition, void (AdsManager::*load)());
    void ShowMrecAd(platform::adnet::AdPosition adPosition);
    void CreateBannerView();
    void CreateMrecView();
    void LoadBannerAd();
    void LoadMrecAd();
    void RequestAdaptiveBanner();
    void DestroyBanner();
    void DestroyMrec();
    void RegisterBannerAdEventHandlers(const std::shared_ptr<platform::adnet::BannerView>& ad);
    void RegisterAdaptiveBannerAdEventHandlers(
        const std::shared_ptr<platform::adnet::BannerView>& ad);
    void RegisterMrecAdEventHandlers();
    void attachViewHandlers(platform::adnet::BannerView& view, ViewKind kind);
    void destroyView(platform::adnet::BannerView& view);

    // Ads and views this manager destroyed: whatever they still deliver is dropped.
    bool wasDestroyed(uint64_t id) const { return destroyed_.contains(id); }

    std::shared_ptr<Inbox> inbox_ = std::make_shared<Inbox>();
    std::set<uint64_t> destroyed_;
    bool duplicate_ = false;  // a later copy that removes itself
};
