/*
 * Handles a tap on an item thumbnail: finds the item by sprite name in the open category, puts it
 * on the player's model and a random one from the same category on the opponent. Itemsid, set when
 * a category is opened, decides which list is searched, so a category must be open before a tap
 * means anything. The try-on is recorded before any renderer changes, and it is forgotten at the
 * end unless a lock popup is open.
 */
#include <string>

#include "ads/ad_countdown_manager.h"
#include "ads/ads_manager.h"
#include "core/analytics_events.h"
#include "core/game_constants.h"
#include "core/items.h"
#include "core/sound_manager.h"
#include "dressup/dressup_script.h"
#include "platform/scene/engine.h"
#include "platform/system/log.h"

namespace {

// Gives null for an empty handle as well as for an object without a renderer, so the helpers below
// need just one test.
platform::SpriteRenderer* rendererOf(const platform::Handle<platform::SceneObject>& slot) {
    return slot ? slot->getComponent<platform::SpriteRenderer>() : nullptr;
}

// Hides category c on the player's model only.
void hide(const std::vector<Items>& categories, size_t c) {
    if (c >= categories.size()) return;
    if (auto* renderer = rendererOf(categories[c].Ch1_item)) renderer->setEnabled(false);
}

// Enables the renderer as well as setting the sprite, because hide() may have switched it off when
// another outfit was chosen.
void wear(const platform::Handle<platform::SceneObject>& slot, const platform::Sprite* sprite) {
    if (auto* renderer = rendererOf(slot)) {
        renderer->setEnabled(true);
        renderer->sprite = sprite;
    }
}

// Unlike wear(), leaves the renderer's enabled state alone: a hidden part gets its new sprite but
// stays hidden.
void setSprite(const platform::Handle<platform::SceneObject>& slot,
               const platform::Sprite* sprite) {
    if (auto* renderer = rendererOf(slot)) renderer->sprite = sprite;
}

// Gives null for an index outside the list, so a companion list shorter than the item list clears
// the sprite instead of reading past the end.
const platform::Sprite* at(const std::vector<const platform::Sprite*>& sprites, int i) {
    return i >= 0 && static_cast<size_t>(i) < sprites.size() ? sprites[i] : nullptr;
}

}  // namespace

void DressupScript::Dresses_fun(int /*id*/) {
    platform::SceneObject* thumbnail = engine().input().currentSelection();
    Selected = thumbnail;
    if (!thumbnail) return;
    auto* thumbnailImage = thumbnail->getComponent<platform::UiImage>();
    const platform::Sprite* tappedSprite = thumbnailImage ? thumbnailImage->sprite() : nullptr;
    const std::string tapped = tappedSprite ? tappedSprite->name : std::string();

    core::logGameplay("DressupScene", "Subitem");

    // Every tap counts towards the interstitial countdown, worn or not.
    if (AdCountdownManager* countdown = AdCountdownManager::instance.get()) {
        countdown->amount += 1;
        if (countdown->amount >= countdown->totalAdCount) countdown->ShowAdDialogue();
    }

    // The thumbnail sits inside a slot and the slots share one container. All frames are reset
    // first, so that only the tapped slot is marked once its item is found.
    platform::SceneObject* slot = thumbnail->parent();
    if (platform::SceneObject* container = slot ? slot->parent() : nullptr) {
        for (const auto& each : container->children()) {
            if (auto* frame = each->getComponent<platform::UiImage>())
                frame->setSprite(itemunselct);
        }
    }

    if (Itemsid < 0 || static_cast<size_t>(Itemsid) >= Item_Array.size()) {
        platform::log::error("DressupScript: the open category " + std::to_string(Itemsid) +
                             " is not one of the scene's " + std::to_string(Item_Array.size()) +
                             " categories");
        return;
    }
    const Items& category = Item_Array[Itemsid];
    const int n = static_cast<int>(category.items_obj.size());
    // The index j found here is reused below for the companion sprites, so those lists must keep
    // the same order as items_obj.
    for (int j = 0; j < n; ++j) {
        const platform::Sprite* item = category.items_obj[j];
        if (!item || item->name != tapped) continue;
        // Must come before the hiding and wearing below, while the model still shows what it wore
        // before the tap.
        beginTryOn(Itemsid);

        // Outfit categories exclude one another: choosing one hides the others on the player's
        // model. The opponent's outfits are not touched here.
        if (core::category::isOutfit(Itemsid)) {
            for (int outfit = core::category::kFirstOutfit; outfit <= core::category::kLastOutfit;
                 ++outfit) {
                if (outfit != Itemsid) hide(Item_Array, static_cast<size_t>(outfit));
            }
        }
        core::playSfx(&SoundManager::selectCategoryDressup_clip);
        if (Itemsid == core::category::kHair) {
            if (auto* hair = rendererOf(defaultHair)) hair->setEnabled(false);
        }

        wear(category.Ch1_item, item);
        // The upper bound is exclusive, so with 8 items a is 0 to 7. Reaching this line means n is
        // at least 1.
        const int a = engine().random().range(0, n);
        wear(category.Ch2_item, category.items_obj[a]);

        if (slot) {
            if (auto* frame = slot->getComponent<platform::UiImage>()) frame->setSprite(itemselect);
        }

        // A skin has a matching sprite in a second list. The player takes index j and the opponent
        // index a, the same indices as the skins they were just given.
        if (Itemsid == core::category::kSkin && !Item_Array1.empty() && !Item_Array2.empty()) {
            if (category.Ch1_item)
                setSprite(Item_Array1[0].Ch1_item, at(Item_Array1[0].items_obj, j));
            if (category.Ch2_item)
                setSprite(Item_Array2[0].Ch2_item, at(Item_Array2[0].items_obj, a));
        }
        // Eyeshadow keeps its companion sprites in closeEyeshdow, indexed like the items. Both go
        // to the first entry of Item_Array2, the entry whose Ch2_item also takes the opponent's
        // companion skin sprite.
        if (Itemsid == core::category::kEyeshadow && !Item_Array2.empty() &&
            Item_Array2[0].Ch1_item) {
            setSprite(Item_Array2[0].Ch1_item, at(closeEyeshdow, j));
            setSprite(Item_Array2[0].Ch2_item, at(closeEyeshdow, a));
        }

        // Picks one of the first two particle effects, 0 or 1; a missing entry just means no
        // burst.
        const int b = engine().random().range(0, 2);
        if (static_cast<size_t>(b) < items_particle.size() && items_particle[b]) {
            if (auto* burst = items_particle[b]->getComponent<platform::ParticleSystem>()) {
                burst->play();
            }
        }
        core::playSfx(&SoundManager::particle_clip);
        ObjectId = j;

        core::openLockPopups(core::ItemSlot{slot},
                             {VideoAdpopup.get(), PurchasePopup.get(), Preview_Btn.get()},
                             tappedSprite, [] {
                                 if (AdsManager::instance) AdsManager::instance->LoadRewardedAd();
                             });
    }
    // A tap that opened no lock popup tried nothing on: there is nothing to give back.
    if (!lockPopupOpen()) forgetWorn();
}
