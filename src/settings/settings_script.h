#pragma once
// The animated settings panel of the main menu: sliding switches for music, sound and
// vibration. Each switch's button passes its key `All`: the preference key of the switch and
// the prefix of its knob's name (the knob is the parent of the object named All + "B").
// Values: 0 = on, 1 = off; any other stored value leaves the switch alone.
//
// The sound switch pauses all audio when it is switched off and resumes it when switched on;
// the vibration switch only stores its value and slides its knob (a desktop has nothing to
// vibrate, and it must not silence the game).
#include <string>

#include "platform/scene/component.h"
#include "platform/scene/handle.h"
#include "platform/scene/math.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/sequence.h"

class Settings_script : public platform::Component {
  public:
    enum class Row { Music, Sound, Vibration };
    // The knob's local position for the row's on (0) or off (1) value.
    static platform::Vec3 knobTarget(Row row, int value);
    static constexpr float kSlideSeconds = 0.5f;

    void Music(const std::string& All);
    void Sound(const std::string& All);
    void Vibration(const std::string& All);

    void MovementOn(const std::string& All);
    void MovementOff(const std::string& All);
    void SMovementOn(const std::string& All);
    void SMovementOff(const std::string& All);
    void VMovementOn(const std::string& All);
    void VMovementOff(const std::string& All);

    // Stops or starts the background sound of "Bg_SOUND" by the "Sound" switch and swaps the
    // icon of "Settings_btn"'s child 0 between the resource sprites "sound" and "music".
    void Sound_btn();

    // Pops an object in: grows from 0.5 below its scale to 0.1 above it, then settles at 1.
    platform::Sequence PopUpAnimation(platform::Handle<platform::SceneObject> objectToHandle);
    // The same for the object at a scene path, as a button binds it.
    void PopUpAnimation(const std::string& objectPath);

  private:
    // Stores the value under All and slides the row's knob to it.
    void move(const std::string& All, Row row, int value);
    // Moves the switch to its other value; the sound row also pauses all audio while off.
    void flip(const std::string& All, Row row, bool pausesWhenOff);
};
