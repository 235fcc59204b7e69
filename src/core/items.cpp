#include "core/items.h"

#include "core/database.h"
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

}  // namespace core
