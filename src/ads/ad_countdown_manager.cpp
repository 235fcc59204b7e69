/*
 * Runs the countdown as a coroutine that can be stopped midway: ShowAdDialogue starts it and keeps
 * its id, and DismissAd uses that id to stop it. Callers reach the component through `instance`,
 * which awake sets, so their calls must come after awake.
 */
#include "ads/ad_countdown_manager.h"

#include <string>

#include "ads/ads_manager.h"
#include "platform/data/field_reader.h"
#include "platform/scene/scene_object.h"
#include "platform/system/log.h"
#include "platform/system/reachability.h"

platform::Handle<AdCountdownManager> AdCountdownManager::instance;

void AdCountdownManager::readFields(platform::FieldReader& fields) {
    fields.read("adCountdownPanel", adCountdownPanel);
    fields.read("timerText", timerText);
    fields.read("amount", amount);
    fields.read("totalAdCount", totalAdCount);
}

void AdCountdownManager::awake() {
    instance = platform::Handle<AdCountdownManager>(this);
}

void AdCountdownManager::ShowAdDialogue() {
    if (platform::internetReachability() == platform::Reachability::NotReachable) {
        platform::log::info("Error. Check internet connection!");
        return;
    }
    // A countdown already running keeps running; only the one started last can be dismissed.
    timerSequence = startSequence(TimerAdLoad());
}

platform::Sequence AdCountdownManager::TimerAdLoad() {
    if (adCountdownPanel) adCountdownPanel->setActive(true);
    // Shows 3, 2, 1, 0, so four waits of 1 plus the 0.3 below make 4.3 before the ad is requested.
    int counter = 3;
    while (counter >= 0) {
        if (timerText) timerText->text = std::to_string(counter);
        co_await platform::wait(1);
        --counter;
    }
    co_await platform::wait(0.3);
    // Reset only once the countdown has run out: after a dismissal at 10, the next tap makes 11
    // and starts it again.
    amount = 0;
    if (AdsManager* ads = AdsManager::instance.get()) ads->ShowInterstitialAd();
    co_await platform::wait(0.4);
    if (adCountdownPanel) adCountdownPanel->setActive(false);
}

void AdCountdownManager::DismissAd() {
    if (timerSequence) stopSequence(timerSequence);
    if (adCountdownPanel) adCountdownPanel->setActive(false);
}
