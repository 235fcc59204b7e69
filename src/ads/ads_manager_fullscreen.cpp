// The four full-screen formats of the ad manager: load, load result, the six event handlers,
// show, and the rewards of the two rewarded formats.
#include <fmt/format.h>

#include "ads/ads_manager.h"
#include "platform/system/log.h"

namespace ads_net = platform::adnet;
using ads_net::AdFormat;

namespace {

// Loads, shows and replaces the ads of the four full-screen formats, holding one ad per format. A
// show call displays the held ad if it can be shown; otherwise it logs that and starts a load, and
// the caller has to ask again later. Load results and ad events are posted to the inbox and
// handled on the main thread, where a loaded ad is stored and given its handlers. Closing an ad
// starts the next load of its format, so the cycle continues without further calls. Rewards take a
// separate path, tied to the single show that earned them.
struct FullScreenTexts {
    const char* load;
    const char* loadFailed;
    const char* loaded;
    const char* paid;
    const char* impression;
    const char* click;
    const char* opened;
    const char* closed;
    const char* failedToOpen;
    const char* notReady;
    platform::LogLevel notReadyLevel;
    const char* showing;  // null when the show writes no line
};

const FullScreenTexts kAppOpen{
    "Loading the app open ad.",
    "app open ad failed to load an ad with error : ",
    "App open ad loaded with response : ",
    "App open ad paid {0} {1}.",
    "App open ad recorded an impression.",
    "App open ad was clicked.",
    "App open ad full screen content opened.",
    "App open ad full screen content closed.",
    "App open ad failed to open full screen content with error : ",
    "App open ad is not ready yet.",
    platform::LogLevel::Error,
    "Showing app open ad.",
};

// The one table with notReadyLevel Info: an interstitial that isn't ready is logged as ordinary
// information, while the other three formats log an error.
const FullScreenTexts kInterstitial{
    "Loading the interstitial ad.",
    "interstitial ad failed to load an ad with error : ",
    "Interstitial ad loaded with response : ",
    "Interstitial ad paid {0} {1}.",
    "Interstitial ad recorded an impression.",
    "Interstitial ad was clicked.",
    "Interstitial ad full screen content opened.",
    "Interstitial ad full screen content closed.",
    "Interstitial ad failed to open full screen content with error : ",
    "Interstitial ad is not ready yet.",
    platform::LogLevel::Info,
    "Showing interstitial ad.",
};

const FullScreenTexts kRewarded{
    "Loading the rewarded ad.",
    "Rewarded ad failed to load an ad with error : ",
    "Rewarded ad loaded with response : ",
    "Rewarded ad paid {0} {1}.",
    "Rewarded ad recorded an impression.",
    "Rewarded ad was clicked.",
    "Rewarded ad full screen content opened.",
    "Rewarded ad full screen content closed.",
    "Rewarded ad failed to open full screen content with error : ",
    "Rewarded ad is not ready yet.",
    platform::LogLevel::Error,
    nullptr,
};

const FullScreenTexts kRewardedInterstitial{
    "Loading the rewarded interstitial ad.",
    "rewarded interstitial ad failed to load an ad with error : ",
    "Rewarded interstitial ad loaded with response : ",
    "Rewarded interstitial ad paid {0} {1}.",
    "Rewarded interstitial ad recorded an impression.",
    "Rewarded interstitial ad was clicked.",
    "Rewarded interstitial ad full screen content opened.",
    "Rewarded interstitial ad full screen content closed.",
    "Rewarded interstitial ad failed to open full screen content with error : ",
    "Rewarded Interstitial ad is not ready yet.",
    platform::LogLevel::Error,
    nullptr,
};

// Returns a reference to a constant that lives as long as the program, so event handlers can keep
// it. The default branch takes every format not listed, so a new format would log with the
// rewarded interstitial texts until it gets its own case.
const FullScreenTexts& textsOf(AdFormat format) {
    switch (format) {
        case AdFormat::AppOpen:
            return kAppOpen;
        case AdFormat::Interstitial:
            return kInterstitial;
        case AdFormat::Rewarded:
            return kRewarded;
        default:
            return kRewardedInterstitial;
    }
}

// Appends the value's toString() when there is one and otherwise returns the text alone, as for a
// failed load that brought neither an ad nor an error.
template <typename Text>
std::string withSuffix(const char* text, const std::optional<Text>& suffix) {
    return suffix ? text + suffix->toString() : std::string(text);
}

}  // namespace

// --- load ------------------------------------------------------------------------------------

void AdsManager::LoadAppOpenAd() {
    // The held ad is given up before the request goes out, so the slot is empty and
    // IsAppOpenAdAvailable() is false until a result is stored. Calling this while an ad is ready
    // throws that ad away.
    if (appOpenAd) {
        destroyAd(*appOpenAd);
        appOpenAd.reset();
    }
    platform::log::info(kAppOpen.load);
    // The callback captures a Poster rather than this, because the result may arrive after the
    // manager is gone; the post is then dropped. Ad and error are copied into the posted work,
    // since it runs after the callback has returned.
    ads_net::AppOpenAd::load(unitId(AdUnit::AppOpen), ads_net::ScreenOrientation::Portrait,
                             GetAdRequest(), [post = poster()](auto ad, auto error) {
                                 post([ad, error](AdsManager& m) {
                                     m.onFullScreenLoaded(AdFormat::AppOpen, ad, error);
                                 });
                             });
}

// Leaves IsInterstitialAdLoaded alone. The callers in this file, the close handler and
// ShowInterstitialAd, clear it first; a new caller has to do the same, or the flag stays true
// while the slot is empty.
void AdsManager::LoadInterstitialAd() {
    if (interstitialAd) {
        destroyAd(*interstitialAd);
        interstitialAd.reset();
    }
    platform::log::info(kInterstitial.load);
    ads_net::InterstitialAd::load(unitId(AdUnit::Inter), GetAdRequest(),
                                  [post = poster()](auto ad, auto error) {
                                      post([ad, error](AdsManager& m) {
                                          m.onFullScreenLoaded(AdFormat::Interstitial, ad, error);
                                      });
                                  });
}

// Can also be called by the scenes directly. Destroying an ad whose show has already earned a
// reward doesn't cancel that reward, because the grant doesn't check destroyed_.
void AdsManager::LoadRewardedAd() {
    if (rewardedAd) {
        destroyAd(*rewardedAd);
        rewardedAd.reset();
    }
    platform::log::info(kRewarded.load);
    ads_net::RewardedAd::load(unitId(AdUnit::Rewarded), GetAdRequest(),
                              [post = poster()](auto ad, auto error) {
                                  post([ad, error](AdsManager& m) {
                                      m.onFullScreenLoaded(AdFormat::Rewarded, ad, error);
                                  });
                              });
}

// As with the interstitial, the loaded flag is cleared by the caller and not here.
void AdsManager::LoadRewardedInterstitialAd() {
    if (rewardedInterstitialAd) {
        destroyAd(*rewardedInterstitialAd);
        rewardedInterstitialAd.reset();
    }
    platform::log::info(kRewardedInterstitial.load);
    ads_net::RewardedInterstitialAd::load(
        unitId(AdUnit::RewardedInter), GetAdRequest(), [post = poster()](auto ad, auto error) {
            post([ad, error](AdsManager& m) {
                m.onFullScreenLoaded(AdFormat::RewardedInterstitial, ad, error);
            });
        });
}

// Lets the shared close handler restart the right load from the format alone. Banner has no
// full-screen load, so it does nothing.
void AdsManager::loadFullScreen(AdFormat format) {
    switch (format) {
        case AdFormat::AppOpen:
            return LoadAppOpenAd();
        case AdFormat::Interstitial:
            return LoadInterstitialAd();
        case AdFormat::Rewarded:
            return LoadRewardedAd();
        case AdFormat::RewardedInterstitial:
            return LoadRewardedInterstitialAd();
        case AdFormat::Banner:
            return;
    }
}

void AdsManager::onFullScreenLoaded(AdFormat format, std::shared_ptr<ads_net::FullScreenAd> ad,
                                    const std::optional<ads_net::LoadAdError>& error) {
    const FullScreenTexts& texts = textsOf(format);
    // An ad that arrives together with an error counts as a failure too. Slot and flag are left as
    // they are and no retry is scheduled; the next show call that finds no showable ad starts a
    // new load.
    if (!ad || error) {
        platform::log::error(withSuffix(texts.loadFailed, error));
        return;
    }
    platform::log::info(withSuffix(texts.loaded, ad->getResponseInfo()));
    // Formats without a flag yield null here, so the pointer has to be tested before writing.
    if (std::atomic<bool>* flag = loadedFlag(format)) *flag = true;
    // A later load replaces the held ad without destroying it; its handlers keep logging.
    switch (format) {
        case AdFormat::AppOpen:
            // The cast is unchecked and relies on each load method passing the format that belongs
            // to its own ad type. A mismatched pair would be undefined behaviour.
            appOpenAd = std::static_pointer_cast<ads_net::AppOpenAd>(ad);
            return RegisterAppOpenEventHandlers(appOpenAd);
        case AdFormat::Interstitial:
            interstitialAd = std::static_pointer_cast<ads_net::InterstitialAd>(ad);
            return RegisterInterstitialEventHandlers(interstitialAd);
        case AdFormat::Rewarded:
            rewardedAd = std::static_pointer_cast<ads_net::RewardedAd>(ad);
            return RegisterRewardedAdEventHandlers(rewardedAd);
        case AdFormat::RewardedInterstitial:
            rewardedInterstitialAd = std::static_pointer_cast<ads_net::RewardedInterstitialAd>(ad);
            return RegisterRewardedInterstitialEventHandlers(rewardedInterstitialAd);
        case AdFormat::Banner:
            return;
    }
}

// Only the two interstitial formats have a flag that these handlers maintain; for app open and
// rewarded ads the result is null.
std::atomic<bool>* AdsManager::loadedFlag(AdFormat format) {
    if (format == AdFormat::Interstitial) return &IsInterstitialAdLoaded;
    if (format == AdFormat::RewardedInterstitial) return &IsRewardedInterstitialAdLoaded;
    return nullptr;
}

void AdsManager::destroyAd(ads_net::FullScreenAd& ad) {
    // Recorded so that events of this ad still waiting in the inbox are ignored. The slot isn't
    // touched, so each caller resets it right after.
    destroyed_.insert(ad.id());
    ad.destroy();
}

// --- events ----------------------------------------------------------------------------------

void AdsManager::RegisterAppOpenEventHandlers(const std::shared_ptr<ads_net::AppOpenAd>& ad) {
    attachFullScreenHandlers(*ad);
}
void AdsManager::RegisterInterstitialEventHandlers(
    const std::shared_ptr<ads_net::InterstitialAd>& ad) {
    attachFullScreenHandlers(*ad);
}
void AdsManager::RegisterRewardedAdEventHandlers(const std::shared_ptr<ads_net::RewardedAd>& ad) {
    attachFullScreenHandlers(*ad);
}
void AdsManager::RegisterRewardedInterstitialEventHandlers(
    const std::shared_ptr<ads_net::RewardedInterstitialAd>& ad) {
    attachFullScreenHandlers(*ad);
}

void AdsManager::attachFullScreenHandlers(ads_net::FullScreenAd& ad) {
    // The handlers capture the ad's id, never the ad: the ad owns them. An ad this manager has
    // destroyed is silent whatever the network still delivers for it. One that a later load
    // replaced without destroying it keeps all six handlers: its close clears the flag and
    // starts the next load (which destroys the held ad), its failure to open clears the flag.
    const uint64_t id = ad.id();
    const AdFormat format = ad.format();
    const FullScreenTexts& texts = textsOf(format);
    // Copied into every handler, so none of them needs a pointer to the manager; the posted work
    // receives the manager as its argument when it runs.
    const Poster post = poster();

    auto logOnly = [post, id](std::string line) {
        post([id, line](AdsManager& m) {
            if (!m.wasDestroyed(id)) platform::log::info(line);
        });
    };
    ad.onAdPaid = [post, id, &texts](ads_net::AdValue value) {
        post([id, &texts, value](AdsManager& m) {
            if (m.wasDestroyed(id)) return;
            platform::log::info(
                fmt::format(fmt::runtime(texts.paid), value.value, value.currencyCode));
        });
    };
    ad.onAdImpressionRecorded = [logOnly, &texts] { logOnly(texts.impression); };
    ad.onAdClicked = [logOnly, &texts] { logOnly(texts.click); };
    ad.onAdFullScreenContentOpened = [logOnly, &texts] { logOnly(texts.opened); };
    ad.onAdFullScreenContentClosed = [post, id, format, &texts] {
        post([id, format, &texts](AdsManager& m) {
            // Also guards against a repeated close. The first one reloads, which destroys the held
            // ad and records its id, so a second close from that same ad stops here instead of
            // starting another load.
            if (m.wasDestroyed(id)) return;
            platform::log::info(texts.closed);
            // Cleared before the reload, since the load methods don't do it. The new result can't
            // overtake this step, as it has to pass through the inbox first.
            if (std::atomic<bool>* flag = m.loadedFlag(format)) *flag = false;
            m.loadFullScreen(format);
        });
    };
    ad.onAdFullScreenContentFailed = [post, id, format, &texts](ads_net::AdError error) {
        post([id, format, &texts, error](AdsManager& m) {
            if (m.wasDestroyed(id)) return;
            platform::log::error(texts.failedToOpen + error.toString());
            // Unlike a close, a failure to open starts no load. The ad stays in its slot, and the
            // next show call replaces it if canShowAd() is false.
            if (std::atomic<bool>* flag = m.loadedFlag(format)) *flag = false;
        });
    };
}

// --- show ------------------------------------------------------------------------------------

void AdsManager::ShowAppOpenAd() {
    // An ad can be held and still not be showable, so both tests are needed. In that case
    // LoadAppOpenAd below destroys it and asks for a new one; the new ad isn't shown on arrival
    // but waits for the next call.
    if (appOpenAd && appOpenAd->canShowAd()) {
        platform::log::info(kAppOpen.showing);
        appOpenAd->show();
        return;
    }
    platform::log::write(kAppOpen.notReadyLevel, kAppOpen.notReady);
    LoadAppOpenAd();
}

void AdsManager::ShowInterstitialAd() {
    if (interstitialAd && interstitialAd->canShowAd()) {
        platform::log::info(kInterstitial.showing);
        interstitialAd->show();
        return;
    }
    platform::log::write(kInterstitial.notReadyLevel, kInterstitial.notReady);
    // The load below destroys any held ad, so the flag must drop now. It turns true again when a
    // load succeeds.
    IsInterstitialAdLoaded = false;
    LoadInterstitialAd();
}

void AdsManager::ShowRewardedAd(RewardedCallBack rewardGranted) {
    if (rewardedAd && rewardedAd->canShowAd()) {
        // Shared, because the reward handler and each piece of posted work are separate copies.
        // All of them must see the same granted value, or a reward reported twice would be paid
        // twice.
        auto show = std::make_shared<RewardedShow>();
        show->callback = std::move(rewardGranted);
        rewardedAd->show([post = poster(), show](ads_net::Reward reward) {
            post([show, reward](AdsManager& m) { m.grantRewarded(*show, reward); });
        });
        return;
    }
    // The request is not remembered: its callback is dropped.
    platform::log::write(kRewarded.notReadyLevel, kRewarded.notReady);
    LoadRewardedAd();
}

void AdsManager::ShowRewardedInterstitialAd() {
    if (rewardedInterstitialAd && rewardedInterstitialAd->canShowAd()) {
        // The callback stays empty, as this format announces its reward only through the
        // onRewardedInterAdRewarded event.
        auto show = std::make_shared<RewardedShow>();
        rewardedInterstitialAd->show([post = poster(), show](ads_net::Reward reward) {
            post([show, reward](AdsManager& m) { m.grantRewardedInterstitial(*show, reward); });
        });
        return;
    }
    platform::log::write(kRewardedInterstitial.notReadyLevel, kRewardedInterstitial.notReady);
    IsRewardedInterstitialAdLoaded = false;
    LoadRewardedInterstitialAd();
}

// --- rewards ---------------------------------------------------------------------------------

// A show grants its reward once, however often the network reports it. The reward belongs to
// the show, not to the held ad, so it is granted even when the ad was destroyed meanwhile.
void AdsManager::grantRewarded(RewardedShow& show, const ads_net::Reward& reward) {
    if (show.granted) return;
    // Set before any listener runs, so the show already counts as granted whatever the listeners
    // do. If the network reports twice, the first report runs the event and the callback, and the
    // second returns at the test above. A new show started from the callback has its own record
    // and can grant again.
    show.granted = true;
    events.onRewardedVideoAdRewarded.Invoke();
    // The callback is optional, and calling an empty std::function would throw. It runs after the
    // event's listeners.
    if (show.callback) show.callback(reward);
    platform::log::info(fmt::format("Rewarded ad rewarded the user. Type: {0}, amount: {1}.",
                                    reward.type, reward.amount));
}

void AdsManager::grantRewardedInterstitial(RewardedShow& show, const ads_net::Reward& reward) {
    if (show.granted) return;
    show.granted = true;
    events.onRewardedInterAdRewarded.Invoke();
    // Type coins with amount 10 ends the line with "Type: coins, amount: 10."
    platform::log::info(
        fmt::format("Rewarded interstitial ad rewarded the user. Type: {0}, amount: {1}.",
                    reward.type, reward.amount));
}
