/*
 * Loads item categories from scene data, fills an item strip with slots and lock badges, and opens
 * or closes the lock popups. Lock state flows from the unlock record into the category's in-memory
 * price, from there into the badges, and a tap is then judged by the badges that show. The strip
 * has to be emptied before it is filled, because the coin branch of showLockBadges leaves the ad
 * badge as it finds it. Widgets are looked up again on each call, so nothing is cached here.
 */
#include "core/items.h"

#include "core/database.h"
#include "core/sound_manager.h"
#include "platform/data/field_reader.h"
#include "platform/ui/widgets.h"

namespace core {

bool readItems(platform::FieldReader& fields, std::string_view key, std::vector<Items>& out) {
    return fields.readRecords<Items>(key, out, [](Items& item, platform::FieldReader& record) {
        record.read("name", item.name);
        record.read("itemsIcon", item.itemsIcon);
        record.read("items_obj", item.items_obj);
        record.read("price", item.price);
        record.read("index", item.index);
        record.read("Ch1_item", item.Ch1_item);
        record.read("Ch2_item", item.Ch2_item);
    });
}

// A null slot gives null here and in the accessors below, so callers test just the widget they
// asked for.
platform::SceneObject* ItemSlot::thumbnail() const {
    return slot ? slot->child(kSlotThumbnail) : nullptr;
}
platform::SceneObject* ItemSlot::decoration() const {
    return slot ? slot->child(kSlotDecoration) : nullptr;
}
platform::SceneObject* ItemSlot::adBadge() const {
    return slot ? slot->child(kSlotAdBadge) : nullptr;
}
platform::SceneObject* ItemSlot::coinBadge() const {
    return slot ? slot->child(kSlotCoinBadge) : nullptr;
}
platform::SceneObject* ItemSlot::priceLabel() const {
    platform::SceneObject* badge = coinBadge();
    return badge ? badge->child(0) : nullptr;
}

void markUnlockedPrice(Items& category, int categoryId, int item) {
    if (item < 0 || static_cast<size_t>(item) >= category.price.size()) return;
    // 1 is neither kFreePrice nor kAdPrice, so a marked item reaches the unlock test in
    // showLockBadges. An ad item with price 2 and record 1 becomes 1 here and then shows no badge;
    // left at 2 it would stop at the ad branch.
    if (Database::Unlock(categoryId, item, false, 0) == 1) category.price[item] = 1;
}

void showLockBadges(const ItemSlot& slot, int price, int categoryId, int item) {
    platform::SceneObject* ad = slot.adBadge();
    platform::SceneObject* coin = slot.coinBadge();
    if (price == kFreePrice) {
        if (coin) coin->setActive(false);
        if (ad) ad->setActive(false);
    } else if (price == kAdPrice) {
        if (coin) coin->setActive(false);
        if (ad) ad->setActive(true);
    } else if (Database::Unlock(categoryId, item, false, 0) == 1) {
        if (ad) ad->setActive(false);
        if (coin) coin->setActive(false);
    } else {
        if (coin) coin->setActive(true);
        if (platform::SceneObject* label = slot.priceLabel()) {
            if (auto* text = label->getComponent<platform::TextLabel>()) {
                text->text = std::to_string(price);
            }
        }
    }
}

bool closeLockPopups(platform::SceneObject* purchase, platform::SceneObject* video) {
    // Read before the popups are switched off, since afterwards the answer would be false.
    const bool open =
        (purchase && purchase->hierarchyActive()) || (video && video->hierarchyActive());
    if (open) {
        if (purchase) purchase->setActive(false);
        if (video) video->setActive(false);
    }
    return open;
}

void unselectCategoryButtons(const platform::SceneObject& pressed,
                             const platform::Sprite* unselected) {
    const platform::SceneObject* bar = pressed.parent();
    if (!bar) return;
    // The pressed button is among these children, so its selected sprite has to be set after this
    // call.
    for (const auto& button : bar->children()) {
        if (auto* image = button->getComponent<platform::UiImage>()) image->setSprite(unselected);
    }
}

void emptyItemStrip(platform::SceneObject* container) {
    if (!container) return;
    for (const auto& slot : container->children()) {
        const ItemSlot widgets{slot.get()};
        slot->setActive(false);
        // Badges are switched off one by one as well as with their slot, because a slot shown
        // again would bring back a badge left active by the previous category.
        if (auto* ad = widgets.adBadge()) ad->setActive(false);
        if (auto* coin = widgets.coinBadge()) coin->setActive(false);
    }
}

void showCategorySlots(platform::SceneObject* container, Items& category, int categoryId, int shown,
                       platform::UiImage* pressed, const platform::Sprite* selected) {
    for (int i = 0; i < shown; ++i) {
        playSfx(&SoundManager::Selectoption_clip);
        if (pressed) pressed->setSprite(selected);
        const ItemSlot widgets{container ? container->child(static_cast<size_t>(i)) : nullptr};
        if (widgets.slot) {
            widgets.slot->setActive(true);
            if (auto* decoration = widgets.decoration()) decoration->setLocalScale({1.3f, 1.3f, 0});
        }
        // Runs before the badge is chosen, so the price read below already counts the unlock. It
        // also runs when the slot widget is missing, which keeps the in-memory price up to date.
        markUnlockedPrice(category, categoryId, i);
        // A slot past the end of the price list stays visible, but its badges are left alone.
        if (!widgets.slot || static_cast<size_t>(i) >= category.price.size()) continue;
        showLockBadges(widgets, category.price[static_cast<size_t>(i)], categoryId, i);
    }
}

void showThumbnails(platform::SceneObject* container, const Items& category) {
    if (!container) return;
    // The shorter list sets the count: five objects with three icons fill three thumbnails.
    for (size_t j = 0; j < category.items_obj.size() && j < category.itemsIcon.size(); ++j) {
        const ItemSlot widgets{container->child(j)};
        platform::SceneObject* thumbnail = widgets.thumbnail();
        auto* image = thumbnail ? thumbnail->getComponent<platform::UiImage>() : nullptr;
        if (!image) continue;
        image->setSprite(category.itemsIcon[j]);
        // Follows setSprite because the native size is that of the sprite just set.
        image->setNativeSize();
    }
}

void openLockPopups(const ItemSlot& slot, const LockPopups& popups,
                    const platform::Sprite* thumbnail, const std::function<void()>& askForAd) {
    platform::SceneObject* adBadge = slot.adBadge();
    // The visible badge decides, not the price, so an item whose badges are hidden opens no popup.
    if (adBadge && adBadge->hierarchyActive()) {
        if (askForAd) askForAd();
        if (popups.previewButton) popups.previewButton->setActive(false);
        if (popups.video) {
            popups.video->setActive(true);
            showPreview(*popups.video, thumbnail);
        }
    }
    platform::SceneObject* coinBadge = slot.coinBadge();
    if (coinBadge && coinBadge->hierarchyActive()) {
        if (popups.previewButton) popups.previewButton->setActive(false);
        if (popups.purchase) {
            popups.purchase->setActive(true);
            showPreview(*popups.purchase, thumbnail);
            platform::SceneObject* buy = popups.purchase->child(2);
            platform::SceneObject* price = buy ? buy->child(1) : nullptr;
            auto* priceText = price ? price->getComponent<platform::TextLabel>() : nullptr;
            platform::SceneObject* badgeLabel = slot.priceLabel();
            auto* badgeText =
                badgeLabel ? badgeLabel->getComponent<platform::TextLabel>() : nullptr;
            // Copies the badge's own text, so a badge reading 500 gives a popup reading 500
            // without a second price lookup.
            if (priceText && badgeText) priceText->text = badgeText->text;
        }
    }
}

void showPreview(platform::SceneObject& popup, const platform::Sprite* thumbnail) {
    platform::SceneObject* frame = popup.child(3);
    platform::SceneObject* preview = frame ? frame->child(0) : nullptr;
    if (auto* image = preview ? preview->getComponent<platform::UiImage>() : nullptr) {
        image->setSprite(thumbnail);
        image->setNativeSize();
    }
}

}  // namespace core
