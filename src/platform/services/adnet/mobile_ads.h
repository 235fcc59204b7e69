#pragma once
// The ad network layer: a simulated network behind the operations a phone ad SDK offers.
//
// Usage (main thread):
//   namespace adnet = platform::adnet;
//   adnet::loadSettings(path);                        // or adnet::setSettings(...) in tests
//   adnet::RequestConfiguration config;
//   config.testDeviceIds.push_back(adnet::kTestDeviceId);
//   adnet::setRequestConfiguration(config);
//   adnet::setRaiseAdEventsOnMainThread(true);        // else callbacks come on the worker thread
//   adnet::initialize([](const adnet::AdapterStatusMap& status) { ... });
//   adnet::AdRequest request;
//   request.extras["npa"] = "0";
//   adnet::InterstitialAd::load(adnet::kTestInterstitialUnit, request,
//       [](std::shared_ptr<adnet::InterstitialAd> ad, std::optional<adnet::LoadAdError> error) {
//           if (ad) ad->onAdFullScreenContentClosed = [] { ... };
//       });
//   ... later: if (ad->canShowAd()) ad->show();
//   rewarded->show([](adnet::Reward reward) { ... });  // after the watch time
//   auto banner = adnet::BannerView::create(adnet::kTestBannerUnit,
//       adnet::AdSize::anchoredAdaptive(adnet::AdSize::FullWidth), adnet::AdPosition::Top);
//   banner->loadAd(adnet::AdRequest{});
// Every frame the engine calls adnet::pumpMainThread(gameTime): it advances the network's clock
// (latencies and watch timers are game time), releases what is due to the worker thread and
// runs the callbacks queued for the main thread. The renderer draws adnet::overlayElements();
// pointer input goes to adnet::handlePointerDown/handleClick first.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/adnet/ad_overlay.h"
#include "platform/services/adnet/ad_settings.h"
#include "platform/services/adnet/ad_types.h"
#include "platform/services/adnet/banner_view.h"
#include "platform/services/adnet/full_screen_ad.h"

namespace platform::adnet {

void setRequestConfiguration(const RequestConfiguration& configuration);
RequestConfiguration getRequestConfiguration();

// When true every callback and event is queued to the main thread and runs inside
// pumpMainThread(); when false they run on the layer's own worker thread.
void setRaiseAdEventsOnMainThread(bool onMainThread);
bool raiseAdEventsOnMainThread();

// Calls `completion` once with each adapter's status.
void initialize(std::function<void(const AdapterStatusMap&)> completion);

// Opens the inspector overlay; `closed` runs when it closes, with an error when it cannot
// open (this machine is not in the test-device list, or it is already open).
void openAdInspector(std::function<void(std::optional<AdInspectorError>)> closed);

// Once per frame, on the main thread.
void pumpMainThread(double gameTimeSeconds);
// When true (headless runs), pumpMainThread returns only once the worker thread has run every
// callback it released, so worker-thread delivery happens in game time and a run is the same
// under its seed at any speed. Off by default: the worker then runs at its own pace.
void setWorkerDeliveryInStep(bool inStep);
double simulationTime();

// What the game asked the network for, in request order.
struct RecordedRequest {
    uint64_t serial = 0;
    AdFormat format = AdFormat::Banner;
    std::string adUnitId;
    std::map<std::string, std::string> extras;
    std::optional<ScreenOrientation> orientation;  // app-open loads only
    std::optional<AdSize> size;                    // banner views only
    std::optional<AdPosition> position;            // banner views only
    std::vector<std::string> testDeviceIds;        // the configuration at request time
    double gameTime = 0;
};
std::vector<RecordedRequest> recordedRequests();

// Blocks until the worker thread has run everything released to it so far. Main thread only
// (from a callback on the worker it would wait for itself), as is resetForTesting.
void drainWorkerForTesting();
// Drops every pending callback, ad, view and request record; restores the default settings,
// the empty configuration, the worker-thread delivery and the clock at zero.
void resetForTesting();

}  // namespace platform::adnet
