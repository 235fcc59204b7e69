/*
 * Shows and hides the shop panel and passes a pressed pack on to the shared coin crediting.
 */
#include "flow/shop.h"

#include "core/economy.h"
#include "platform/data/field_reader.h"
#include "platform/scene/engine.h"

void Shop::readFields(platform::FieldReader& fields) {
    fields.read("dressup", dressup);
    fields.read("shop", shop);
}

void Shop::Shop_btn() {
    if (shop) shop->setActive(true);
}

void Shop::BackBtn() {
    if (shop) shop->setActive(false);
}

void Shop::ShopFun() {
    // The pack is taken from the input's current selection, so one handler serves all pack
    // buttons. Without a dress-up controller the coin bar passed is null.
    core::creditCoinPack(engine().input().currentSelection(),
                         dressup ? dressup->CoinsBar.get() : nullptr);
}
