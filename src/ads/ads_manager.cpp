/*
 * Configures the ad network, starts the first loads and brings network callbacks back to the
 * manager. A callback holds a Poster, which queues work in the inbox; update drains that queue and
 * runs the work with the manager as its argument. Once the inbox is closed, later posts are
 * dropped, so a late callback cannot touch a destroyed manager. awake settles which manager stays
 * but does not start the network; that takes a call to InitializeSDK.
 */
#include "ads/ads_manager.h"

#include "core/database.h"
#include "platform/data/field_reader.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"
#include "platform/system/log.h"

namespace ads_net = platform::adnet;

platform::Handle<AdsManager> AdsManager::instance;

AdsManager::AdsManager() = default;

AdsManager::~AdsManager() {
    closeInbox();
}

void AdsManager::readFields(platform::FieldReader& fields) {
    if (const nlohmann::json* value = fields.readRaw("ids")) {
        const std::string pointer = fields.pointerOf("ids");
        if (!value->is_object()) fields.fail(pointer, "expected a record of unit identifiers");
        const std::pair<const char*, std::string*> members[] = {
            {"appOpen", &ids.appOpen},   {"banner", &ids.banner},
            {"mrec", &ids.mrec},         {"inter", &ids.inter},
            {"rewarded", &ids.rewarded}, {"rewardedInter", &ids.rewardedInter},
        };
        // Walks the record, not the table, so a misspelled key is reported with its path; a unit
        // the record leaves out keeps its current value.
        for (const auto& [key, item] : value->items()) {
            std::string* target = nullptr;
            for (const auto& [name, member] : members) {
                if (key == name) target = member;
            }
            // The assignment below relies on `fail` not returning, since `target` is still null
            // for an unknown key.
            if (!target) fields.fail(pointer + "/" + key, "unknown field '" + key + "'");
            if (!item.is_string()) fields.fail(pointer + "/" + key, "expected a string");
            *target = item.get<std::string>();
        }
    }
    fields.read("raiseAdEventsOnMainThread", raiseAdEventsOnMainThread);
    fields.readRecord("events", [this](platform::FieldReader& record) {
        events.onRewardedVideoAdRewarded.readBindings(record, "onRewardedVideoAdRewarded");
        events.onRewardedInterAdRewarded.readBindings(record, "onRewardedInterAdRewarded");
    });
    fields.read("testAds", testAds);
}

void AdsManager::awake() {
    // The first manager of the run stays; a copy in a later scene removes itself.
    if (instance && instance.get() != this) {
        duplicate_ = true;
        // Closed before the destroy request, so nothing posted in between is queued; `instance`
        // still points to the first manager.
        closeInbox();
        engine().destroy(sceneObject());
        return;
    }
    instance = platform::Handle<AdsManager>(this);
    engine().keepAlive(sceneObject());
}

void AdsManager::update() {
    drainInbox();
}

void AdsManager::onDestroy() {
    closeInbox();
}

// The closed check and the push share one lock, so work cannot slip in after closeInbox has
// emptied the queue.
void AdsManager::Poster::operator()(std::function<void(AdsManager&)> work) const {
    std::lock_guard lock(inbox->mutex);
    if (!inbox->closed) inbox->work.push_back(std::move(work));
}

AdsManager::Poster AdsManager::poster() const {
    Poster post;
    post.inbox = inbox_;
    return post;
}

void AdsManager::drainInbox() {
    // Work that runs may post more (never from this thread today); take it in batches.
    while (true) {
        // The lock covers just the swap, so other threads can post while the batch runs. Work that
        // closes the inbox does not cancel the rest of its batch, which has already been taken
        // out.
        std::vector<std::function<void(AdsManager&)>> batch;
        {
            std::lock_guard lock(inbox_->mutex);
            batch.swap(inbox_->work);
        }
        if (batch.empty()) return;
        for (auto& work : batch) work(*this);
    }
}

void AdsManager::closeInbox() {
    std::vector<std::function<void(AdsManager&)>> dropped;
    {
        std::lock_guard lock(inbox_->mutex);
        inbox_->closed = true;
        dropped.swap(inbox_->work);
    }
    // `dropped` dies here, outside the lock: it may hold the last reference to an ad.
}

void AdsManager::InitializeSDK() {
    // Set before the loads at the end, because GetAdRequest copies this value into the request it
    // builds.
    NPA = Database::Npa();

    ads_net::RequestConfiguration configuration;
    configuration.testDeviceIds.push_back(ads_net::kTestDeviceId);
    ads_net::setRequestConfiguration(configuration);
    ads_net::setRaiseAdEventsOnMainThread(raiseAdEventsOnMainThread);

    // The callback captures a Poster instead of `this`, and the work copies `status`, because it
    // runs later, in drainInbox, when the reference may no longer be valid.
    ads_net::initialize([post = poster()](const ads_net::AdapterStatusMap& status) {
        post([status](AdsManager&) {
            for (const auto& [name, adapter] : status) {
                const bool ready = adapter.initializationState == ads_net::AdapterState::Ready;
                platform::log::info("Adapter: " + name +
                                    (ready ? " is initialized." : " not ready."));
            }
        });
    });
    // The first loads do not wait for the network's completion report.
    OnMobileAdsInitialized();
}

// Preloads three formats; banners, MRECs and rewarded interstitials are not requested here.
void AdsManager::OnMobileAdsInitialized() {
    LoadAppOpenAd();
    LoadInterstitialAd();
    LoadRewardedAd();
}

ads_net::AdRequest AdsManager::GetAdRequest() const {
    ads_net::AdRequest request;
    request.extras["npa"] = NPA;
    return request;
}

// `testAds` overrides the configured ids: with it on, Inter gives IDs::test_Inter even when
// `ids.inter` is filled.
std::string AdsManager::unitId(AdUnit unit) const {
    switch (unit) {
        case AdUnit::AppOpen:
            return testAds ? IDs::test_AppOpen : ids.appOpen;
        case AdUnit::Banner:
            return testAds ? IDs::test_Banner : ids.banner;
        case AdUnit::Mrec:
            return testAds ? IDs::test_Mrec : ids.mrec;
        case AdUnit::Inter:
            return testAds ? IDs::test_Inter : ids.inter;
        case AdUnit::Rewarded:
            return testAds ? IDs::test_Rewarded : ids.rewarded;
        case AdUnit::RewardedInter:
            return testAds ? IDs::test_RewardedInter : ids.rewardedInter;
    }
    // Reached only by a value that no case above names.
    return {};
}

void AdsManager::OpenAdsInspector() {
    // Nothing to do when it closes, nor with an error it reports.
    ads_net::openAdInspector([](std::optional<ads_net::AdInspectorError>) {});
}
