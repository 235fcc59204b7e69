/*
 * Switches the event between item categories. DressPanel_Creation takes off an unpaid try-on,
 * makes the new category current, rebuilds the strip's slots and then calls ItmeChange to show the
 * thumbnails and scroll. putItemZeroBack is the undo step, which the shop code shares for closed
 * popups and failed purchases. Itemsid ties these steps to the item taps.
 */
#include <string>

#include "core/items.h"
#include "core/sound_manager.h"
#include "events/event_screen.h"
#include "platform/scene/engine.h"
#include "platform/system/log.h"

void EventScreen::putItemZeroBack(int category) {
    if (category < 0 || static_cast<size_t>(category) >= Item_Array.size()) return;
    const Items& items = Item_Array[category];
    platform::SceneObject* slot = items.Ch1_item.get();
    auto* renderer = slot ? slot->getComponent<platform::SpriteRenderer>() : nullptr;
    if (!renderer) return;
    const platform::Sprite* first = items.items_obj.empty() ? nullptr : items.items_obj[0];
    // Enabled even when the category has no items, in which case the sprite becomes null.
    renderer->setEnabled(true);
    renderer->sprite = first;
    // The cake's tiers wear their item twice, the second time on the slot's inner layer; a
    // try-on that comes off comes off both, or half the unpaid item would stay on the cake.
    platform::SceneObject* inner = slot->child(0);
    auto* innerRenderer = inner ? inner->getComponent<platform::SpriteRenderer>() : nullptr;
    // Dressing an inner layer enables it, so one that is disabled wears no try-on and is left
    // alone.
    if (innerRenderer && innerRenderer->enabled()) innerRenderer->sprite = first;
}

void EventScreen::DressPanel_Creation(int id) {
    // The id indexes both arrays, so it must fit the shorter one: with 5 categories but 4 slot
    // counts, id 4 is refused.
    if (id < 0 || static_cast<size_t>(id) >= Item_Array.size() ||
        static_cast<size_t>(id) >= DpanelCreation.size()) {
        platform::log::error("EventScreen: category button " + std::to_string(id) +
                             " names no category of the scene (" +
                             std::to_string(Item_Array.size()) + " categories, " +
                             std::to_string(DpanelCreation.size()) + " slot counts)");
        return;
    }
    // A lock popup still open means the try-on of the category open so far is unpaid.
    if (core::closeLockPopups(PurchasePopup.get(), VideoAdpopup.get())) putItemZeroBack(Itemsid);
    // The open category may change only now: going from 2 to 3, the undo above must still see 2.
    Itemsid = id;

    platform::SceneObject* pressed = engine().input().currentSelection();
    Selected = pressed;
    if (!pressed) return;

    if (DpanelArray && DpanelArray->parent()) {
        if (auto* image = DpanelArray->parent()->getComponent<platform::UiImage>()) {
            image->setEnabled(true);
        }
    }
    if (Preview_Btn) Preview_Btn->setActive(true);

    core::unselectCategoryButtons(*pressed, unslectBtn);
    // Child 0 of DpanelArray holds the slots. The old ones are cleared before the new ones are
    // shown, and ItmeChange then works on the same container.
    platform::SceneObject* container = DpanelArray ? DpanelArray->child(0) : nullptr;
    core::emptyItemStrip(container);
    core::showCategorySlots(container, Item_Array[id], id, DpanelCreation[id],
                            pressed->getComponent<platform::UiImage>(), selectBtn);

    ItmeChange(id);
}

void EventScreen::ItmeChange(int index) {
    if (index < 0 || static_cast<size_t>(index) >= Item_Array.size()) {
        platform::log::error("EventScreen: ItmeChange(" + std::to_string(index) +
                             ") names no category of the scene (" +
                             std::to_string(Item_Array.size()) + " categories)");
        return;
    }
    core::playSfx(&SoundManager::panelopen_clip);
    core::showThumbnails(DpanelArray ? DpanelArray->child(0) : nullptr, Item_Array[index]);
    // Slides the strip from 1 to 0 in one second, after the half-second pause in scrollTo.
    startSequence(AutoScroll(ItemCategory_scroll, 1, 0, 1));
}
