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
    renderer->setEnabled(true);
    renderer->sprite = first;
    // The cake's tiers wear their item twice, the second time on the slot's inner layer; a
    // try-on that comes off comes off both, or half the unpaid item would stay on the cake.
    platform::SceneObject* inner = slot->child(0);
    auto* innerRenderer = inner ? inner->getComponent<platform::SpriteRenderer>() : nullptr;
    if (innerRenderer && innerRenderer->enabled()) innerRenderer->sprite = first;
}

void EventScreen::DressPanel_Creation(int id) {
    if (id < 0 || static_cast<size_t>(id) >= Item_Array.size() ||
        static_cast<size_t>(id) >= DpanelCreation.size()) {
        platform::log::error("EventScreen: category button " + std::to_string(id) +
                             " names no category of the scene (" +
                             std::to_string(Item_Array.size()) + " categories, " +
                             std::to_string(DpanelCreation.size()) + " slot counts)");
        return;
    }
    // A lock popup still open means the try-on of the category open so far is unpaid.
    const bool purchaseOpen = PurchasePopup && PurchasePopup->hierarchyActive();
    const bool videoOpen = VideoAdpopup && VideoAdpopup->hierarchyActive();
    if (purchaseOpen || videoOpen) {
        if (PurchasePopup) PurchasePopup->setActive(false);
        if (VideoAdpopup) VideoAdpopup->setActive(false);
        putItemZeroBack(Itemsid);
    }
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

    if (platform::SceneObject* bar = pressed->parent()) {
        for (const auto& button : bar->children()) {
            if (auto* image = button->getComponent<platform::UiImage>()) {
                image->setSprite(unslectBtn);
            }
        }
    }

    platform::SceneObject* container = DpanelArray ? DpanelArray->child(0) : nullptr;
    if (container) {
        for (const auto& slot : container->children()) {
            const core::ItemSlot widgets{slot.get()};
            slot->setActive(false);
            if (auto* ad = widgets.adBadge()) ad->setActive(false);
            if (auto* coin = widgets.coinBadge()) coin->setActive(false);
        }
    }

    auto* pressedImage = pressed->getComponent<platform::UiImage>();
    Items& category = Item_Array[id];
    for (int i = 0; i < DpanelCreation[id]; ++i) {
        core::playSfx(&SoundManager::Selectoption_clip);
        if (pressedImage) pressedImage->setSprite(selectBtn);
        const core::ItemSlot widgets{container ? container->child(i) : nullptr};
        if (widgets.slot) {
            widgets.slot->setActive(true);
            if (auto* decoration = widgets.decoration()) decoration->setLocalScale({1.3f, 1.3f, 0});
        }
        core::markUnlockedPrice(category, id, i);
        if (!widgets.slot || static_cast<size_t>(i) >= category.price.size()) continue;
        core::showLockBadges(widgets, category.price[i], id, i);
    }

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
    if (platform::SceneObject* container = DpanelArray ? DpanelArray->child(0) : nullptr) {
        const Items& category = Item_Array[index];
        for (size_t j = 0; j < category.items_obj.size() && j < category.itemsIcon.size(); ++j) {
            const core::ItemSlot widgets{container->child(j)};
            platform::SceneObject* thumbnail = widgets.thumbnail();
            auto* image = thumbnail ? thumbnail->getComponent<platform::UiImage>() : nullptr;
            if (!image) continue;
            image->setSprite(category.itemsIcon[j]);
            image->setNativeSize();
        }
    }
    startSequence(AutoScroll(ItemCategory_scroll, 1, 0, 1));
}
