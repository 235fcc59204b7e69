// The small settings panel: its two switch buttons, the stored switches and the live sound
// manager's volumes.
#include "settings/settings.h"

#include "settings_fixture.h"

using platform::SceneObject;

// Reaches the small panel and its two buttons by their paths in scene 1, so the helpers work only
// once openPanels has run on that engine. Each call looks the object up again, and nothing is
// carried from one engine to the next.
class SettingsPanelTest : public settings_testing::SettingsTest {
  protected:
    static settings& panel(platform::Engine& e) {
        return *e.findPath("Canvas/Small")->getComponent<settings>();
    }
    static SceneObject& musicBtn(platform::Engine& e) { return *e.findPath("Canvas/Small/Music"); }
    static SceneObject& soundBtn(platform::Engine& e) { return *e.findPath("Canvas/Small/Sound"); }
};

TEST_F(SettingsPanelTest, StartAppliesTheStoredSwitchesToTheLiveSourcesAndTheLooks) {
    struct Case {
        const char* name;
        int music, sound;  // -100: absent
        float bg, clips;
        bool musicOn, soundOn;
    };
    // The sound manager's sources sit at 0.3 / 0.7 when the panel starts; a value that is
    // neither 0 nor 1 leaves the volume and the scene's look (both images enabled) alone.
    const Case cases[] = {
        {"fresh install", -100, -100, 0.5f, 1.0f, true, true},
        {"music off, sound on", 1, 0, 0.0f, 1.0f, false, true},
        {"music on, sound off", 0, 1, 0.5f, 0.0f, true, false},
        {"both off", 1, 1, 0.0f, 0.0f, false, false},
    };
    // The order inside the loop matters: the panel applies the switches as its scene opens, so the
    // stored values and the starting volumes must be in place before openPanels, and the sound
    // manager must already be alive from scene 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto engine = startGame();
        // The store lasts for the whole test, not for one row. The row with absent keys therefore
        // has to come first; after any other row both keys exist.
        if (c.music != -100) store().setInt("Music", c.music);
        if (c.sound != -100) store().setInt("Sound", c.sound);
        // 0.3 and 0.7 match no volume in the table, so a panel that left a source untouched would
        // fail the row.
        background().setVolume(0.3f);
        effects().setVolume(0.7f);
        openPanels(*engine);
        EXPECT_FLOAT_EQ(background().volume(), c.bg);
        EXPECT_FLOAT_EQ(effects().volume(), c.clips);
        EXPECT_EQ(showsOn(musicBtn(*engine)), c.musicOn);
        EXPECT_EQ(showsOn(soundBtn(*engine)), c.soundOn);
        EXPECT_TRUE(background().isPlaying()) << "muting is by volume only";
        EXPECT_EQ(store().getInt("Music"), c.music == -100 ? 0 : c.music) << "start stores nothing";
    }

    auto engine = startGame();
    store().setInt("Music", 2);
    store().setInt("Sound", -1);
    background().setVolume(0.3f);
    effects().setVolume(0.7f);
    openPanels(*engine);
    EXPECT_FLOAT_EQ(background().volume(), 0.3f);
    EXPECT_FLOAT_EQ(effects().volume(), 0.7f);
    // The two images are read one by one here because showsOn expects exactly one of them to be
    // enabled, while an odd value leaves both on.
    EXPECT_TRUE(musicBtn(*engine).getComponent<platform::UiImage>()->enabled());
    EXPECT_TRUE(musicBtn(*engine).child(0)->getComponent<platform::UiImage>()->enabled());
}

TEST_F(SettingsPanelTest, EachButtonFlipsItsSwitchAndTwicePutsEverythingBack) {
    // Ties a key to the method, source and button that belong to it, so that one loop body serves
    // both switches.
    struct Row {
        const char* key;
        void (settings::*press)();
        platform::AudioSource& (*source)();
        SceneObject& (*button)(platform::Engine&);
        float onVolume;
    };
    const Row rows[] = {
        {"Music", &settings::Music, &background, &musicBtn, 0.5f},
        {"Sound", &settings::Sound, &effects, &soundBtn, 1.0f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.key);
        // The store carries over between rows: the first leaves Music at 7, but Sound is still
        // absent when its own row begins, so its first press also goes from on to off.
        auto engine = startAtPanels();
        settings& p = panel(*engine);
        (p.*row.press)();
        EXPECT_EQ(store().getInt(row.key), 1);
        EXPECT_FLOAT_EQ(row.source().volume(), 0.0f);
        EXPECT_FALSE(showsOn(row.button(*engine)));
        (p.*row.press)();
        EXPECT_EQ(store().getInt(row.key), 0);
        EXPECT_FLOAT_EQ(row.source().volume(), row.onVolume);
        EXPECT_TRUE(showsOn(row.button(*engine)));

        // An odd stored value: the press does nothing at all.
        store().setInt(row.key, 7);
        // A quarter is neither the muted volume nor either switch's on volume, so any write by the
        // press would show.
        row.source().setVolume(0.25f);
        (p.*row.press)();
        EXPECT_EQ(store().getInt(row.key), 7);
        EXPECT_FLOAT_EQ(row.source().volume(), 0.25f);
        EXPECT_TRUE(showsOn(row.button(*engine)));
    }
    EXPECT_FALSE(store().hasKey("sound")) << "the panel keeps to the two shared keys";
}

TEST_F(SettingsPanelTest, ButtonsReachThePanelThroughTheirBindings) {
    auto engine = startAtPanels();
    // Goes through the button's own binding instead of calling the method. No step follows, so the
    // whole effect has to happen within the press.
    engine->input().press(*soundBtn(*engine).getComponent<platform::Button>());
    engine->input().press(*musicBtn(*engine).getComponent<platform::Button>());
    EXPECT_EQ(store().getInt("Music"), 1);
    EXPECT_EQ(store().getInt("Sound"), 1);
    EXPECT_FLOAT_EQ(background().volume(), 0.0f);
    EXPECT_FLOAT_EQ(effects().volume(), 0.0f);
}

TEST_F(SettingsPanelTest, SoundSwitchedOnLiftsTheGlobalPauseAndOffLeavesItAsItIs) {
    auto engine = startAtPanels();
    settings& p = panel(*engine);
    // The sliding sound switch paused all audio when it was switched off.
    store().setInt("Sound", 1);
    // Pause and switch are both set after the panel has started, so the presses below must go by
    // the stored value of the moment: Sound is 1, and the first press makes it 0.
    platform::setAudioPaused(true);
    p.Music();
    EXPECT_TRUE(platform::audioPaused()) << "music alone does not lift the sound switch's pause";
    p.Sound();
    EXPECT_EQ(store().getInt("Sound"), 0);
    EXPECT_FALSE(platform::audioPaused());
    p.Sound();
    EXPECT_EQ(store().getInt("Sound"), 1);
    EXPECT_FALSE(platform::audioPaused()) << "off here mutes the effects only";
    EXPECT_FLOAT_EQ(effects().volume(), 0.0f);
}
