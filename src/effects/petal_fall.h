#pragma once
// Petals drifting down a screen: each child of the object falls from above the top edge of
// `area` (a canvas-sized box centred on the object) to below its bottom edge, drifting sideways,
// and starts again at the top at another place. The falls are position tweens, so the frame
// loop only moves what falls; the petals' places come from their index, not from the game's
// random numbers.
#include "platform/scene/component.h"
#include "platform/scene/math.h"

class PetalFall : public platform::Component {
  public:
    void readFields(platform::FieldReader& fields) override;
    void onEnable() override;

    platform::Vec2 area{1080, 1920};
    float seconds = 9;  // how long one petal takes from top to bottom, on average
    float drift = 160;  // sideways travel over one fall, canvas units

    // Where petal `index` starts and ends its `round`-th fall (local canvas position), and how
    // long that fall takes.
    struct Fall {
        platform::Vec3 from, to;
        float seconds;
    };
    Fall fallOf(size_t index, size_t round) const;

  private:
    platform::Sequence falling(size_t index);
};
