/*
 * Loads the screen's scene data, runs its opening animation and applies ad rewards. The start hook
 * launches startUp, which refreshes the coin bar, scrolls the category bar and pops the first
 * slot. Each update checks two flags that ad callbacks raise and runs the matching reward step of
 * the shop code. AutoScroll and openSlot also serve the panel and item code.
 */
#include "events/event_screen.h"

#include <algorithm>

#include "core/coin_bar.h"
#include "platform/data/field_reader.h"
#include "platform/scene/engine.h"
#include "platform/system/log.h"

void EventScreen::readFields(platform::FieldReader& fields) {
    // The strings are the keys under which the scene data holds the values, odd spellings
    // included, so renaming a member must leave its key as it is.
    core::readItems(fields, "Item_Array", Item_Array);
    fields.read("DpanelCreation", DpanelCreation);
    fields.read("items_particle", items_particle);
    fields.read("DpanelArray", DpanelArray);
    fields.read("selectBtn", selectBtn);
    fields.read("unslectBtn", unslectBtn);
    fields.read("itemunselct", itemunselct);
    fields.read("itemselect", itemselect);
    fields.read("ItemCategory_scroll", ItemCategory_scroll);
    fields.read("DbuttonScroll", DbuttonScroll);
    fields.read("PurchasePopup", PurchasePopup);
    fields.read("VideoAdpopup", VideoAdpopup);
    fields.read("CoinsBar", CoinsBar);
    fields.read("Preview_Btn", Preview_Btn);
    fields.read("Store", Store);
    fields.read("Itemsid", Itemsid);
    fields.read("ObjectId", ObjectId);
    fields.read("Selected", Selected);
    fields.read("mainHelper", mainHelper);
    fields.read("rewarPopup", rewarPopup);
    fields.read("Coinpos", Coinpos);
    fields.read("coinpos1", coinpos1);
    fields.read("Score", Score);
    fields.read("cash", cash);
    fields.read("daimond", daimond);
    fields.read("r", r);
    fields.read("ItemContentCanvas", ItemContentCanvas);
    fields.read("closeEyeshdow", closeEyeshdow);
    fields.read("completepopup", completepopup);
    fields.read("Purchasecoins", Purchasecoins);
}

void EventScreen::start() {
    startSequence(startUp());
}

// The category bar scrolls into view, then the subject's first layer grows in.
platform::Sequence EventScreen::startUp() {
    core::refreshCoinBar(CoinsBar);
    co_await platform::wait(0.2);
    // Runs beside this sequence instead of being awaited. The scroll pauses 0.5 s and then moves
    // for 1 s, so the pop after the 1.2 s wait begins about 0.3 s before the scroll ends.
    startSequence(AutoScroll1(DbuttonScroll, 0, 1, 1));
    co_await platform::wait(1.2);
    if (!Item_Array.empty() && Item_Array[0].Ch1_item) {
        engine().tweens().scale(*Item_Array[0].Ch1_item, {0.73f, 0.73f, 0}, 2,
                                platform::Ease::OutBounce);
    }
}

void EventScreen::update() {
    // The exchange reads and clears the flag in one atomic step, so a reward raised just after it
    // is kept for the next update; two raised before the same update count once.
    if (RewardedAd.exchange(false)) unlockRewardedItem();
    if (reward.exchange(false)) creditRewardedCoins();
}

platform::SceneObject* EventScreen::openSlot(const char* caller) {
    if (Itemsid < 0 || static_cast<size_t>(Itemsid) >= Item_Array.size()) {
        platform::log::error(std::string("EventScreen: ") + caller + " found the open category " +
                             std::to_string(Itemsid) + " outside the scene's " +
                             std::to_string(Item_Array.size()) + " categories");
        return nullptr;
    }
    // Can still be null, without a log line, when the category exists but its slot handle is
    // empty, so callers check the result.
    return Item_Array[Itemsid].Ch1_item.get();
}

platform::Sequence EventScreen::AutoScroll(platform::Handle<platform::ScrollView> srollRect,
                                           float startPosition, float endPosition, float duration) {
    return scrollTo(srollRect, false, startPosition, endPosition, duration);
}

platform::Sequence EventScreen::AutoScroll1(platform::Handle<platform::ScrollView> srollRect,
                                            float startPosition, float endPosition,
                                            float duration) {
    return scrollTo(srollRect, true, startPosition, endPosition, duration);
}

// The handle is taken by value because a coroutine keeps its own copy of such a parameter, while a
// reference could dangle after the first wait.
platform::Sequence EventScreen::scrollTo(platform::Handle<platform::ScrollView> srollRect,
                                         bool vertical, float startPosition, float endPosition,
                                         float duration) {
    co_await platform::wait(0.5);
    float t = 0;
    // Scrolling from 1 to 0 in 1 s with frames of 0.4 s gives t as 0.4, 0.8 and 1.2, hence
    // positions 0.6, 0.2 and, through the clamp, exactly 0.
    do {
        t += static_cast<float>(engine().deltaTime()) / duration;
        const float position =
            startPosition + (endPosition - startPosition) * std::clamp(t, 0.0f, 1.0f);
        // Looked up again in each frame, since the view may go away while the sequence waits.
        if (platform::ScrollView* view = srollRect.get()) {
            if (vertical) {
                view->setVerticalNormalizedPosition(position);
            } else {
                view->setHorizontalNormalizedPosition(position);
            }
        }
        co_await platform::nextFrame();
    } while (t < 1);
}
