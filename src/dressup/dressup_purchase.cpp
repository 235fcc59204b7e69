// Lock popups, coins and the store of the dress-up scene: buying a tried-on item, unlocking one
// with a rewarded ad, the store's coin ad and packs, and taking a tried-on item off again.
#include <utility>

#include "ads/ads_manager.h"
#include "core/analytics_events.h"
#include "core/coin_bar.h"
#include "core/game_constants.h"
#include "core/sound_manager.h"
#include "dressup/dressup_script.h"
#include "platform/scene/engine.h"
#include "platform/services/adnet/ad_overlay.h"

namespace {

platform::SpriteRenderer* rendererOf(const platform::Handle<platform::SceneObject>& slot) {
    return slot ? slot->getComponent<platform::SpriteRenderer>() : nullptr;
}

void setActive(const platform::Handle<platform::SceneObject>& object, bool active) {
    if (object) object->setActive(active);
}

// Child `index` of the slot the thumbnail `selected` sits in: its ad (2) or coin (3) badge.
platform::SceneObject* badgeBeside(const platform::Handle<platform::SceneObject>& selected,
                                   size_t index) {
    platform::SceneObject* slot = selected ? selected->parent() : nullptr;
    return slot ? slot->child(index) : nullptr;
}

}  // namespace

core::ShopWidgets DressupScript::shopWidgets() const {
    return {PurchasePopup.get(), VideoAdpopup.get(), Store.get(), Preview_Btn.get(),
            CoinsBar.get()};
}

core::RewardCallback DressupScript::rewardTo(
    void (DressupScript::*receiver)(platform::adnet::Reward)) {
    return core::firstRewardOnly(
        [self = platform::Handle<DressupScript>(this), receiver](platform::adnet::Reward rwd) {
            if (DressupScript* script = self.get()) (script->*receiver)(std::move(rwd));
        });
}

// --- the purchase popup ----------------------------------------------------------------------

core::Purchase DressupScript::purchaseItem(int category, int item,
                                           platform::SceneObject* priceLabel,
                                           platform::SceneObject* lockBadge) {
    const core::Purchase result =
        core::buyItem(shopWidgets(), category, item, priceLabel, lockBadge);
    if (result == core::Purchase::Bought) forgetWorn();
    return result;
}

void DressupScript::BuyCash_item() {
    core::logBare("purchaseitem_btn");
    platform::SceneObject* buy = engine().input().currentSelection();
    const core::Purchase result = purchaseItem(Itemsid, ObjectId, buy ? buy->child(1) : nullptr,
                                               badgeBeside(Selected, core::kSlotCoinBadge));
    if (result != core::Purchase::Bought) takeOffTriedItem();
}

void DressupScript::CloseBtn() {
    core::playSfx(&SoundManager::select_clip);
    setActive(PurchasePopup, false);
    setActive(VideoAdpopup, false);
    setActive(Preview_Btn, true);
    core::logGameplay("DressupScene", "Close_btn");
    takeOffTriedItem();
}

void DressupScript::PurchasePopupClose() {
    core::logGameplay("DressupScene", "Purchasepopup_btn");
    setActive(PurchasePopup, false);
    setActive(Preview_Btn, true);
    // The player keeps the item on, unpaid: it is no longer a try-on to give back.
    if (!lockPopupOpen()) forgetWorn();
}

// --- rewarded unlock -------------------------------------------------------------------------

void DressupScript::ShowRewardedAd() {
    core::logGameplay("DressupScene", "watchad_btn");
    if (AdsManager::instance)
        AdsManager::instance->ShowRewardedAd(rewardTo(&DressupScript::RewardByAd));
}

void DressupScript::RewardByAd(platform::adnet::Reward /*rwd*/) {
    RewardedAd.store(true);
}

void DressupScript::applyEarnedRewards() {
    if (RewardedAd.exchange(false)) {
        core::unlockByAd(shopWidgets(), Itemsid, ObjectId,
                         badgeBeside(Selected, core::kSlotAdBadge));
        if (!lockPopupOpen()) forgetWorn();
    }
    for (int earned = reward.exchange(0); earned > 0; --earned) {
        core::creditCoinAd(shopWidgets(), std::nullopt);
        ++coinFlightsDue_;
    }
    // The coins are in the balance at once; they fly once the ad's card has left the screen,
    // where the player can watch them reach the coin bar.
    if (coinFlightsDue_ > 0 && !platform::adnet::shownAdFormat()) {
        for (; coinFlightsDue_ > 0; --coinFlightsDue_) {
            core::flyAdCoins(coinpos1 ? coinpos1->worldPosition() : platform::Vec3{});
        }
    }
}

// --- the store -------------------------------------------------------------------------------

void DressupScript::AddBtn() {
    core::playSfx(&SoundManager::select_clip);
    setActive(Store, true);
}

void DressupScript::GetCoins() {
    if (AdsManager::instance)
        AdsManager::instance->ShowRewardedAd(rewardTo(&DressupScript::Getreward));
}

void DressupScript::Getreward(platform::adnet::Reward /*rwd*/) {
    reward.fetch_add(1);
}

// Packs are credited by Shop::ShopFun, bound to the same button; this press only shows the
// balance, so the coin bar never reads anything but the stored coins.
void DressupScript::PurchaseCoins() {
    Purchasecoins = engine().input().currentSelection();
    core::refreshCoinBar(CoinsBar);
}

void DressupScript::PurchasecoinsByAd() {
    Purchasecoins = engine().input().currentSelection();
    packReward_ = core::coinPackAdReward(Purchasecoins.get(), CoinsBar);
    if (AdsManager::instance) {
        AdsManager::instance->ShowRewardedAd(rewardTo(&DressupScript::GetCoinsReward));
    }
}

void DressupScript::GetCoinsReward(platform::adnet::Reward rwd) {
    if (core::RewardCallback credit = std::exchange(packReward_, nullptr)) credit(std::move(rwd));
}

void DressupScript::Shop_close() {
    setActive(Store, false);
}

void DressupScript::Cancel() {
    core::playSfx(&SoundManager::select_clip);
    setActive(Store, false);
    setActive(Preview_Btn, true);
}

// --- taking a tried-on item off again --------------------------------------------------------

bool DressupScript::lockPopupOpen() const {
    return (PurchasePopup && PurchasePopup->hierarchyActive()) ||
           (VideoAdpopup && VideoAdpopup->hierarchyActive());
}

void DressupScript::beginTryOn(int category) {
    rememberWorn(category);
    // The popup still offers the earlier tap's item, which this tap takes off: left open, its
    // buy or watch button would unlock this tap's item (ObjectId) for the earlier one's price.
    // This tap opens its own offer if its item is locked.
    if (!lockPopupOpen()) return;
    setActive(PurchasePopup, false);
    setActive(VideoAdpopup, false);
    setActive(Preview_Btn, true);
}

void DressupScript::rememberWorn(int category) {
    // A tap with no lock popup open starts a new try-on.
    if (!lockPopupOpen()) forgetWorn();
    auto remember = [this](const platform::Handle<platform::SceneObject>& object) {
        const platform::SpriteRenderer* renderer = rendererOf(object);
        if (!renderer) return;
        for (const WornSlot& kept : worn_) {
            if (kept.object == object) return;
        }
        worn_.push_back({object, renderer->enabled(), renderer->sprite});
    };
    auto categorySlot = [this](int c) -> platform::Handle<platform::SceneObject> {
        if (c < 0 || static_cast<size_t>(c) >= Item_Array.size()) return {};
        return Item_Array[c].Ch1_item;
    };
    remember(categorySlot(category));
    if (core::category::isOutfit(category)) {
        for (int c = core::category::kFirstOutfit; c <= core::category::kLastOutfit; ++c) {
            remember(categorySlot(c));
        }
    }
    if (category == core::category::kHair) remember(defaultHair);
    if (category == core::category::kSkin && !Item_Array1.empty()) {
        remember(Item_Array1[0].Ch1_item);
    }
    if (category == core::category::kEyeshadow && !Item_Array2.empty()) {
        remember(Item_Array2[0].Ch1_item);
    }
}

void DressupScript::takeOffTriedItem() {
    if (worn_.empty()) {
        restoreDefaultLook(Itemsid);
        return;
    }
    for (const WornSlot& kept : worn_) {
        if (platform::SpriteRenderer* renderer = rendererOf(kept.object)) {
            renderer->setEnabled(kept.enabled);
            renderer->sprite = kept.sprite;
        }
    }
    forgetWorn();
}

void DressupScript::restoreDefaultLook(int c) {
    namespace category = core::category;
    if (c < 0 || static_cast<size_t>(c) >= Item_Array.size()) return;
    const Items& items = Item_Array[c];
    platform::SpriteRenderer* slot = rendererOf(items.Ch1_item);
    auto first = [](const Items& of) { return of.items_obj.empty() ? nullptr : of.items_obj[0]; };
    if (c == category::kSkin) {
        if (slot) {
            slot->setEnabled(true);
            slot->sprite = first(items);
        }
        if (!Item_Array1.empty()) {
            if (platform::SpriteRenderer* hands = rendererOf(Item_Array1[0].Ch1_item)) {
                hands->sprite = first(Item_Array1[0]);
            }
        }
    } else if (c == category::kHair) {
        if (platform::SpriteRenderer* hair = rendererOf(defaultHair)) hair->setEnabled(true);
        if (slot) slot->setEnabled(false);
    } else if (c == category::kBackdrop) {
        if (slot) {
            slot->setEnabled(true);
            slot->sprite = BG;
        }
    } else if (category::hasFaceDefault(c)) {
        // The face's own default goes back; whether the slot shows is left as it is.
        const platform::Sprite* face[] = {Lens, Eyebrow, Lips};
        if (slot) slot->sprite = face[c - category::kLens];
    } else if (slot) {
        slot->setEnabled(false);
    }
}
