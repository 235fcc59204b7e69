#pragma once
// One item category of the dress-up and event screens, the layout of an item slot in their
// item strips, and the lock rules that both screens apply to a slot.
//
// Price of item j: 0 free, 2 unlocked by a rewarded ad, any other value a coin price. An
// unlock record of 1 (Database::Unlock) overrides the price: the item shows no badge.
//
// Item slot i is child i of the item container. Its children: 0 the thumbnail button (a UI
// image at native size), 1 a decoration scaled each time the slot shows, 2 the ad lock badge,
// 3 the coin lock badge whose child 0 is the price label.
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/handle.h"
#include "platform/scene/scene_object.h"

// Declared only: the scene reader and the sprites are used through pointers and references
// here, and the field reader's header (with the JSON library) is the heaviest one we have.
namespace platform {
class FieldReader;
struct Sprite;
}  // namespace platform

struct Items {
    std::string name;
    std::vector<const platform::Sprite*> itemsIcon;
    std::vector<const platform::Sprite*> items_obj;
    std::vector<int> price;
    int index = 0;
    platform::Handle<platform::SceneObject> Ch1_item;
    platform::Handle<platform::SceneObject> Ch2_item;
};

// Declared with the same fields as Items by the designers; no screen reads it.
using items = Items;

// Declared by the designers; no screen reads it.
struct Themes {
    std::string ThemeName;
    int Themeindex = 0;
};

namespace core {

// Reads an array of item categories from scene data; absent leaves `out` as it was.
bool readItems(platform::FieldReader& fields, std::string_view key, std::vector<Items>& out);

constexpr int kFreePrice = 0;
constexpr int kAdPrice = 2;
constexpr size_t kSlotThumbnail = 0;
constexpr size_t kSlotDecoration = 1;
constexpr size_t kSlotAdBadge = 2;
constexpr size_t kSlotCoinBadge = 3;

// The widgets of one item slot; each null when the slot lacks that child.
struct ItemSlot {
    platform::SceneObject* slot = nullptr;
    platform::SceneObject* thumbnail() const;
    platform::SceneObject* decoration() const;
    platform::SceneObject* adBadge() const;
    platform::SceneObject* coinBadge() const;
    platform::SceneObject* priceLabel() const;  // child 0 of the coin badge
};

// Writes 1 into the in-memory price of an item whose unlock record is 1, so that the rest of
// the scene treats it as owned. Does nothing when `item` lies beyond the price list.
void markUnlockedPrice(Items& category, int categoryId, int item);

// Shows the badge that price `price` of item (`categoryId`, `item`) calls for: none when free,
// the ad badge for 2, otherwise the coin badge with its price label, unless the unlock record
// is 1. Badges the price does not call for are switched off, except the ad badge of a coin
// price, which the caller has already hidden. Missing badges are skipped.
void showLockBadges(const ItemSlot& slot, int price, int categoryId, int item);

}  // namespace core
