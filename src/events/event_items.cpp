/*
 * Puts a tapped item on the subject. Dresses_fun looks for the tapped thumbnail's sprite by name
 * among the open category's items, marks its frame and hands the sprite to applyTheme, which sizes
 * it by the theme word. The pick stays in Selected and ObjectId, which together with Itemsid tell
 * the shop code what is being paid for. The slot is shrunk before the search, so a tap without a
 * match leaves it at scale 0.
 */
#include <string>

#include "ads/ad_countdown_manager.h"
#include "ads/ads_manager.h"
#include "core/game_constants.h"
#include "core/game_manager.h"
#include "core/items.h"
#include "core/sound_manager.h"
#include "events/event_screen.h"
#include "platform/scene/engine.h"
#include "platform/system/log.h"

namespace {

platform::SpriteRenderer* rendererOf(platform::SceneObject* object) {
    return object ? object->getComponent<platform::SpriteRenderer>() : nullptr;
}

// Enables the renderer as well, so that a layer that was switched off shows its new sprite; a
// missing object or renderer is skipped.
void wear(platform::SceneObject* slot, const platform::Sprite* sprite) {
    if (auto* renderer = rendererOf(slot)) {
        renderer->setEnabled(true);
        renderer->sprite = sprite;
    }
}

// How far each event's items pop: the cake's one-layer category and its inner layers.
constexpr float kMehndiFirstCategory = 0.73f;
constexpr int kCakeSingleLayerCategory = 4;
constexpr float kCakeInnerLayer = 0.63f;
constexpr float kStageItem = 0.83f;

}  // namespace

void EventScreen::applyTheme(platform::SceneObject& slot, const platform::Sprite* item) {
    const std::optional<std::string>& theme = GameManager::Instance().themeName;
    auto pop = [this](platform::SceneObject& target, float to) {
        engine().tweens().scale(target, {to, to, 0}, 1, platform::Ease::OutBounce);
    };
    if (theme == core::theme::kMehndi) {
        wear(&slot, item);
        // Category 0 stops at 0.73, the size the start-up gives it too; category 2, for instance,
        // goes to 1.
        pop(slot, Itemsid == 0 ? kMehndiFirstCategory : 1.0f);
    } else if (theme == core::theme::kWeddingCake) {
        wear(&slot, item);
        pop(slot, 1.0f);
        // Category 4 dresses the slot alone. For category 2 the slot pops to 1 and its child 0
        // wears the same sprite at 0.63.
        if (Itemsid != kCakeSingleLayerCategory) {
            platform::SceneObject* inner = slot.child(0);
            wear(inner, item);
            if (inner) pop(*inner, kCakeInnerLayer);
        }
    } else if (theme == core::theme::kStageDecor) {
        platform::log::info("dfdfhjdfhkfe");
        wear(&slot, item);
        pop(slot, kStageItem);
    }
    // Any other word: the slot stays at the scale 0 the tap gave it.
}

void EventScreen::Dresses_fun(int /*id*/) {
    platform::SceneObject* thumbnail = engine().input().currentSelection();
    // Kept for the shop code, which reaches the item's lock badges through this thumbnail's
    // parent.
    Selected = thumbnail;
    if (!thumbnail) return;
    auto* thumbnailImage = thumbnail->getComponent<platform::UiImage>();
    const platform::Sprite* tappedSprite = thumbnailImage ? thumbnailImage->sprite() : nullptr;
    const std::string tapped = tappedSprite ? tappedSprite->name : std::string();

    platform::SceneObject* slotObject = openSlot("Dresses_fun");
    // A null slot does not prove a bad index, since a valid category may have no slot object, so
    // the index gets its own check before it is used below.
    if (Itemsid < 0 || static_cast<size_t>(Itemsid) >= Item_Array.size()) return;
    // Every tap shrinks the open category's slot to nothing first; a match pops it back.
    if (slotObject) engine().tweens().scale(*slotObject, {0, 0, 0}, 0);

    if (AdCountdownManager* countdown = AdCountdownManager::instance.get()) {
        // Every tap that gets this far counts towards the ad, even one that goes on to match no
        // item.
        countdown->amount += 1;
        if (countdown->amount >= countdown->totalAdCount) countdown->ShowAdDialogue();
    }

    platform::SceneObject* itemSlot = thumbnail->parent();
    if (platform::SceneObject* container = itemSlot ? itemSlot->parent() : nullptr) {
        // The frames are images on the container's children; resetting them all first leaves just
        // the new pick marked.
        for (const auto& each : container->children()) {
            if (auto* frame = each->getComponent<platform::UiImage>())
                frame->setSprite(itemunselct);
        }
    }

    const Items& category = Item_Array[Itemsid];
    // The search runs to the end: if entries 2 and 5 both had the tapped name, both would be
    // applied and ObjectId would end as 5.
    for (size_t j = 0; j < category.items_obj.size(); ++j) {
        const platform::Sprite* item = category.items_obj[j];
        if (!item || item->name != tapped) continue;

        // A match turns on category 1's renderer whichever category is open.
        if (Item_Array.size() > 1) {
            if (auto* renderer = rendererOf(Item_Array[1].Ch1_item.get())) {
                renderer->setEnabled(true);
            }
        }
        core::playSfx(&SoundManager::selectCategoryDressup_clip);
        if (slotObject && rendererOf(slotObject)) applyTheme(*slotObject, item);
        if (itemSlot) {
            if (auto* frame = itemSlot->getComponent<platform::UiImage>()) {
                frame->setSprite(itemselect);
            }
        }
        if (items_particle) {
            if (auto* burst = items_particle->getComponent<platform::ParticleSystem>()) {
                burst->play();
            }
        }
        core::playSfx(&SoundManager::particle_clip);
        // Set before the popups open, because a purchase or an ad unlock reads this index back.
        ObjectId = static_cast<int>(j);

        core::openLockPopups(core::ItemSlot{itemSlot},
                             {VideoAdpopup.get(), PurchasePopup.get(), Preview_Btn.get()},
                             tappedSprite, [] {
                                 if (AdsManager::instance) AdsManager::instance->LoadRewardedAd();
                             });
    }
}
