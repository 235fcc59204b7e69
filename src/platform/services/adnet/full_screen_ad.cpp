/*
 * Loads, shows and releases full-screen ads on behalf of SimulatedNetwork, which keeps their state
 * by id. The public load functions differ in format and orientation and meet in one template,
 * which asks for an outcome, builds the ad and schedules the callback. An ad object carries its
 * id, unit, response details and handlers, and its other calls go back to the network.
 */
#include "platform/services/adnet/full_screen_ad.h"

#include "platform/services/adnet/simulated_network.h"

namespace platform::adnet {
namespace {

// Success or failure is settled during this call, but the callback hears of it only after the
// drawn latency. It gets either an ad and no error, or a null ad and the error.
template <typename Ad>
void loadFullScreen(AdFormat format, const std::string& unitId,
                    std::optional<ScreenOrientation> orientation, const AdRequest& request,
                    LoadCallback<Ad> callback) {
    SimulatedNetwork& network = SimulatedNetwork::get();
    RecordedRequest recorded;
    recorded.format = format;
    recorded.adUnitId = unitId;
    recorded.extras = request.extras;
    recorded.orientation = orientation;
    const SimulatedNetwork::LoadOutcome outcome = network.requestAd(recorded);
    std::shared_ptr<Ad> ad;
    if (!outcome.error) {
        ad = SimulatedNetwork::makeAd<Ad>(format, unitId, outcome);
        network.registerAd(ad);
    }
    // The scheduled callback must own the ad: the network's record holds only a weak reference, so
    // without this capture the ad would be gone when the function returns. An empty callback is
    // skipped, and the unit's state is still updated.
    network.scheduleLoadResult(outcome.latency, unitId, !outcome.error,
                               [ad, error = outcome.error, callback = std::move(callback)] {
                                   if (callback) callback(ad, error);
                               });
}

}  // namespace

FullScreenAd::FullScreenAd(AdFormat format, std::string unitId, uint64_t id, ResponseInfo info)
    : format_(format), unitId_(std::move(unitId)), id_(id), responseInfo_(std::move(info)) {}

bool FullScreenAd::canShowAd() const {
    return SimulatedNetwork::get().canShow(id_);
}

void FullScreenAd::destroy() {
    SimulatedNetwork::get().destroyAd(id_);
}

// Answers from the copy taken at load time, so it keeps working after destroy().
std::optional<ResponseInfo> FullScreenAd::getResponseInfo() const {
    return responseInfo_;
}

void FullScreenAd::showAd(std::function<void(Reward)> rewardCallback) {
    SimulatedNetwork::get().show(id_, std::move(rewardCallback));
}

void AppOpenAd::load(const std::string& unitId, ScreenOrientation orientation,
                     const AdRequest& request, LoadCallback<AppOpenAd> callback) {
    loadFullScreen<AppOpenAd>(AdFormat::AppOpen, unitId, orientation, request, std::move(callback));
}

void InterstitialAd::load(const std::string& unitId, const AdRequest& request,
                          LoadCallback<InterstitialAd> callback) {
    loadFullScreen<InterstitialAd>(AdFormat::Interstitial, unitId, std::nullopt, request,
                                   std::move(callback));
}

void RewardedAd::load(const std::string& unitId, const AdRequest& request,
                      LoadCallback<RewardedAd> callback) {
    loadFullScreen<RewardedAd>(AdFormat::Rewarded, unitId, std::nullopt, request,
                               std::move(callback));
}

void RewardedInterstitialAd::load(const std::string& unitId, const AdRequest& request,
                                  LoadCallback<RewardedInterstitialAd> callback) {
    loadFullScreen<RewardedInterstitialAd>(AdFormat::RewardedInterstitial, unitId, std::nullopt,
                                           request, std::move(callback));
}

}  // namespace platform::adnet
