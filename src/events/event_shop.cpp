/*
 * Handles the popups for locked items and the coin shop. Buying acts at once through
 * core::buyItem, while a rewarded ad for an item or for coins only raises a flag that the next
 * update turns into the unlock or the credit. Itemsid, ObjectId and Selected, left by the last
 * item tap, name the item being paid for. PurchasecoinsByAd uses no flag: it gives the ad a
 * callback made from the pressed pack and the coin bar.
 */
#include <string>

#include "ads/ads_manager.h"
#include "core/analytics_events.h"
#include "core/economy.h"
#include "core/items.h"
#include "core/sound_manager.h"
#include "events/event_screen.h"
#include "platform/scene/engine.h"

namespace {

void setActive(const platform::Handle<platform::SceneObject>& object, bool active) {
    if (object) object->setActive(active);
}

// Badge `index` of the tried item's slot: the slot is the parent of the pressed thumbnail.
platform::SceneObject* badgeOf(const platform::Handle<platform::SceneObject>& selected,
                               size_t index) {
    platform::SceneObject* slot = selected ? selected->parent() : nullptr;
    return slot ? slot->child(index) : nullptr;
}

}  // namespace

core::ShopWidgets EventScreen::shop() const {
    // The order must follow the fields of core::ShopWidgets: these are all scene object pointers,
    // so a swap would compile unnoticed.
    return {PurchasePopup.get(), VideoAdpopup.get(), Store.get(), Preview_Btn.get(),
            CoinsBar.get()};
}

void EventScreen::BuyCash_item() {
    platform::SceneObject* buy = engine().input().currentSelection();
    const core::Purchase result =
        core::buyItem(shop(), Itemsid, ObjectId, buy ? buy->child(1) : nullptr,
                      badgeOf(Selected, core::kSlotCoinBadge));
    // An unpaid try-on comes off again, whether the coins fell short or the price was unreadable.
    if (result != core::Purchase::Bought) putItemZeroBack(Itemsid);
}

// Unlike CloseBtn, leaves the tried item and VideoAdpopup as they are.
void EventScreen::PurchasePopupClose() {
    setActive(PurchasePopup, false);
    setActive(Preview_Btn, true);
}

void EventScreen::CloseBtn() {
    core::playSfx(&SoundManager::select_clip);
    setActive(PurchasePopup, false);
    setActive(VideoAdpopup, false);
    setActive(Preview_Btn, true);
    core::logBare("Close_btn");
    // Closing without paying ends the try-on, so the slot gets its item 0 again.
    putItemZeroBack(Itemsid);
}

void EventScreen::ShowRewardedAd() {
    core::logBare("watchad_btn");
    if (!AdsManager::instance) return;
    // The ad can outlast this screen, so the callback holds a handle and does nothing once the
    // screen is gone.
    platform::Handle<EventScreen> self(this);
    AdsManager::instance->ShowRewardedAd(core::onFirstReward([self] {
        if (EventScreen* screen = self.get()) screen->RewardByAd({});
    }));
}

void EventScreen::RewardByAd(platform::adnet::Reward /*rwd*/) {
    RewardedAd.store(true);
}

void EventScreen::unlockRewardedItem() {
    // The item is the one that Itemsid, ObjectId and Selected name when the update runs, not when
    // the ad was started.
    core::unlockByAd(shop(), Itemsid, ObjectId, badgeOf(Selected, core::kSlotAdBadge));
}

void EventScreen::AddBtn() {
    core::playSfx(&SoundManager::select_clip);
    setActive(Store, true);
}

void EventScreen::Cancel() {
    core::playSfx(&SoundManager::select_clip);
    setActive(Store, false);
    setActive(Preview_Btn, true);
}

// Unlike Cancel, plays no sound and leaves Preview_Btn as it is.
void EventScreen::Shop_close() {
    setActive(Store, false);
}

void EventScreen::GetCoins() {
    if (!AdsManager::instance) return;
    platform::Handle<EventScreen> self(this);
    AdsManager::instance->ShowRewardedAd(core::onFirstReward([self] {
        if (EventScreen* screen = self.get()) screen->Getreward({});
    }));
}

void EventScreen::Getreward(platform::adnet::Reward /*rwd*/) {
    reward.store(true);
}

void EventScreen::creditRewardedCoins() {
    // Without coinpos1 the position falls back to a default Vec3.
    core::creditCoinAd(shop(), coinpos1 ? coinpos1->worldPosition() : platform::Vec3{});
}

void EventScreen::PurchaseCoins() {
    // The pressed button identifies the pack, so this must run while that button is still the
    // current selection.
    Purchasecoins = engine().input().currentSelection();
    core::creditCoinPack(Purchasecoins.get(), CoinsBar.get());
}

void EventScreen::PurchasecoinsByAd() {
    Purchasecoins = engine().input().currentSelection();
    if (!AdsManager::instance) return;
    // The pack's reward callback credits the pressed pack once, when its reward comes.
    AdsManager::instance->ShowRewardedAd(core::coinPackAdReward(Purchasecoins.get(), CoinsBar));
}
