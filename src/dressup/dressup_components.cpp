/*
 * Fills the shared component registry with three classes, chaining after each one the operations
 * that can be called on it by text name. The names are plain strings paired with member function
 * pointers, so the compiler checks the functions but not the spelling of the names. Whatever looks
 * an operation up must use exactly the text given here, odd spellings such as "ItmeChange"
 * included.
 */
#include "dressup/dressup_components.h"

#include "dressup/dressup_script.h"
#include "dressup/makeup_script.h"
#include "dressup/random_look.h"
#include "platform/scene/component_registry.h"

// A new operation needs its own op line in the chain of its class. Renaming a method changes only
// the pointer; keep the string as it is unless its users change too.
void registerDressupComponents() {
    platform::ComponentRegistry::instance()
        .add<DressupScript>("DressupScript")
        .op("DressPanel_Creation", &DressupScript::DressPanel_Creation)
        .op("Dresses_fun", &DressupScript::Dresses_fun)
        .op("ItmeChange", &DressupScript::ItmeChange)
        .op("BuyCash_item", &DressupScript::BuyCash_item)
        .op("CloseBtn", &DressupScript::CloseBtn)
        .op("PurchasePopupClose", &DressupScript::PurchasePopupClose)
        .op("ShowRewardedAd", &DressupScript::ShowRewardedAd)
        .op("AddBtn", &DressupScript::AddBtn)
        .op("GetCoins", &DressupScript::GetCoins)
        .op("PurchaseCoins", &DressupScript::PurchaseCoins)
        .op("PurchasecoinsByAd", &DressupScript::PurchasecoinsByAd)
        .op("Shop_close", &DressupScript::Shop_close)
        .op("Cancel", &DressupScript::Cancel)
        .op("Dressup_Btn", &DressupScript::Dressup_Btn)
        .op("Makeup_fun", &DressupScript::Makeup_fun)
        .op("Preview_fun", &DressupScript::Preview_fun)
        .op("Return_fun", &DressupScript::Return_fun)
        .op("Submit_btn", &DressupScript::Submit_btn)
        .op("Backfun", &DressupScript::Backfun)
        .op("Claim", &DressupScript::Claim)
        .op("Home_fun", &DressupScript::Home_fun)
        .op("PauseBtn", &DressupScript::PauseBtn)
        .op("Pauseclose", &DressupScript::Pauseclose)
        .op("ResumeBtn", &DressupScript::ResumeBtn)
        .op("ReplayBtn", &DressupScript::ReplayBtn)
        .op("ExitBtn", &DressupScript::ExitBtn)
        .op("ExitYes", &DressupScript::ExitYes)
        .op("ExitNo", &DressupScript::ExitNo);
    // "Makeup_fun" is registered here and for DressupScript as well. Each registration sits in the
    // chain of its own class and points to that class's method.
    platform::ComponentRegistry::instance()
        .add<Makeup_script>("Makeup_script")
        .op("MakeupPanel_Creation", &Makeup_script::MakeupPanel_Creation)
        .op("MakeupItme_Change", &Makeup_script::MakeupItme_Change)
        .op("Makeup_fun", &Makeup_script::Makeup_fun)
        .op("Close", &Makeup_script::Close)
        .op("BuyMakeup_item", &Makeup_script::BuyMakeup_item);
    platform::ComponentRegistry::instance()
        .add<RandomLook>("RandomLook")
        .op("Roll", &RandomLook::Roll);
}
