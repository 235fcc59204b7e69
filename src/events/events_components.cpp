/*
 * Adds EventScreen to the component registry under its class name and ties operation names to its
 * methods, so that a button can reach a method by name.
 */
#include "events/events_components.h"

#include "events/event_screen.h"
#include "platform/scene/component_registry.h"

// RewardByAd is public but has no entry, since the rewarded ad's callback calls it rather than a
// button. A new method meant for a button needs its own op line here.
void registerEventsComponents() {
    platform::ComponentRegistry::instance()
        .add<EventScreen>("EventScreen")
        .op("DressPanel_Creation", &EventScreen::DressPanel_Creation)
        .op("ItmeChange", &EventScreen::ItmeChange)
        .op("Dresses_fun", &EventScreen::Dresses_fun)
        .op("BuyCash_item", &EventScreen::BuyCash_item)
        .op("PurchasePopupClose", &EventScreen::PurchasePopupClose)
        .op("CloseBtn", &EventScreen::CloseBtn)
        .op("ShowRewardedAd", &EventScreen::ShowRewardedAd)
        .op("AddBtn", &EventScreen::AddBtn)
        .op("Cancel", &EventScreen::Cancel)
        .op("Shop_close", &EventScreen::Shop_close)
        .op("GetCoins", &EventScreen::GetCoins)
        .op("PurchaseCoins", &EventScreen::PurchaseCoins)
        .op("PurchasecoinsByAd", &EventScreen::PurchasecoinsByAd)
        .op("Preview_fun", &EventScreen::Preview_fun)
        .op("Backfun", &EventScreen::Backfun)
        .op("Submit_btn", &EventScreen::Submit_btn)
        .op("Claim", &EventScreen::Claim)
        .op("Home_fun", &EventScreen::Home_fun)
        .op("ReplayBtn", &EventScreen::ReplayBtn);
}
