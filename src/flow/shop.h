#pragma once
// The coin shop panel of the dress-up scene: opens and closes the panel, and credits a coin
// pack when its button is pressed. Each pack is a row whose child 2 is a label with its number
// of coins; the dress-up controller's coin bar shows the new balance.
#include "dressup/dressup_script.h"
#include "platform/scene/component.h"

class Shop : public platform::Component {
  public:
    platform::Handle<DressupScript> dressup;
    platform::Handle<platform::SceneObject> shop;

    void readFields(platform::FieldReader& fields) override;

    void Shop_btn();
    void BackBtn();
    // Bound to each pack's button: credits the number on the pack row's child 2.
    void ShopFun();
};
