/*
 * Walks the player out of a decoration event: previewing shows the finished subject, submitting
 * draws a coin reward, and claiming pays it and goes on to the loading scene. cash carries the
 * drawn amount from Submit_btn to Claim, which copies it into claimed_ for the timed sequence that
 * follows. Backfun returns from the preview to the items, while Home_fun and ReplayBtn leave
 * without paying.
 */
#include <string>

#include "core/analytics_events.h"
#include "core/coin_bar.h"
#include "core/economy.h"
#include "core/finished_look.h"
#include "core/game_constants.h"
#include "core/game_manager.h"
#include "core/sound_manager.h"
#include "events/event_screen.h"
#include "platform/scene/engine.h"
#include "platform/sprites/item_fly.h"

namespace {

void startCoinFlight(const char* item, int count,
                     const platform::Handle<platform::SceneObject>& from) {
    // Decoration only: Claim has already credited the coins, so a missing effect or start object
    // just skips the flight.
    platform::ItemFlyEffect* fly = platform::ItemFlyEffect::instance.get();
    if (!fly || !from) return;
    fly->getItem(item, count, from->worldPosition(), nullptr,
                 platform::ItemFlyType::ExplosionFirst);
}

// The subject is the parent of the first category's slot; the scene's "Background" is behind it.
void announceEventLook(EventScreen& screen) {
    const int index = platform::Engine::current().activeSceneIndex();
    const char* word = index == core::scene::kMehndi        ? "mehndi"
                       : index == core::scene::kWeddingCake ? "cake"
                       : index == core::scene::kStageDecor  ? "stage"
                                                            : nullptr;
    platform::SceneObject* slot =
        screen.Item_Array.empty() ? nullptr : screen.Item_Array[0].Ch1_item.get();
    // All three are needed: a scene other than the three events has no word, and the look's
    // subject is the slot's parent, so a slot without one announces nothing.
    if (!word || !slot || !slot->parent()) return;
    core::FinishedLook look;
    look.screen = word;
    look.subject = slot->parent();
    look.slots = core::lookSlotsOf(*look.subject);
    look.backdropObject = platform::Engine::current().find("Background");
    look.backdrop = core::spritePathOf(look.backdropObject);
    look.finisher = &screen;
    core::announceFinishedLook(look);
}

void leaveForTheMenu() {
    // The theme word is set before the load starts, so it is in place before the next scene can
    // run.
    GameManager::Instance().themeName = std::string(core::theme::kHome);
    platform::Engine::current().loadSceneAsync(core::scene::kLoading);
}

}  // namespace

void EventScreen::Preview_fun() {
    if (ItemContentCanvas) ItemContentCanvas->setActive(false);
    core::playSfx(&SoundManager::select_clip);
    if (!Item_Array.empty() && Item_Array[0].Ch1_item) {
        // Brings the first slot to full size from whatever scale it has, such as the 0.73 that the
        // start-up gives it.
        engine().tweens().scale(*Item_Array[0].Ch1_item, {1, 1, 0}, 1, platform::Ease::OutBounce);
    }
    if (completepopup) completepopup->setActive(true);
    announceEventLook(*this);
}

void EventScreen::Backfun() {
    core::playSfx(&SoundManager::select_clip);
    if (ItemContentCanvas) ItemContentCanvas->setActive(true);
    if (completepopup) completepopup->setActive(false);
}

void EventScreen::Submit_btn() {
    core::playSfx(&SoundManager::popupopen_clip);
    // Each press draws anew, and Claim pays whatever cash holds at that moment.
    cash = engine().random().range(15, 30);
    if (rewarPopup) {
        // The label sits at a fixed place in the popup: child 2, then its child 1, then that one's
        // child 0. A gap in this path leaves the text alone, but the popup still opens.
        platform::SceneObject* row = rewarPopup->child(2);
        platform::SceneObject* amount = row ? row->child(1) : nullptr;
        platform::SceneObject* value = amount ? amount->child(0) : nullptr;
        if (auto* label = value ? value->getComponent<platform::TextLabel>() : nullptr) {
            label->text = std::to_string(cash);
        }
        rewarPopup->setActive(true);
    }
}

void EventScreen::Claim() {
    // The reward the popup shows is the player's: credited here, once, before the claim shows
    // the balance. A second press while the claim runs would otherwise pay again.
    if (claimed_) return;
    claimed_ = cash;
    core::creditCoins(cash, nullptr);
    startSequence(claim_btn());
}

platform::Sequence EventScreen::claim_btn() {
    co_await platform::wait(0.7);
    // Uses claimed_ rather than cash, because Submit_btn can redraw cash during the wait: after a
    // claim of 22, a new draw of 17 still flies 22 coins.
    startCoinFlight("Coin", *claimed_, Coinpos);
    core::refreshCoinBar(engine().find("MainCoinBar"));
    core::playSfx(&SoundManager::Claim_clip);
    co_await platform::wait(1);
    leaveForTheMenu();
}

void EventScreen::Home_fun() {
    core::logBare("home_btn");
    core::playSfx(&SoundManager::select_clip);
    core::refreshCoinBar(CoinsBar);
    leaveForTheMenu();
}

void EventScreen::ReplayBtn() {
    core::playSfx(&SoundManager::select_clip);
    engine().loadSceneAsync(core::scene::kSplash);
}
