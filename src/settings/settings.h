#pragma once
// The small settings panel of the dress-up pause popup and the event screens: one music
// button and one sound button. Each button's own image is its "on" look and the image of its
// child 0 its "off" look; a press flips the stored switch (Database::Music / Database::Sounds,
// 0 = on, 1 = off) and sets the matching source of the live sound manager at once.
#include "platform/scene/component.h"
#include "platform/scene/handle.h"
#include "platform/scene/scene_object.h"

class settings : public platform::Component {
  public:
    void readFields(platform::FieldReader& fields) override;
    void start() override;

    // Flip the music switch: Source_bg 0.5 when on, 0 when off.
    void Music();
    // Flip the sound switch: Source_clips 1.0 when on, 0 when off. Switching it on also lifts
    // the global pause that the sliding sound switch sets while sound is off, so that sound
    // switched on here is heard here.
    void Sound();

    platform::Handle<platform::SceneObject> musicBtn;
    platform::Handle<platform::SceneObject> SoundBtn;

    // Shows a switch button on (own image enabled, child 0's image disabled) or off.
    static void showSwitch(platform::SceneObject* button, bool on);
};
