/*
 * Runs the sliding switches, the background sound button and the pop-up animation. Music, Sound
 * and Vibration go through flip, which reads the stored value, works out the other one and hands
 * it to move; the six Movement methods call move directly with a fixed value, so they neither look
 * at the old value nor pause audio. The preference store is the only state the switches keep
 * between calls. Sound_btn works apart from them, with the fixed key "Sound" and the audio
 * source's own playing state.
 */
#include "settings/settings_script.h"

#include <algorithm>

#include "platform/audio/audio.h"
#include "platform/scene/engine.h"
#include "platform/system/log.h"
#include "platform/system/preference_store.h"
#include "platform/ui/widgets.h"
#include "settings/switch_value.h"

namespace {

// Local x of a knob that is on, the same in all three rows; only the off position differs by row.
constexpr float kOnX = -7;

struct RowPlace {
    float offX;
    float y;
};

RowPlace placeOf(Settings_script::Row row) {
    switch (row) {
        case Settings_script::Row::Music:
            return {-105, 48};
        case Settings_script::Row::Sound:
            return {-104, 164};
        case Settings_script::Row::Vibration:
            return {-102, 271};
    }
    // Reached only by a Row outside the three enumerators; on and off then share one place.
    return {kOnX, 0};
}

int stored(const std::string& key) {
    return platform::preferences().getInt(key);
}

float smoothstep(float t) {
    // Clamping lets callers pass a time that has overshot 1 and still get exactly 1, so an
    // animation ends on its target.
    const float u = std::clamp(t, 0.0f, 1.0f);
    return 3 * u * u - 2 * u * u * u;
}

}  // namespace

// Row::Sound gives (-7, 164, 0) for 0 and (-104, 164, 0) for 1.
platform::Vec3 Settings_script::knobTarget(Row row, int value) {
    const RowPlace place = placeOf(row);
    return {value == 0 ? kOnX : place.offX, place.y, 0};
}

void Settings_script::move(const std::string& All, Row row, int value) {
    // Stored before the lookup, so the choice is kept even when the knob is not found and nothing
    // slides.
    platform::preferences().setInt(All, value);
    platform::SceneObject* marker = engine().find(All + "B");
    platform::SceneObject* knob = marker ? marker->parent() : nullptr;
    if (!knob) {
        platform::log::error("Settings_script: no knob named " + All + "B");
        return;
    }
    engine().tweens().moveLocal(*knob, knobTarget(row, value), kSlideSeconds);
}

void Settings_script::MovementOn(const std::string& All) {
    move(All, Row::Music, 0);
}
void Settings_script::MovementOff(const std::string& All) {
    move(All, Row::Music, 1);
}
void Settings_script::SMovementOn(const std::string& All) {
    move(All, Row::Sound, 0);
}
void Settings_script::SMovementOff(const std::string& All) {
    move(All, Row::Sound, 1);
}
void Settings_script::VMovementOn(const std::string& All) {
    move(All, Row::Vibration, 0);
}
void Settings_script::VMovementOff(const std::string& All) {
    move(All, Row::Vibration, 1);
}

void Settings_script::flip(const std::string& All, Row row, bool pausesWhenOff) {
    const int next = flippedSwitch(stored(All));
    // flippedSwitch gives -1 for a stored value such as 2; leaving here keeps that value, the
    // audio and the knob untouched.
    if (next < 0) return;
    if (pausesWhenOff) platform::setAudioPaused(next == 1);
    move(All, row, next);
}

void Settings_script::Music(const std::string& All) {
    flip(All, Row::Music, false);
}

void Settings_script::Sound(const std::string& All) {
    flip(All, Row::Sound, true);
}

void Settings_script::Vibration(const std::string& All) {
    flip(All, Row::Vibration, false);
}

void Settings_script::Sound_btn() {
    platform::SceneObject* bg = engine().find("Bg_SOUND");
    auto* source = bg ? bg->getComponent<platform::AudioSource>() : nullptr;
    if (!source) {
        platform::log::error("Settings_script: no audio source on Bg_SOUND");
        return;
    }
    const char* icon = nullptr;
    const int value = stored("Sound");
    // Acts only when the stored value and the source agree: 0 while playing, or 1 while silent.
    // Any other pairing changes nothing. The value and the sound change before the icon is looked
    // up, so a missing button or sprite costs only the picture.
    if (value == 0 && source->isPlaying()) {
        platform::preferences().setInt("Sound", 1);
        source->stop();
        icon = "sound";
    } else if (value == 1 && !source->isPlaying()) {
        platform::preferences().setInt("Sound", 0);
        source->play();
        icon = "music";
    } else {
        return;
    }
    platform::SceneObject* button = engine().find("Settings_btn");
    platform::SceneObject* iconObject = button ? button->child(0) : nullptr;
    auto* image = iconObject ? iconObject->getComponent<platform::UiImage>() : nullptr;
    if (!image) {
        platform::log::error("Settings_script: no icon image on Settings_btn's child 0");
        return;
    }
    const platform::Sprite* sprite = engine().assets().spriteNamed(icon);
    if (!sprite) {
        platform::log::error(std::string("Settings_script: no sprite named ") + icon);
        return;
    }
    image->setSprite(sprite);
}

platform::Sequence Settings_script::PopUpAnimation(
    platform::Handle<platform::SceneObject> objectToHandle) {
    constexpr float kSpeed = 3.5f;
    // The handle is tested here and after each wait, because the object may be destroyed between
    // frames.
    if (!objectToHandle) co_return;
    const platform::Vec3 s = objectToHandle->localScale();
    // A scale of 1 starts at 0.5 and peaks at 1.1. At speed 3.5 each of the two phases lasts about
    // 0.29 s.
    const platform::Vec3 startingScale{s.x - 0.5f, s.y - 0.5f, s.z - 0.5f};
    const platform::Vec3 destinationScale{startingScale.x + 0.6f, startingScale.y + 0.6f,
                                          startingScale.z + 0.6f};
    float t = 0;
    do {
        t += static_cast<float>(engine().deltaTime()) * kSpeed;
        const float w = smoothstep(t);
        // z is read afresh and written back, so only x and y animate.
        const float z = objectToHandle->localScale().z;
        objectToHandle->setLocalScale({startingScale.x * (1 - w) + destinationScale.x * w,
                                       startingScale.y * (1 - w) + destinationScale.y * w, z});
        co_await platform::nextFrame();
        if (!objectToHandle) co_return;
    } while (t <= 1);
    // The last step of the loop lands on the peak, so x is below it only if something else shrank
    // the object during the wait; the settling is then skipped.
    if (objectToHandle->localScale().x < destinationScale.x) co_return;
    float r = 0;
    while (r <= 1) {
        r += static_cast<float>(engine().deltaTime()) * kSpeed;
        const float w = smoothstep(r);
        const float z = objectToHandle->localScale().z;
        // Settles x and y at 1 whatever the scale was at the start.
        objectToHandle->setLocalScale(
            {destinationScale.x * (1 - w) + w, destinationScale.y * (1 - w) + w, z});
        co_await platform::nextFrame();
        if (!objectToHandle) co_return;
    }
}

void Settings_script::PopUpAnimation(const std::string& objectPath) {
    platform::SceneObject* object = engine().findPath(objectPath);
    if (!object) {
        platform::log::error("Settings_script: nothing at " + objectPath + " to pop up");
        return;
    }
    startSequence(PopUpAnimation(platform::Handle<platform::SceneObject>(object)));
}
