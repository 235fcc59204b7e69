// The sliding switches of the main menu's settings panel, the background-sound button and the
// pop-up animation.
#include "settings/settings_script.h"

#include <cmath>
#include <vector>

#include "settings_fixture.h"

using platform::SceneObject;
using platform::Vec3;

namespace {
using Op = void (Settings_script::*)(const std::string&);
// Marks a key the test must not write, to stand for a fresh install; it is never stored itself.
constexpr int kAbsent = -100;
}  // namespace

// Works on the sliding panel of scene 1 and its knobs, which are children of that panel and are
// found by name.
class SettingsScriptTest : public settings_testing::SettingsTest {
  protected:
    static Settings_script& script(platform::Engine& e) {
        return *e.findPath("Canvas/Sliding")->getComponent<Settings_script>();
    }
    static SceneObject& knob(platform::Engine& e, const std::string& name) {
        return *e.findPath("Canvas/Sliding/" + name);
    }
    // Long enough for any 0.5 s slide to end.
    static void slide(platform::Engine& e) { steps(e, 36); }
};

TEST_F(SettingsScriptTest, SwitchesStoreSlideTheirKnobAndPauseOnlyForSound) {
    // One call of a switch method: the stored value and pause before it, and the value, knob
    // position and pause after it. The key is also the argument handed to the method.
    struct Case {
        const char* name;
        Op op;
        const char* key;
        const char* knob;
        int before;
        bool pausedBefore;
        int after;
        Vec3 target;
        bool pausedAfter;
    };
    // All rows share one store, so the row that needs Music absent has to stay first. A knob rests
    // at x = -7 for on (0); for off (1) it goes to -105, -104 or -102, depending on the knob.
    const Case cases[] = {
        {"music off",
         &Settings_script::Music,
         "Music",
         "MusicKnob",
         kAbsent,
         false,
         1,
         {-105, 48, 0},
         false},
        {"music on", &Settings_script::Music, "Music", "MusicKnob", 1, true, 0, {-7, 48, 0}, true},
        // Sound off pauses all audio, sound on resumes it.
        {"sound off",
         &Settings_script::Sound,
         "Sound",
         "SoundKnob",
         0,
         false,
         1,
         {-104, 164, 0},
         true},
        {"sound on",
         &Settings_script::Sound,
         "Sound",
         "SoundKnob",
         1,
         true,
         0,
         {-7, 164, 0},
         false},
        // Vibration only stores and slides, whatever the pause.
        {"vibration off",
         &Settings_script::Vibration,
         "vibration",
         "VibrationKnob",
         0,
         false,
         1,
         {-102, 271, 0},
         false},
        {"vibration off, paused",
         &Settings_script::Vibration,
         "vibration",
         "VibrationKnob",
         0,
         true,
         1,
         {-102, 271, 0},
         true},
        {"vibration on",
         &Settings_script::Vibration,
         "vibration",
         "VibrationKnob",
         1,
         false,
         0,
         {-7, 271, 0},
         false},
        // The six movements, bound on their own.
        {"MovementOn",
         &Settings_script::MovementOn,
         "Music",
         "MusicKnob",
         1,
         false,
         0,
         {-7, 48, 0},
         false},
        {"MovementOff",
         &Settings_script::MovementOff,
         "Music",
         "MusicKnob",
         0,
         false,
         1,
         {-105, 48, 0},
         false},
        {"SMovementOn",
         &Settings_script::SMovementOn,
         "Sound",
         "SoundKnob",
         1,
         true,
         0,
         {-7, 164, 0},
         true},
        {"SMovementOff",
         &Settings_script::SMovementOff,
         "Sound",
         "SoundKnob",
         0,
         false,
         1,
         {-104, 164, 0},
         false},
        {"VMovementOn",
         &Settings_script::VMovementOn,
         "vibration",
         "VibrationKnob",
         1,
         false,
         0,
         {-7, 271, 0},
         false},
        {"VMovementOff",
         &Settings_script::VMovementOff,
         "vibration",
         "VibrationKnob",
         0,
         false,
         1,
         {-102, 271, 0},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Stored before the panels open, so the knob starts at the place for the old value and has
        // a real way to go. With Music at 1 it opens at x = -105 and slides to -7.
        if (c.before != kAbsent) store().setInt(c.key, c.before);
        auto engine = startAtPanels();
        SceneObject& k = knob(*engine, c.knob);
        // Set once the panels are open, so the row's starting pause does not depend on anything
        // done while the scenes load.
        platform::setAudioPaused(c.pausedBefore);
        // Read after opening, because the small panel in the same scene sets these volumes from
        // the stored switches when it starts. With Sound at 1, for example, the effects are
        // already at 0 here.
        const float bg = background().volume();
        const float clips = effects().volume();

        (script(*engine).*c.op)(c.key);
        EXPECT_EQ(store().getInt(c.key), c.after);
        EXPECT_EQ(platform::audioPaused(), c.pausedAfter);
        steps(*engine, 15);  // a quarter second: on its way
        EXPECT_NE(k.localPosition(), c.target);
        slide(*engine);
        // Compared exactly: the slide has to finish on the target itself, not merely close to it.
        EXPECT_EQ(k.localPosition(), c.target);
        EXPECT_FLOAT_EQ(background().volume(), bg) << "the sliding switches set no volume";
        EXPECT_FLOAT_EQ(effects().volume(), clips);
    }
}

TEST_F(SettingsScriptTest, AnOddStoredValueLeavesEverythingAlone) {
    // These three read the stored value and flip it, so an odd value gives them nothing to flip.
    // The movement methods are left out.
    const Op ops[] = {&Settings_script::Music, &Settings_script::Sound,
                      &Settings_script::Vibration};
    for (Op op : ops) {
        // Tried with both pause states, since a call that wrongly set the pause to the value it
        // already had would go unnoticed.
        for (bool paused : {false, true}) {
            store().setInt("Odd", 2);
            auto engine = startAtPanels();
            SceneObject& k = knob(*engine, "SoundKnob");
            const Vec3 before = k.localPosition();
            platform::setAudioPaused(paused);
            (script(*engine).*op)("Odd");
            // Waits out a full slide, so that a movement started by mistake would have shifted the
            // knob by the time it is compared.
            slide(*engine);
            EXPECT_EQ(store().getInt("Odd"), 2);
            EXPECT_EQ(platform::audioPaused(), paused);
            EXPECT_EQ(k.localPosition(), before);
        }
    }
}

TEST_F(SettingsScriptTest, KnobsShowTheStoredSwitchWhenThePanelOpens) {
    struct Case {
        int music, sound, vibration;
        Vec3 musicAt, soundAt, vibrationAt;
    };
    // The scene places every knob at x = -50; odd values leave it there.
    const Case cases[] = {
        {kAbsent, kAbsent, kAbsent, {-7, 48, 0}, {-7, 164, 0}, {-7, 271, 0}},
        {1, 1, 1, {-105, 48, 0}, {-104, 164, 0}, {-102, 271, 0}},
        {0, 1, 3, {-7, 48, 0}, {-104, 164, 0}, {-50, 271, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.music << " " << c.sound << " " << c.vibration);
        // Skips absent keys without removing them, which is why the all-absent row leads the
        // table: it relies on the store still being empty.
        auto put = [&](const char* key, int v) {
            if (v != kAbsent) store().setInt(key, v);
        };
        put("Music", c.music);
        put("Sound", c.sound);
        put("vibration", c.vibration);
        auto engine = startAtPanels();
        // Only one frame of 1/60 s has run since the scene opened, far less than a 0.5 s slide, so
        // the knobs must be placed at once and not slid there.
        EXPECT_EQ(knob(*engine, "MusicKnob").localPosition(), c.musicAt);
        EXPECT_EQ(knob(*engine, "SoundKnob").localPosition(), c.soundAt);
        EXPECT_EQ(knob(*engine, "VibrationKnob").localPosition(), c.vibrationAt);

        // Switched while the panel is closed (the other panel): shown when it opens again.
        SceneObject& sliding = *engine->findPath("Canvas/Sliding");
        // Nothing is stepped between reactivating the panel and the check, so the knob has to be
        // set within setActive(true), and on each opening, not just the first.
        sliding.setActive(false);
        store().setInt("Music", 1);
        sliding.setActive(true);
        EXPECT_EQ(knob(*engine, "MusicKnob").localPosition(), (Vec3{-105, 48, 0}));
    }
}

// The button acts only when the stored switch and the source agree. With 0 and playing it stores 1
// and stops; with 1 and stopped it stores 0 and starts. When they disagree, or the value is odd,
// both stay as they were.
TEST_F(SettingsScriptTest, SoundBtnStartsAndStopsTheBackgroundByTheOneSoundKey) {
    struct Case {
        const char* name;
        int stored;
        bool playing;
        int after;
        bool playingAfter;
        const char* icon;
    };
    const Case cases[] = {
        {"on and playing: stop", 0, true, 1, false, "sound"},
        {"off and stopped: start", 1, false, 0, true, "music"},
        {"on but stopped", 0, false, 0, false, "on"},
        {"off but playing", 1, true, 1, true, "on"},
        {"odd value", 2, true, 2, true, "on"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto engine = startAtPanels();
        auto& bg = *engine->findPath("Bg_SOUND")->getComponent<platform::AudioSource>();
        // The source already plays when the scene has opened, so only the rows that want silence
        // have to change it.
        if (!c.playing) bg.stop();
        // Stored after opening, so the button must read the switch when pressed. What the small
        // panel applied at its start came from the previous row's value.
        store().setInt("Sound", c.stored);
        script(*engine).Sound_btn();
        EXPECT_EQ(store().getInt("Sound"), c.after);
        EXPECT_FALSE(store().hasKey("sound"));
        EXPECT_EQ(bg.isPlaying(), c.playingAfter);
        auto* icon =
            engine->findPath("Canvas/Settings_btn/Icon")->getComponent<platform::UiImage>();
        // Stops the test here on a missing sprite, since the next line reads through the pointer.
        ASSERT_NE(icon->sprite(), nullptr);
        EXPECT_EQ(icon->sprite()->name, c.icon);
    }
}

TEST_F(SettingsScriptTest, PopUpGrowsPastItsScaleAndSettlesAtExactlyOne) {
    // Both figures follow from the starting scale: the animation begins 0.5 below it and peaks 0.1
    // above it. A scale of 2 drops to 1.5, grows to 2.1 and then settles at 1.
    struct Case {
        Vec3 scale;
        float firstAbove, peak;
    };
    const Case cases[] = {
        {{2, 2, 1}, 1.5f, 2.1f}, {{1, 1, 1}, 0.5f, 1.1f}, {{0.6f, 0.6f, 1}, 0.1f, 0.7f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "from " << c.scale.x);
        auto engine = startAtPanels();
        SceneObject& pop = *engine->findPath("Canvas/Pop");
        pop.setLocalScale(c.scale);
        script(*engine).PopUpAnimation("Canvas/Pop");
        // Taken before any step, so the drop to the low starting scale must already have happened
        // within the call.
        std::vector<Vec3> frames{pop.localScale()};
        // 60 frames of 1/60 s give the whole sequence one second to finish.
        for (int i = 0; i < 60; ++i) {
            steps(*engine);
            frames.push_back(pop.localScale());
        }
        EXPECT_GT(frames.front().x, c.firstAbove);
        EXPECT_LT(frames.front().x, c.firstAbove + 0.01f);
        EXPECT_EQ(frames.front().x, frames.front().y);
        // The grow ends exactly 0.1 above the starting scale; from 1 or more that is the top.
        bool reached = false;
        for (const Vec3& s : frames) {
            reached = reached || (std::abs(s.x - c.peak) < 1e-6f && s.x == s.y);
            // The bound cannot hold for a start below 1: from 0.6 the first peak is 0.7, and
            // settling at 1 then climbs past it.
            if (c.scale.x >= 1) EXPECT_LE(s.x, c.peak + 1e-6f);
            EXPECT_EQ(s.z, 1) << "z is kept";
        }
        EXPECT_TRUE(reached);
        EXPECT_EQ(frames.back(), (Vec3{1, 1, 1}));
        EXPECT_EQ(engine->sequences().runningCount(), 0u) << "the sequence has ended";
    }
}
