#include "dressup/dressup_components.h"

#include "dressup/dressup_script.h"
#include "platform/scene/component_registry.h"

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
        .op("Cancel", &DressupScript::Cancel);
}
