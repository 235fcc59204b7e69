// The banner and medium-rectangle views of the ad manager: show, create, load, destroy and the
// seven view events. The fixed and the adaptive banner share one slot and one position.
#include <fmt/format.h>

#include "ads/ads_manager.h"
#include "platform/system/log.h"

namespace ads_net = platform::adnet;
using ads_net::AdPosition;

namespace {

// Keeps up to two ad views alive, one in the slot shared by both banner kinds and one for the
// medium rectangle, and turns their network events into log lines and loaded flags. A show request
// reuses the view in its slot when the position matches; otherwise it destroys that view, creates
// one at the new position and starts a load. Results come back later through the manager's inbox.
// Each posted event first looks up its view's id in destroyed_, so late news of a replaced view
// can't change the flag that now describes its successor.
struct ViewTexts {
    const char* loaded;
    const char* loadFailed;
    const char* paid;
    const char* impression;
    const char* click;
    const char* opened;
    const char* closed;
};

const ViewTexts kBanner{
    "Banner view loaded an ad with response : ",
    "Banner view failed to load an ad with error : ",
    "Banner view paid {0} {1}.",
    "Banner view recorded an impression.",
    "Banner view was clicked.",
    "Banner view full screen content opened.",
    "Banner view full screen content closed.",
};

const ViewTexts kAdaptiveBanner{
    "Adaptive Banner view loaded an ad with response : ",
    "Adaptive Banner view failed to load an ad with error : ",
    "Banner view paid {0} {1}.",
    "Adaptive Banner view recorded an impression.",
    "Adaptive Banner view was clicked.",
    "Adaptive Banner view full screen content opened.",
    "Adaptive Banner view full screen content closed.",
};

const ViewTexts kMrec{
    "Mrec view loaded an ad with response : ",
    "Mrec view failed to load an ad with error : ",
    "Mrec view paid {0} {1}.",
    "Mrec view recorded an impression.",
    "Mrec view was clicked.",
    "Mrec view full screen content opened.",
    "Mrec view full screen content closed.",
};

}  // namespace

// --- public entries --------------------------------------------------------------------------

void AdsManager::ShowTopBanner() {
    ShowBanner(AdPosition::Top);
}
void AdsManager::ShowBottomBanner() {
    ShowBanner(AdPosition::Bottom);
}
// The slot is matched by position alone. After ShowTopBanner this call shows the fixed banner
// again, while ShowBottomAdaptiveBanner would destroy it and load an adaptive one.
void AdsManager::ShowTopAdaptiveBanner() {
    ShowAdaptiveBanner(AdPosition::Top);
}
void AdsManager::ShowBottomAdaptiveBanner() {
    ShowAdaptiveBanner(AdPosition::Bottom);
}
void AdsManager::ShowMrec() {
    ShowMrecAd(AdPosition::Center);
}

// Hiding keeps the view, its ad and its loaded flag, so a later show at the same position needs no
// new request. With an empty slot this does nothing.
void AdsManager::HideBanner() {
    if (bannerView) bannerView->hide();
}

void AdsManager::HideMrec() {
    if (mrecView) mrecView->hide();
}

// --- show ------------------------------------------------------------------------------------

// A view at the asked position is shown again whatever it holds (fixed or adaptive, loaded or
// failed); another position starts over with a new view.
void AdsManager::ShowBanner(AdPosition adPosition) {
    showInBannerSlot(adPosition, &AdsManager::LoadBannerAd);
}

void AdsManager::ShowAdaptiveBanner(AdPosition adPosition) {
    showInBannerSlot(adPosition, &AdsManager::RequestAdaptiveBanner);
}

// The fixed and the adaptive banner share one slot and differ only in how a new view loads.
void AdsManager::showInBannerSlot(AdPosition adPosition, void (AdsManager::*load)()) {
    // Both tests are needed. bannerAdPosition starts as Top, so the first ShowTopBanner already
    // matches on position, and only the empty slot sends it on to create a view.
    if (bannerView && adPosition == bannerAdPosition) {
        bannerView->show();
        return;
    }
    // Stored before the load because CreateBannerView and RequestAdaptiveBanner read the position
    // from this field, not from a parameter.
    bannerAdPosition = adPosition;
    if (bannerView) bannerView->hide();
    // Empties the slot and clears the flag. LoadBannerAd creates a view only when the slot is
    // empty, so without this step it would reload the old view at the old position.
    DestroyBanner();
    (this->*load)();
}

// The medium rectangle hides the banner (it stays, hidden, until a banner show request).
void AdsManager::ShowMrecAd(AdPosition adPosition) {
    if (mrecView && adPosition == mrecAdPosition) {
        mrecView->show();
        return;
    }
    mrecAdPosition = adPosition;
    if (bannerView) bannerView->hide();
    // As with the banner, the slot must be empty and mrecAdPosition already set, or LoadMrecAd
    // would reuse the view at its former place.
    DestroyMrec();
    LoadMrecAd();
}

// --- create, load, destroy -------------------------------------------------------------------

void AdsManager::CreateBannerView() {
    platform::log::info("Creating banner view");
    if (bannerView) DestroyBanner();
    // A new view has no ad yet; the flag stays false until this view's own loaded event is drained
    // from the inbox.
    IsBannerAdLoaded = false;
    bannerView = ads_net::BannerView::create(unitId(AdUnit::Banner), ads_net::AdSize::banner(),
                                             bannerAdPosition);
}

void AdsManager::CreateMrecView() {
    platform::log::info("Creating Mrec view");
    if (mrecView) DestroyMrec();
    IsMrecAdLoaded = false;
    mrecView = ads_net::BannerView::create(unitId(AdUnit::Mrec), ads_net::AdSize::mediumRectangle(),
                                           mrecAdPosition);
}

void AdsManager::LoadBannerAd() {
    if (!bannerView) CreateBannerView();
    platform::log::info("Loading banner ad.");
    bannerView->loadAd(GetAdRequest());
    RegisterBannerAdEventHandlers(bannerView);
}

void AdsManager::LoadMrecAd() {
    if (!mrecView) CreateMrecView();
    platform::log::info("Loading Mrec ad.");
    mrecView->loadAd(GetAdRequest());
    RegisterMrecAdEventHandlers();
}

// No log and no flag change here: ShowAdaptiveBanner has cleared the flag through DestroyBanner.
void AdsManager::RequestAdaptiveBanner() {
    // Marks a view still in the slot as destroyed before the assignment below replaces it. Coming
    // from ShowAdaptiveBanner the slot is already empty and this is skipped.
    if (bannerView) destroyView(*bannerView);
    const ads_net::AdSize size = ads_net::AdSize::anchoredAdaptive(ads_net::AdSize::FullWidth);
    const std::string unit = unitId(AdUnit::Banner);
    bannerView = ads_net::BannerView::create(unit, size, bannerAdPosition);
    // A plain request: the adaptive banner carries no extras.
    bannerView->loadAd(ads_net::AdRequest{});
    RegisterAdaptiveBannerAdEventHandlers(bannerView);
}

void AdsManager::DestroyBanner() {
    if (bannerView) {
        platform::log::info("Destroying banner ad.");
        destroyView(*bannerView);
        bannerView.reset();
    }
    // Cleared even when there was no view, so callers can rely on a false flag afterwards.
    IsBannerAdLoaded = false;
}

void AdsManager::DestroyMrec() {
    if (mrecView) {
        platform::log::info("Destroying banner ad.");
        destroyView(*mrecView);
        mrecView.reset();
    }
    IsMrecAdLoaded = false;
}

void AdsManager::destroyView(ads_net::BannerView& view) {
    // The id outlives the view: events already waiting in the inbox carry only this number and are
    // dropped when they find it here. The caller still has to empty or refill the slot.
    destroyed_.insert(view.id());
    view.destroy();
}

// --- events ----------------------------------------------------------------------------------

void AdsManager::RegisterBannerAdEventHandlers(const std::shared_ptr<ads_net::BannerView>& ad) {
    attachViewHandlers(*ad, ViewKind::Banner);
}

void AdsManager::RegisterAdaptiveBannerAdEventHandlers(
    const std::shared_ptr<ads_net::BannerView>& ad) {
    attachViewHandlers(*ad, ViewKind::AdaptiveBanner);
}

void AdsManager::RegisterMrecAdEventHandlers() {
    if (mrecView) attachViewHandlers(*mrecView, ViewKind::Mrec);
}

// Every handler captures values and posts its work, and the destroyed check sits inside the posted
// part. It therefore runs when the inbox is drained, which also covers a view destroyed after the
// event arrived but before update() handled it.
void AdsManager::attachViewHandlers(ads_net::BannerView& view, ViewKind kind) {
    // A view's slot is emptied only by destroying the view, so a view that was not destroyed is
    // the one in its slot; a destroyed view is silent whatever the network still delivers.
    const uint64_t id = view.id();
    // Picks slot and flag, while the kind picks the texts. An adaptive banner has isMrec false, so
    // it logs from kAdaptiveBanner but uses bannerView and IsBannerAdLoaded.
    const bool isMrec = kind == ViewKind::Mrec;
    // The tables live as long as the program, so handlers may hold this reference after the method
    // has returned.
    const ViewTexts& texts =
        isMrec ? kMrec : (kind == ViewKind::AdaptiveBanner ? kAdaptiveBanner : kBanner);
    const Poster post = poster();

    auto slotOf = [isMrec](AdsManager& m) -> std::shared_ptr<ads_net::BannerView>& {
        return isMrec ? m.mrecView : m.bannerView;
    };
    auto flagOf = [isMrec](AdsManager& m) -> std::atomic<bool>& {
        return isMrec ? m.IsMrecAdLoaded : m.IsBannerAdLoaded;
    };
    auto logOnly = [post, id](const char* line) {
        post([id, line](AdsManager& m) {
            if (!m.wasDestroyed(id)) platform::log::info(line);
        });
    };

    view.onBannerAdLoaded = [post, id, &texts, slotOf, flagOf] {
        post([id, &texts, slotOf, flagOf](AdsManager& m) {
            if (m.wasDestroyed(id)) return;
            const std::shared_ptr<ads_net::BannerView>& slot = slotOf(m);
            // Without response info the line is logged with its prefix alone.
            const std::optional<ads_net::ResponseInfo> info =
                slot ? slot->getResponseInfo() : std::nullopt;
            platform::log::info(texts.loaded + (info ? info->toString() : std::string()));
            flagOf(m) = true;
        });
    };
    view.onBannerAdLoadFailed = [post, id, &texts, flagOf](ads_net::LoadAdError error) {
        post([id, &texts, flagOf, error](AdsManager& m) {
            if (m.wasDestroyed(id)) return;
            platform::log::error(texts.loadFailed + error.toString());
            // The failed view stays in its slot and nothing is retried here.
            flagOf(m) = false;
        });
    };
    view.onAdPaid = [post, id, &texts](ads_net::AdValue value) {
        post([id, &texts, value](AdsManager& m) {
            if (m.wasDestroyed(id)) return;
            // The pattern comes from a table at run time, which fmt accepts only through
            // fmt::runtime. A value of 1200 with code EUR on the medium rectangle gives "Mrec view
            // paid 1200 EUR."
            platform::log::info(
                fmt::format(fmt::runtime(texts.paid), value.value, value.currencyCode));
        });
    };
    view.onAdImpressionRecorded = [logOnly, &texts] { logOnly(texts.impression); };
    view.onAdClicked = [logOnly, &texts] { logOnly(texts.click); };
    view.onAdFullScreenContentOpened = [logOnly, &texts] { logOnly(texts.opened); };
    view.onAdFullScreenContentClosed = [logOnly, &texts] { logOnly(texts.closed); };
}
