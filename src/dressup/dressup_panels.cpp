/*
 * Opens a category: closes pending lock popups, rebuilds the item strip for the new category,
 * marks the worn item and fills in the thumbnails. DressPanel_Creation does the whole job and ends
 * in ItmeChange, which on its own only refreshes the thumbnails and scrolls the strip. The chosen
 * category stays in Itemsid, which the item tap handler reads later.
 */
#include <string>
#include "core/analytics_events.h"
#include "core/items.h"
#include "core/sound_manager.h"
#include "dressup/dressup_script.h"

#include "platform/scene/engine.h"
#include "platform/system/log.h"

namespace {

// True when the player's model wears item `item` of `category` now.
bool wornOnPlayer(const Items& category, int item) {
    if (item < 0 || static_cast<size_t>(item) >= category.items_obj.size()) return false;
    const platform::SceneObject* slot = category.Ch1_item.get();
    auto* renderer = slot ? slot->getComponent<platform::SpriteRenderer>() : nullptr;
    // Compares sprite pointers, not names, and requires an enabled renderer: a hidden outfit keeps
    // its sprite but does not count as worn.
    return renderer && renderer->enabled() && renderer->sprite &&
           renderer->sprite == category.items_obj[item];
}

}  // namespace

void DressupScript::DressPanel_Creation(int id) {
    // The id indexes two lists, the categories and their slot counts, so it must fit both. With 12
    // categories but 10 counts, id 10 is refused.
    if (id < 0 || static_cast<size_t>(id) >= Item_Array.size() ||
        static_cast<size_t>(id) >= DpanelCreation.size()) {
        platform::log::error("DressupScript: category button " + std::to_string(id) +
                             " names no category of the scene (" +
                             std::to_string(Item_Array.size()) + " categories, " +
                             std::to_string(DpanelCreation.size()) + " slot counts)");
        return;
    }
    core::logGameplay("DressupScene", "MainItemcategories");
    // Runs while Itemsid still names the category the tried item came from; the new id is stored
    // only afterwards.
    if (core::closeLockPopups(PurchasePopup.get(), VideoAdpopup.get())) takeOffTriedItem();
    Itemsid = id;

    platform::SceneObject* pressed = engine().input().currentSelection();
    Selected = pressed;
    if (!pressed) return;

    if (DpanelArray && DpanelArray->parent()) {
        if (auto* image = DpanelArray->parent()->getComponent<platform::UiImage>()) {
            image->setEnabled(true);
        }
    }
    if (makeupBtn) makeupBtn->setActive(true);
    if (Preview_Btn) Preview_Btn->setActive(true);

    // All category buttons are reset before the pressed button's image is handed on with selectBtn
    // below; the other order would wipe the new mark.
    core::unselectCategoryButtons(*pressed, unslectBtn);
    // The old slots have to go first, because the loop below addresses the new ones by child index
    // from 0.
    emptyItemPanel();
    platform::SceneObject* container = DpanelArray ? DpanelArray->child(0) : nullptr;
    const int shown = DpanelCreation[id];
    core::showCategorySlots(container, Item_Array[id], id, shown,
                            pressed->getComponent<platform::UiImage>(), selectBtn);
    // The gold frame marks what the bride wears from this category, not the slot tapped last
    // in another one.
    for (int i = 0; container && i < shown; ++i) {
        // Slot i stands for item i of the category, so slots and items_obj must keep the same
        // order.
        platform::SceneObject* slot = container->child(i);
        auto* frame = slot ? slot->getComponent<platform::UiImage>() : nullptr;
        if (frame) frame->setSprite(wornOnPlayer(Item_Array[id], i) ? itemselect : itemunselct);
    }

    ItmeChange(id);
}

void DressupScript::ItmeChange(int index) {
    // Bound to buttons too, so a bad argument is reported like a bad category button.
    if (index < 0 || static_cast<size_t>(index) >= Item_Array.size()) {
        platform::log::error("DressupScript: ItmeChange(" + std::to_string(index) +
                             ") names no category of the scene (" +
                             std::to_string(Item_Array.size()) + " categories)");
        return;
    }
    core::playSfx(&SoundManager::panelopen_clip);
    platform::SceneObject* container = DpanelArray ? DpanelArray->child(0) : nullptr;
    // Needs the slots to be in place already, which is why DressPanel_Creation calls this method
    // last.
    core::showThumbnails(container, Item_Array[index]);
    startSequence(AutoScroll(ItemCategory_scroll, 1, 0, 1));
}
