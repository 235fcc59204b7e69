#include <string>

#include "ads/ads_manager.h"
#include "core/analytics_events.h"
#include "core/coin_bar.h"
#include "core/database.h"
#include "core/items.h"
#include "core/sound_manager.h"
#include "events/event_screen.h"
#include "platform/scene/engine.h"
#include "platform/sprites/item_fly.h"
#include "platform/system/log.h"

namespace {

void setActive(const platform::Handle<platform::SceneObject>& object, bool active) {
    if (object) object->setActive(active);
}

// The badge of the tried item: child `index` of the slot that holds the pressed thumbnail.
void hideBadgeOf(const platform::Handle<platform::SceneObject>& selected, size_t index) {
    platform::SceneObject* slot = selected ? selected->parent() : nullptr;
    if (platform::SceneObject* badge = slot ? slot->child(index) : nullptr) badge->setActive(false);
}

}  // namespace

void EventScreen::BuyCash_item() {
    platform::SceneObject* buy = engine().input().currentSelection();
    core::playSfx(&SoundManager::select_clip);
    platform::SceneObject* priceObject = buy ? buy->child(1) : nullptr;
    auto* priceLabel = priceObject ? priceObject->getComponent<platform::TextLabel>() : nullptr;
    const std::string text = priceLabel ? priceLabel->text : std::string();
    int price = 0;
    try {
        size_t used = 0;
        price = std::stoi(text, &used);
        if (used != text.size()) throw std::invalid_argument(text);
    } catch (const std::exception&) {
        platform::log::error("EventScreen: the price \"" + text + "\" of item " +
                             std::to_string(ObjectId) + " of category " + std::to_string(Itemsid) +
                             " is not a number; nothing is unlocked");
        return;
    }
    if (Database::Coins() >= price) {
        Database::setCoins(Database::Coins() - price);
        Database::Unlock(Itemsid, ObjectId, true, 1);
        core::refreshCoinBar(CoinsBar);
        setActive(PurchasePopup, false);
        hideBadgeOf(Selected, core::kSlotCoinBadge);
        setActive(Preview_Btn, true);
    } else {
        core::playSfx(&SoundManager::select_clip);
        setActive(PurchasePopup, false);
        setActive(Store, true);
        putItemZeroBack(Itemsid);
    }
}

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
    putItemZeroBack(Itemsid);
}

void EventScreen::ShowRewardedAd() {
    core::logBare("watchad_btn");
    if (!AdsManager::instance) return;
    platform::Handle<EventScreen> self(this);
    AdsManager::instance->ShowRewardedAd([self](platform::adnet::Reward rwd) {
        if (EventScreen* screen = self.get()) screen->RewardByAd(std::move(rwd));
    });
}

void EventScreen::RewardByAd(platform::adnet::Reward /*rwd*/) {
    RewardedAd.store(true);
}

void EventScreen::unlockRewardedItem() {
    Database::Unlock(Itemsid, ObjectId, true, 1);
    hideBadgeOf(Selected, core::kSlotAdBadge);
    setActive(VideoAdpopup, false);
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

void EventScreen::Shop_close() {
    setActive(Store, false);
}

void EventScreen::GetCoins() {
    if (!AdsManager::instance) return;
    platform::Handle<EventScreen> self(this);
    AdsManager::instance->ShowRewardedAd([self](platform::adnet::Reward rwd) {
        if (EventScreen* screen = self.get()) screen->Getreward(std::move(rwd));
    });
}

void EventScreen::Getreward(platform::adnet::Reward /*rwd*/) {
    reward.store(true);
}

void EventScreen::creditRewardedCoins() {
    core::playSfx(&SoundManager::select_clip);
    Database::setCoins(Database::Coins() + 100);
    setActive(Store, false);
    if (platform::ItemFlyEffect* fly = platform::ItemFlyEffect::instance.get(); fly && coinpos1) {
        fly->getItem("Coins", 100, coinpos1->worldPosition(), nullptr,
                     platform::ItemFlyType::ExplosionFirst);
    }
    core::refreshCoinBar(CoinsBar);
}

void EventScreen::PurchaseCoins() {
    Purchasecoins = engine().input().currentSelection();
}

void EventScreen::PurchasecoinsByAd() {
    Purchasecoins = engine().input().currentSelection();
}

void EventScreen::GetCoinsReward(platform::adnet::Reward /*rwd*/) {}
