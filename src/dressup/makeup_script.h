#pragma once
// The makeup panels of the dress-up scene. In makeup mode the player opens a makeup category
// from its bar; the strip shows that category's thumbnails with a coin badge on each locked
// one. A tap puts the makeup on the player's face and a random makeup of the same category on
// the opponent's, and a locked one opens the makeup purchase popup with its price.
//
// Makeup item slot i is child i of the container (child 0 of MpanelArray) and is itself the
// button; its own image is the thumbnail. Child 0: the selection marker (an image enabled on the
// slot chosen last). Child 1: the coin lock badge, whose child 0 is the price label. Child 2 of
// the purchase popup is its buy button, whose child 1 is the popup's price label.
//
// Makeup item (c, i) is locked by the same unlock record as dress-up item (c, i).
#include <string>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/handle.h"
#include "platform/ui/widgets.h"

class DressupScript;

// One makeup category; Name and index are the designers' labels.
struct MakeupItems {
    std::string Name;
    std::vector<const platform::Sprite*> makeupItems_Icons;
    std::vector<const platform::Sprite*> makeupItems_obj;
    std::vector<int> Price;  // coins; 0 is free and never locked
    int index = 0;
    platform::Handle<platform::SceneObject> Makeupitem1;  // the player's face slot
    platform::Handle<platform::SceneObject> Makeupitem2;  // the opponent's face slot
};

class Makeup_script : public platform::Component {
  public:
    std::vector<MakeupItems> MItem_Array;
    std::vector<int> MpanelCreation;
    platform::Handle<platform::SceneObject> MpanelArray;
    platform::Handle<platform::SceneObject> FinishParticle;
    platform::Handle<platform::SceneObject> PurchasePopup;
    int Itemsid = 0;
    int ObjectId = 0;
    platform::Handle<platform::ScrollView> MakeupScroll;
    platform::Handle<DressupScript> dressup;
    const platform::Sprite* selectBtn = nullptr;
    const platform::Sprite* unslectBtn = nullptr;

    void readFields(platform::FieldReader& fields) override;

    // Opens makeup category `id`: highlights its button, shows its slots and lock badges.
    void MakeupPanel_Creation(int id);
    // Puts the thumbnails of category `index` on the slots and scrolls the strip into view.
    void MakeupItme_Change(int index);
    // Puts the tapped makeup of the open category (Itemsid) on both faces; `MakeupId` is
    // remembered in ObjectId.
    void Makeup_fun(int MakeupId);
    // Closes the purchase popup; the tried makeup stays on.
    void Close();
    // The purchase popup's buy button: buys the locked makeup tapped last for the popup's price
    // by the coin rules every shop follows, or, short of coins, opens the store and takes that
    // makeup off again.
    void BuyMakeup_item();

  private:
    platform::Sequence AutoScroll(platform::Handle<platform::ScrollView> srollRect,
                                  float startPosition, float endPosition, float duration);
    bool isCategory(int id, const char* operation) const;
    // The locked makeup that opened the purchase popup. The purchase works on it even when
    // another category was opened or another widget pressed since.
    struct TriedMakeup {
        platform::Handle<platform::SceneObject> slot;
        int category = 0;
        int item = 0;  // the slot's place in the strip, as its unlock record counts it
        const platform::Sprite* sprite = nullptr;
        // What the player's face wore in that category before the try-on began: what it gets
        // back when the makeup is not bought.
        bool wornBeforeShown = false;
        const platform::Sprite* wornBefore = nullptr;
    };
    TriedMakeup tried_;
};

namespace dressup {
// Reads an array of makeup categories from scene data; absent leaves `out` as it was.
bool readMakeupItems(platform::FieldReader& fields, std::string_view key,
                     std::vector<MakeupItems>& out);
}  // namespace dressup
