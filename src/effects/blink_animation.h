#pragma once
// A sprite flip-book on a UI image: shows `animArray` one frame after another, `time` seconds
// apart, once or in a loop. It can also play the frames backwards on another object found by
// name. Destroying the component ends every pass it started; the image keeps its last frame.
#include <string>
#include <vector>

#include "platform/data/assets.h"
#include "platform/scene/component.h"

class BlinkAnimation : public platform::Component {
  public:
    BlinkAnimation() : time(0.5f) {}
    void readFields(platform::FieldReader& fields) override;
    void start() override;

    // One backward pass, last frame to first, on the active object called `name`.
    void repeatAnimation(std::string name);

    std::vector<const platform::Sprite*> animArray;
    float time;         // read afresh before every frame
    bool loop = false;  // read when a forward pass ends

  private:
    // Reached from scene animation events only (see registerEffectsComponents).
    friend void registerEffectsComponents();
    // One more forward pass beside any that runs, the same as at start.
    void statCardAnimation();

    platform::Sequence waitforAnim();
    platform::Sequence repeatAnimation2(std::string name);
};
