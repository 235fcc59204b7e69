/*
 * Declares one shared object, reached through get(), that stands in for an ad server, with state
 * for full-screen ads, banners and an inspector. A load begins in requestAd, whose LoadOutcome
 * carries the id and response info that makeAd puts into the ad object. Callers then name ads and
 * banners by id, and ads_ and banners_ map those ids to records. Callbacks are held as Task
 * values, first in scheduled_ by due time, with workerQueue_ as the queue for the worker thread.
 * The private state sits beside mutex_, which the private helpers expect their caller to hold
 * already.
 */
#pragma once
// The simulated network behind the ad classes: one clock (game time), one lock, the callbacks
// waiting for their time, and the worker thread that delivers them. Internal to the ad layer;
// game code uses mobile_ads.h.
#include <array>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/services/adnet/ad_overlay.h"
#include "platform/services/adnet/ad_settings.h"
#include "platform/services/adnet/banner_view.h"
#include "platform/services/adnet/full_screen_ad.h"
#include "platform/services/adnet/mobile_ads.h"

namespace platform::adnet {

// Calls a copy of an event member, so a handler that reassigns its own member stays valid.
template <typename Handler, typename... Args>
void raiseEvent(const Handler& handler, Args&&... args) {
    Handler copy = handler;
    // An empty handler is skipped, so an event nobody listens to is harmless; calling an empty
    // std::function would throw std::bad_function_call.
    if (copy) copy(std::forward<Args>(args)...);
}

inline bool isRewardedFormat(AdFormat format) {
    return format == AdFormat::Rewarded || format == AdFormat::RewardedInterstitial;
}

class SimulatedNetwork {
  public:
    static SimulatedNetwork& get();
    ~SimulatedNetwork();

    void setSettings(const AdSettings& settings);
    AdSettings settings();
    void setConfiguration(const RequestConfiguration& configuration);
    RequestConfiguration configuration();
    void setMainThread(bool onMainThread);
    bool mainThread();
    void initialize(std::function<void(const AdapterStatusMap&)> completion);
    void openInspector(std::function<void(std::optional<AdInspectorError>)> closed);

    // What a load request will bring: drawn at request time so that the outcome depends only
    // on the seed and the order of requests, never on thread timing.
    struct LoadOutcome {
        double latency = 0;
        std::optional<LoadAdError> error;
        // Ids are counted from 1 by nextId_, so the default 0 can mean that no ad belongs to this
        // outcome.
        uint64_t adId = 0;
        ResponseInfo info;
    };
    LoadOutcome requestAd(RecordedRequest request);
    template <typename Ad>
    static std::shared_ptr<Ad> makeAd(AdFormat format, const std::string& unitId,
                                      const LoadOutcome& outcome) {
        // Calling new here, inside the class, works even when the ad's constructor is open to this
        // class alone as a friend. std::make_shared would need a constructor that it can reach
        // itself.
        return std::shared_ptr<Ad>(new Ad(format, unitId, outcome.adId, outcome.info));
    }
    static std::shared_ptr<BannerView> makeView(const std::string& unitId, AdSize size,
                                                AdPosition position, uint64_t id) {
        return std::shared_ptr<BannerView>(new BannerView(unitId, size, position, id));
    }
    void registerAd(const std::shared_ptr<FullScreenAd>& ad);
    // Delivers a load result after `latency`; it is not tied to any ad's lifetime.
    void scheduleLoadResult(double latency, const std::string& unitId, bool filled,
                            std::function<void()> deliver);

    bool canShow(uint64_t adId);
    void show(uint64_t adId, std::function<void(Reward)> rewardCallback);
    void destroyAd(uint64_t adId);

    uint64_t createBanner(const std::string& unitId, AdSize size, AdPosition position);
    void registerBanner(const std::shared_ptr<BannerView>& view);
    void loadBanner(uint64_t viewId, const AdRequest& request);
    void setBannerVisible(uint64_t viewId, bool visible);
    bool bannerVisible(uint64_t viewId);
    void destroyBanner(uint64_t viewId);
    std::optional<ResponseInfo> bannerResponse(uint64_t viewId);

    void setDeliveryInStep(bool inStep);
    void pump(double gameTime);
    double now();
    void drainWorker();
    void reset();
    std::vector<RecordedRequest> requests();

    std::vector<OverlayElement> overlay();
    bool pointerDown(float x, float y);
    bool click(float x, float y);
    void closeShown();
    void rewardShown();
    std::optional<std::string> shownFormat();
    std::optional<Rect> closeRect();
    std::string inspectorText();
    bool inspectorOpen();
    void closeInspector();

  private:
    SimulatedNetwork();

    struct Task {
        // Defaults to 0 while generation_ starts at 1, so a task that was never stamped does not
        // match the network's first generation.
        uint64_t generation = 0;
        uint64_t ownerId = 0;  // the ad or view whose destruction silences it; 0 for none
        std::function<void()> run;
    };
    enum class AdState { Ready, Showing, Spent };
    struct AdRecord {
        // Weak, so the record does not keep the ad alive once its other owners let go. Lock it and
        // check for null before each use.
        std::weak_ptr<FullScreenAd> ad;
        AdState state = AdState::Ready;
        bool destroyed = false;
    };
    struct BannerRecord {
        std::weak_ptr<BannerView> view;
        // Unit, size and position are held here as well as in the view, so they can be read
        // without locking the weak pointer.
        std::string unitId;
        AdSize size;
        AdPosition position = AdPosition::Top;
        bool visible = true;
        bool loaded = false;
        bool impressionDone = false;
        bool destroyed = false;
        std::optional<ResponseInfo> info;
    };
    struct ShownAd {
        // Strong, unlike the pointer in AdRecord: the ad on screen stays alive until shown_ is
        // cleared, even if its other owners drop it.
        std::shared_ptr<FullScreenAd> ad;
        double shownAt = 0;
        std::function<void(Reward)> rewardCallback;
        bool rewardEarned = false;
    };
    struct UnitStats {
        AdFormat format = AdFormat::Banner;
        int requests = 0;
        int filled = 0;
        int failed = 0;
        std::string state = "not requested";
    };

    // All private helpers expect mutex_ to be held.
    void schedule(double delay, uint64_t ownerId, std::function<void()> run);
    bool shouldRun(const Task& task);
    bool isDestroyed(uint64_t id) const;
    std::optional<AdFormat> formatOfUnit(const std::string& unitId) const;
    double draw(AdFormat format);
    void earnReward();
    void scheduleReward(const ShownAd& shown);
    void closeShownLocked();
    bool closeAllowed() const;
    void noteUnit(const std::string& unitId, const std::string& state);
    std::string inspectorTextLocked() const;
    void closeInspectorLocked();
    void bannerImpression(const BannerRecord& record, uint64_t viewId);
    std::vector<std::shared_ptr<BannerView>> bannersAt(float x, float y);
    void runTask(Task& task);
    void workerLoop();

    // Both condition variables belong with this mutex. Change stop_, workerBusy_ and the queue
    // while holding it, or a waiting thread can miss the wake-up.
    std::mutex mutex_;
    std::condition_variable workerWake_;
    std::condition_variable workerIdle_;
    bool stop_ = false;
    bool workerBusy_ = false;
    uint64_t generation_ = 1;

    AdSettings settings_;
    RequestConfiguration configuration_;
    bool mainThread_ = false;
    bool deliveryInStep_ = false;
    double now_ = 0;
    uint64_t nextSeq_ = 1;
    uint64_t nextId_ = 1;
    // One engine for each format, so extra draws for one format need not shift the sequence
    // another format sees.
    std::array<std::mt19937_64, kAdFormatCount> rng_;

    // The second half of the key keeps tasks with equal due times apart and in order: (1.5, 4)
    // runs before (1.5, 7), and both come before (2.0, 1). With the time alone as key, the second
    // task due at 1.5 would find its place taken.
    std::map<std::pair<double, uint64_t>, Task> scheduled_;  // by due time, then request order
    std::deque<Task> workerQueue_;
    std::vector<RecordedRequest> requests_;
    std::map<uint64_t, AdRecord> ads_;
    std::map<uint64_t, BannerRecord> banners_;
    std::map<std::string, UnitStats> units_;
    std::optional<ShownAd> shown_;
    bool inspectorOpen_ = false;
    std::function<void(std::optional<AdInspectorError>)> inspectorClosed_;

    // Declared last, so the mutex, the conditions and the queue exist before it is constructed,
    // and it is destroyed before them. It must be joined by then, since destroying a joinable
    // std::thread ends the process.
    std::thread worker_;
};

}  // namespace platform::adnet
