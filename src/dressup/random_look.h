#pragma once
// The die of the dress-up screen: dresses the bride in a random complete look (one of the
// three outfits, jewellery, and a pick of every other category) from the items she may wear
// for free or has unlocked. Each pick goes through the thumbnail tap's own operation, so the
// opponent answers it and its sound and sparkle play, but the roll counts as one tap for the
// ad countdown and never tries on a locked item, so no lock popup opens.
//
// The taps are made through `slot`, an item slot of the die's own that is never shown (its
// child 0 the thumbnail, its badges 2 and 3 always off), so the open panel keeps its frames.
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/handle.h"

class DressupScript;

class RandomLook : public platform::Component {
  public:
    platform::Handle<DressupScript> dressup;
    platform::Handle<platform::SceneObject> slot;

    void readFields(platform::FieldReader& fields) override;

    // The die's button.
    void Roll();

    // The items of category `c` the player may wear now: free, or unlocked by a record, and
    // shown in the category's panel.
    static std::vector<int> wearable(const DressupScript& script, int c);
};
