/*
 * Runs the makeup half of the dress-up scene: opening a category, trying a makeup on and buying a
 * locked one. MakeupPanel_Creation shows the category's slots and price badges, stores it in
 * Itemsid and has MakeupItme_Change fill in the thumbnails. Makeup_fun then looks up a tapped
 * thumbnail in that category, puts it on the first face and a random one on the second. If the
 * slot's badge is showing, it records the try-on in tried_ and opens the purchase popup.
 * BuyMakeup_item works from tried_, either selling that makeup or putting back what the face wore
 * before.
 */
#include "dressup/makeup_script.h"

#include <string>

#include "core/database.h"
#include "core/economy.h"
#include "dressup/auto_scroll.h"
#include "dressup/dressup_script.h"
#include "platform/data/field_reader.h"
#include "platform/scene/engine.h"
#include "platform/sprites/sprite_renderer.h"
#include "platform/system/log.h"

namespace {

// Positions of a strip slot's children in the scene: the selection marker first, then the price
// badge. Reordering those children in the scene breaks both lookups.
constexpr size_t kSlotMarker = 0;
constexpr size_t kSlotBadge = 1;

platform::TextLabel* labelOf(platform::SceneObject* object) {
    return object ? object->getComponent<platform::TextLabel>() : nullptr;
}

platform::SceneObject* badgeOf(platform::SceneObject* slot) {
    return slot ? slot->child(kSlotBadge) : nullptr;
}

// Counts from 0, so the third child gives 2. An object without a parent also gives 0, the same
// answer as a first child.
int indexInParent(const platform::SceneObject& object) {
    const platform::SceneObject* parent = object.parent();
    if (!parent) return 0;
    for (size_t i = 0; i < parent->childCount(); ++i) {
        if (parent->child(i) == &object) return static_cast<int>(i);
    }
    return 0;
}

// Enables the renderer as well, because the face slot may have been hidden until now.
void wear(const platform::Handle<platform::SceneObject>& faceSlot, const platform::Sprite* sprite) {
    if (auto* renderer = faceSlot ? faceSlot->getComponent<platform::SpriteRenderer>() : nullptr) {
        renderer->setEnabled(true);
        renderer->sprite = sprite;
    }
}

}  // namespace

namespace dressup {

// Icons, objects and prices are parallel lists: entry i of each describes the same makeup, so they
// have to be kept in the same order.
bool readMakeupItems(platform::FieldReader& fields, std::string_view key,
                     std::vector<MakeupItems>& out) {
    return fields.readRecords<MakeupItems>(
        key, out, [](MakeupItems& category, platform::FieldReader& record) {
            record.read("Name", category.Name);
            record.read("makeupItems_Icons", category.makeupItems_Icons);
            record.read("makeupItems_obj", category.makeupItems_obj);
            record.read("Price", category.Price);
            record.read("index", category.index);
            record.read("Makeupitem1", category.Makeupitem1);
            record.read("Makeupitem2", category.Makeupitem2);
        });
}

}  // namespace dressup

void Makeup_script::readFields(platform::FieldReader& fields) {
    dressup::readMakeupItems(fields, "MItem_Array", MItem_Array);
    fields.read("MpanelCreation", MpanelCreation);
    fields.read("MpanelArray", MpanelArray);
    fields.read("FinishParticle", FinishParticle);
    fields.read("PurchasePopup", PurchasePopup);
    fields.read("Itemsid", Itemsid);
    fields.read("ObjectId", ObjectId);
    fields.read("MakeupScroll", MakeupScroll);
    fields.read("dressup", dressup);
    fields.read("selectBtn", selectBtn);
    fields.read("unslectBtn", unslectBtn);
}

// Valid ids run from 0 to the category count minus one: with 5 categories, 5 is refused. A refusal
// is logged under the caller's name, and the caller is expected to stop.
bool Makeup_script::isCategory(int id, const char* operation) const {
    if (id >= 0 && static_cast<size_t>(id) < MItem_Array.size()) return true;
    platform::log::error(std::string("Makeup_script: ") + operation + "(" + std::to_string(id) +
                         ") names no makeup category of the scene (" +
                         std::to_string(MItem_Array.size()) + " categories)");
    return false;
}

// Takes the pressed button from the input selection. Without one the category still opens, but no
// button is lit or dimmed.
void Makeup_script::MakeupPanel_Creation(int id) {
    if (!isCategory(id, "MakeupPanel_Creation")) return;
    platform::SceneObject* pressed = engine().input().currentSelection();
    if (DressupScript* controller = dressup.get()) controller->Selected = pressed;

    if (platform::SceneObject* bar = pressed ? pressed->parent() : nullptr) {
        for (const auto& button : bar->children()) {
            if (auto* image = button->getComponent<platform::UiImage>())
                image->setSprite(unslectBtn);
        }
    }
    platform::SceneObject* container = MpanelArray ? MpanelArray->child(0) : nullptr;
    if (container) {
        // All slots are hidden first, so that a category with fewer items leaves none of the
        // previous one's slots showing.
        for (const auto& slot : container->children()) slot->setActive(false);
    }

    const MakeupItems& category = MItem_Array[id];
    // The number of slots to show comes from MpanelCreation, not from the item list; a category
    // without an entry there opens empty.
    const int shown = static_cast<size_t>(id) < MpanelCreation.size() ? MpanelCreation[id] : 0;
    auto* pressedImage = pressed ? pressed->getComponent<platform::UiImage>() : nullptr;
    for (int i = 0; i < shown; ++i) {
        // The button lights only once a slot is shown, so an empty category leaves it dim.
        if (pressedImage) pressedImage->setSprite(selectBtn);
        platform::SceneObject* slot = container ? container->child(i) : nullptr;
        if (!slot) continue;
        slot->setActive(true);
        platform::SceneObject* badge = badgeOf(slot);
        if (!badge) continue;
        badge->setLocalScale({1.5f, 1.5f, 0});
        const int price = static_cast<size_t>(i) < category.Price.size() ? category.Price[i] : 0;
        // A slot is locked when it has a price and Unlock does not return 1. At price 500 the
        // badge reads 500 until Unlock returns 1; at price 0, or with no price listed, it stays
        // hidden and Unlock is not asked.
        if (price != 0 && Database::Unlock(id, i, false, 0) != 1) {
            badge->setActive(true);
            if (auto* text = labelOf(badge->child(0))) text->text = std::to_string(price);
        } else {
            badge->setActive(false);
        }
    }
    // Makeup_fun searches the category in Itemsid, so this has to change together with the
    // thumbnails in the strip.
    Itemsid = id;
    MakeupItme_Change(id);
}

void Makeup_script::MakeupItme_Change(int index) {
    if (!isCategory(index, "MakeupItme_Change")) return;
    const MakeupItems& category = MItem_Array[index];
    platform::SceneObject* container = MpanelArray ? MpanelArray->child(0) : nullptr;
    if (container) {
        for (size_t j = 0; j < category.makeupItems_obj.size(); ++j) {
            platform::SceneObject* slot = container->child(j);
            auto* image = slot ? slot->getComponent<platform::UiImage>() : nullptr;
            // Slot j shows icon j. Where the icon list is shorter than the object list, the
            // remaining slots keep the image they had.
            if (!image || j >= category.makeupItems_Icons.size()) continue;
            image->setSprite(category.makeupItems_Icons[j]);
            image->setNativeSize();
        }
    }
    startSequence(AutoScroll(MakeupScroll, 1, 0, 1));
}

platform::Sequence Makeup_script::AutoScroll(platform::Handle<platform::ScrollView> srollRect,
                                             float startPosition, float endPosition,
                                             float duration) {
    return dressup::autoScroll(srollRect, dressup::ScrollAxis::Horizontal, startPosition,
                               endPosition, duration);
}

// The tapped makeup is found by sprite name, so an icon must carry the same name as its entry in
// makeupItems_obj. MakeupId plays no part in the search and is only stored in ObjectId.
void Makeup_script::Makeup_fun(int MakeupId) {
    platform::SceneObject* slot = engine().input().currentSelection();
    if (DressupScript* controller = dressup.get()) controller->Selected = slot;
    if (!slot) return;
    auto* thumbnail = slot->getComponent<platform::UiImage>();
    const platform::Sprite* tappedSprite = thumbnail ? thumbnail->sprite() : nullptr;
    const std::string tapped = tappedSprite ? tappedSprite->name : std::string();

    if (platform::SceneObject* container = slot->parent()) {
        for (const auto& each : container->children()) {
            platform::SceneObject* marker = each->child(kSlotMarker);
            if (auto* image = marker ? marker->getComponent<platform::UiImage>() : nullptr)
                image->setEnabled(false);
        }
    }
    if (!isCategory(Itemsid, "Makeup_fun")) return;

    const MakeupItems& category = MItem_Array[Itemsid];
    const int n = static_cast<int>(category.makeupItems_obj.size());
    for (int j = 0; j < n; ++j) {
        const platform::Sprite* item = category.makeupItems_obj[j];
        if (!item || item->name != tapped) continue;
        const auto* faceBefore =
            category.Makeupitem1 ? category.Makeupitem1->getComponent<platform::SpriteRenderer>()
                                 : nullptr;
        // Read before wear overwrites the face slot; BuyMakeup_item needs this state to undo the
        // try-on.
        const bool shownBefore = faceBefore && faceBefore->enabled();
        const platform::Sprite* spriteBefore = faceBefore ? faceBefore->sprite : nullptr;
        wear(category.Makeupitem1, item);
        // The draw does not exclude the tapped item, so both faces can end up with the same
        // makeup.
        const int r = engine().random().range(0, n);
        wear(category.Makeupitem2, category.makeupItems_obj[r]);
        if (platform::SceneObject* marker = slot->child(kSlotMarker)) {
            if (auto* image = marker->getComponent<platform::UiImage>()) image->setEnabled(true);
            engine().tweens().scale(*marker, {1.6f, 1.6f, 0}, 0);
        }
        if (FinishParticle) {
            if (auto* burst = FinishParticle->getComponent<platform::ParticleSystem>())
                burst->play();
        }
        ObjectId = MakeupId;

        // The visible badge is itself the lock test here: MakeupPanel_Creation shows it for unpaid
        // items only.
        platform::SceneObject* badge = badgeOf(slot);
        if (badge && badge->hierarchyActive() && PurchasePopup) {
            // Trying one locked makeup after another keeps what the face wore before the first.
            const bool stillTrying =
                tried_.sprite && tried_.category == Itemsid && PurchasePopup->hierarchyActive();
            // The item number to be sold is the slot's position in the strip, which matches the
            // index used for prices and Unlock.
            TriedMakeup next{slot, Itemsid, indexInParent(*slot), item, shownBefore, spriteBefore};
            // If the face wore W and the player taps locked A, then locked B, the face shows A at
            // the second tap. Carrying W over means that failing to buy B brings back W, not the
            // unpaid A.
            if (stillTrying) {
                next.wornBeforeShown = tried_.wornBeforeShown;
                next.wornBefore = tried_.wornBefore;
            }
            tried_ = next;
            PurchasePopup->setActive(true);
            // The badge's text is copied to the label on the buy button, and BuyMakeup_item hands
            // that same label to core::buyItem as the price.
            platform::SceneObject* buy = PurchasePopup->child(2);
            auto* popupPrice = labelOf(buy ? buy->child(1) : nullptr);
            auto* badgePrice = labelOf(badge->child(0));
            if (popupPrice && badgePrice) popupPrice->text = badgePrice->text;
        }
    }
}

// Only hides the popup: the makeup stays on the face and tried_ is kept.
void Makeup_script::Close() {
    if (PurchasePopup) PurchasePopup->setActive(false);
}

void Makeup_script::BuyMakeup_item() {
    if (!tried_.sprite) {
        // Nothing locked was tapped, so there is nothing to sell.
        Close();
        return;
    }
    DressupScript* controller = dressup.get();
    core::ShopWidgets shop;
    shop.purchasePopup = PurchasePopup.get();
    if (controller) {
        shop.store = controller->Store.get();
        shop.previewButton = controller->Preview_Btn.get();
        shop.coinBar = controller->CoinsBar.get();
    }
    platform::SceneObject* buy = PurchasePopup ? PurchasePopup->child(2) : nullptr;
    platform::SceneObject* priceLabel = buy ? buy->child(1) : nullptr;
    // The badge belongs to the tried makeup only while its category is still in the strip.
    platform::SceneObject* badge =
        tried_.category == Itemsid ? badgeOf(tried_.slot.get()) : nullptr;
    // Buys by tried_, not by Itemsid, because another category may have been opened meanwhile.
    // With item 3 of category 2 tried and category 4 now open, this still buys item 3 of category
    // 2, and passes no badge to hide.
    const core::Purchase result =
        core::buyItem(shop, tried_.category, tried_.item, priceLabel, badge);
    if (result == core::Purchase::Bought) return;

    // Not bought: the unpaid makeup comes off again and the face wears what it wore before,
    // unless the player has moved on to another makeup.
    if (tried_.category < 0 || static_cast<size_t>(tried_.category) >= MItem_Array.size()) return;
    const MakeupItems& category = MItem_Array[tried_.category];
    platform::SceneObject* face = category.Makeupitem1.get();
    auto* renderer = face ? face->getComponent<platform::SpriteRenderer>() : nullptr;
    // Compares the sprite itself: if the face now wears something else, that later choice stays.
    if (!renderer || renderer->sprite != tried_.sprite) return;
    // Visibility goes back along with the sprite, so a face slot that was hidden before the try-on
    // is hidden again.
    renderer->setEnabled(tried_.wornBeforeShown);
    renderer->sprite = tried_.wornBefore;
    platform::SceneObject* marker = tried_.slot ? tried_.slot->child(kSlotMarker) : nullptr;
    if (auto* image = marker ? marker->getComponent<platform::UiImage>() : nullptr)
        image->setEnabled(false);
}
