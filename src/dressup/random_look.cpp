/*
 * Dresses the player by replaying the thumbnail tap for a random item in each chosen category.
 * Roll draws one outfit category among those with something to wear and adds the non-outfit
 * categories. For each pick it sets the hidden slot's sprite, the script's open category and the
 * input selection, then calls Dresses_fun. Those last two are live state that the screen also
 * uses, so Roll saves them first and puts them back after the loop. wearable supplies the
 * candidates.
 */
#include "dressup/random_look.h"

#include "ads/ad_countdown_manager.h"
#include "core/database.h"
#include "core/game_constants.h"
#include "core/items.h"
#include "dressup/dressup_script.h"
#include "platform/data/field_reader.h"
#include "platform/scene/engine.h"
#include "platform/ui/widgets.h"

void RandomLook::readFields(platform::FieldReader& fields) {
    fields.read("dressup", dressup);
    fields.read("slot", slot);
}

std::vector<int> RandomLook::wearable(const DressupScript& script, int c) {
    std::vector<int> out;
    if (c < 0 || static_cast<size_t>(c) >= script.Item_Array.size()) return out;
    const Items& category = script.Item_Array[c];
    // A category without an entry in DpanelCreation counts as showing nothing, so it yields an
    // empty list.
    const int shown =
        static_cast<size_t>(c) < script.DpanelCreation.size() ? script.DpanelCreation[c] : 0;
    for (int j = 0; j < shown; ++j) {
        if (static_cast<size_t>(j) >= category.items_obj.size() ||
            static_cast<size_t>(j) >= category.price.size() || !category.items_obj[j])
            continue;
        if (category.price[j] == core::kFreePrice || Database::Unlock(c, j, false, 0) == 1)
            out.push_back(j);
    }
    return out;
}

void RandomLook::Roll() {
    DressupScript* script = dressup.get();
    platform::SceneObject* container = slot.get();
    platform::SceneObject* itemSlot = container ? container->child(0) : nullptr;
    platform::SceneObject* thumbnail = itemSlot ? itemSlot->child(core::kSlotThumbnail) : nullptr;
    auto* image = thumbnail ? thumbnail->getComponent<platform::UiImage>() : nullptr;
    if (!script || !image) return;
    // A try-on waiting in a lock popup is settled there first.
    for (const auto& popup : {script->PurchasePopup, script->VideoAdpopup}) {
        if (popup && popup->hierarchyActive()) return;
    }
    platform::Random& random = engine().random();

    std::vector<int> outfits;
    for (int c = core::category::kFirstOutfit; c <= core::category::kLastOutfit; ++c) {
        if (!wearable(*script, c).empty()) outfits.push_back(c);
    }
    // An outfit and jewellery are required, and nothing has been touched yet, so giving up here
    // leaves the current look whole. Other categories may be empty; the loop skips them.
    if (outfits.empty() || wearable(*script, core::category::kJewellery).empty()) return;
    std::vector<int> picks{outfits[random.range(0, static_cast<int>(outfits.size()))]};
    for (int c = 0; c < static_cast<int>(script->Item_Array.size()); ++c) {
        if (!core::category::isOutfit(c)) picks.push_back(c);
    }

    // The roll is one tap for the ad countdown: the picks below are not counted one by one.
    const platform::Handle<AdCountdownManager> countdown = AdCountdownManager::instance;
    // Until the loop is done, the local copy is what the instance gets restored from, so no return
    // may be added in between.
    AdCountdownManager::instance.reset();
    platform::EventSystem& input = engine().input();
    platform::SceneObject* pressed = input.currentSelection();
    const int openCategory = script->Itemsid;
    const int lastItem = script->ObjectId;
    const platform::Handle<platform::SceneObject> selected = script->Selected;
    for (int c : picks) {
        const std::vector<int> items = wearable(*script, c);
        if (items.empty()) continue;
        const int j = items[random.range(0, static_cast<int>(items.size()))];
        const Items& category = script->Item_Array[c];
        // wearable has already dropped items without a sprite in items_obj, so the fallback is not
        // null.
        const platform::Sprite* thumb =
            static_cast<size_t>(j) < category.itemsIcon.size() && category.itemsIcon[j]
                ? category.itemsIcon[j]
                : category.items_obj[j];
        image->setSprite(thumb);
        script->Itemsid = c;
        input.setCurrentSelection(thumbnail);
        script->Dresses_fun(0);
    }
    script->Itemsid = openCategory;
    script->ObjectId = lastItem;
    script->Selected = selected;
    input.setCurrentSelection(pressed);
    AdCountdownManager::instance = countdown;
    if (AdCountdownManager* manager = countdown.get()) {
        // With amount at 4 and totalAdCount at 5, this roll brings amount to 5 and opens the ad
        // dialogue.
        manager->amount += 1;
        if (manager->amount >= manager->totalAdCount) manager->ShowAdDialogue();
    }
}
