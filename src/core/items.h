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
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/handle.h"
#include "platform/scene/scene_object.h"

// Declared only: the scene reader and the sprites are used through pointers and references
// here, and the field reader's header (with the JSON library) is the heaviest one we have.
namespace platform {
class FieldReader;
class UiImage;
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

// The item strip both screens open a category in. `container` is the strip's item container;
// any widget may be missing and is then skipped.

// Closes whichever lock popup is open. True when one was: the try-on it showed is unpaid.
bool closeLockPopups(platform::SceneObject* purchase, platform::SceneObject* video);
// Every category button on the pressed one's bar shows `unselected`.
void unselectCategoryButtons(const platform::SceneObject& pressed,
                             const platform::Sprite* unselected);
// Hides every slot of the strip, with its lock badges.
void emptyItemStrip(platform::SceneObject* container);
// Shows the first `shown` slots for category `categoryId`, each with the badge its price calls
// for; for each the option sound plays and the pressed button shows `selected`.
void showCategorySlots(platform::SceneObject* container, Items& category, int categoryId, int shown,
                       platform::UiImage* pressed, const platform::Sprite* selected);
// Each slot's thumbnail shows the category's icon for it, at its native size.
void showThumbnails(platform::SceneObject* container, const Items& category);

// The popups a tap on a locked slot opens; the preview button hides while one is open.
struct LockPopups {
    platform::SceneObject* video = nullptr;     // for an ad badge
    platform::SceneObject* purchase = nullptr;  // for a coin badge
    platform::SceneObject* previewButton = nullptr;
};
// A tap on a slot whose ad badge shows asks for a rewarded ad (`askForAd`) and opens the video
// popup; one whose coin badge shows opens the purchase popup with the badge's price at child 1
// of its child 2. Either popup shows the tapped thumbnail (`showPreview`).
void openLockPopups(const ItemSlot& slot, const LockPopups& popups,
                    const platform::Sprite* thumbnail, const std::function<void()>& askForAd);
// A lock popup shows the tapped thumbnail at child 0 of its child 3, at native size.
void showPreview(platform::SceneObject& popup, const platform::Sprite* thumbnail);

}  // namespace core
