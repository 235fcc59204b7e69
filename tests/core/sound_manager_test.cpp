/*
 * Runs the sound manager, and two components whose operations play sounds, inside a real engine
 * and judges them by the audio sources: volume, play state, clip and one-shot records. Fixture
 * scene 0 brings the manager, which publishes itself through the static SoundManager::ins once the
 * engine has stepped. The switches come from the preference store, so a test writes them before
 * the step that starts a manager. The closing test uses the manager from the shipped scene 0
 * instead, to check the real clips.
 */
#include "core/sound_manager.h"

#include "app/game_components.h"
#include "core/database.h"
#include "core_fixture.h"
#include "platform/data/scene_loader.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/engine.h"
#include "shipped_scene.h"

using platform::AudioSource;
using platform::Engine;
using platform::SceneObject;

class SoundManagerTest : public core_testing::CoreTest {
  protected:
    // The words logged when the switches are applied: sound1 or sound3 for music, sound2 or sound4
    // for effects. linesAmong picks them out of the log by exact match.
    const std::vector<std::string> kWords{"sound1", "sound2", "sound3", "sound4"};

    // Accepts null, so a failed path lookup can be passed straight in.
    static SoundManager* managerOf(SceneObject* object) {
        return object ? object->getComponent<SoundManager>() : nullptr;
    }
    // Child 0 holds the background source and child 1 the effects source; the child must exist
    // because it is dereferenced.
    static AudioSource* sourceOf(SceneObject* object, size_t child) {
        return object->child(child)->getComponent<AudioSource>();
    }
};

TEST_F(SoundManagerTest, SwitchesSetTheLiveSourcesAndLogInOrder) {
    // A stored 0 means on and 1 means off, and the switches act separately: {1, 0} takes the
    // background to 0.0 and the effects to 1.0. Other values change no volume and log no word, so
    // {1, 5} leaves the effects at 0.7 and logs only sound1.
    struct Case {
        int music, sounds;
        float bg, clips;
        std::vector<std::string> log;
    };
    // Scene volumes are 0.3 (background) and 0.7 (effects); other values leave them so.
    const Case cases[] = {
        {0, 0, 0.5f, 1.0f, {"sound3", "sound2"}},
        {1, 0, 0.0f, 1.0f, {"sound1", "sound2"}},
        {0, 1, 0.5f, 0.0f, {"sound3", "sound4"}},
        {1, 1, 0.0f, 0.0f, {"sound1", "sound4"}},
        {2, -1, 0.3f, 0.7f, {}},
        {1, 5, 0.0f, 0.7f, {"sound1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "Music=" << c.music << " Sound=" << c.sounds);
        platform::log::clear();
        store().setInt("Music", c.music);
        store().setInt("Sound", c.sounds);
        // Each row has its own engine, destroyed at the end of the pass, so ins must move on to
        // the manager of the new one.
        Engine engine(fixtureConfig());
        ASSERT_TRUE(engine.loadSceneNow(0));
        steps(engine);

        SceneObject* object = engine.findPath("SoundManager");
        ASSERT_NE(managerOf(object), nullptr);
        ASSERT_EQ(SoundManager::ins.get(), managerOf(object));
        EXPECT_EQ(SoundManager::ins->Source_bg.get(), sourceOf(object, 0));
        EXPECT_EQ(SoundManager::ins->Source_clips.get(), sourceOf(object, 1));
        EXPECT_FLOAT_EQ(sourceOf(object, 0)->volume(), c.bg);
        EXPECT_FLOAT_EQ(sourceOf(object, 1)->volume(), c.clips);
        EXPECT_TRUE(sourceOf(object, 0)->isPlaying()) << "muting is by volume only";
        EXPECT_EQ(linesAmong(kWords), c.log);
    }
}

TEST_F(SoundManagerTest, ALaterManagerReappliesTheSwitchesToTheFirstAndRemovesItself) {
    Engine engine(fixtureConfig());
    ASSERT_TRUE(engine.loadSceneNow(0));
    steps(engine);
    SoundManager* first = SoundManager::ins.get();
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(engine.isKept(first->sceneObject())) << "Bg_sound keeps it alive";
    // Looks at kept roots and scene roots alike, because a duplicate could sit in either list.
    // Each comparison adds 1 for a root that carries a manager.
    auto managers = [&] {
        int n = 0;
        for (const auto& root : engine.keptRoots()) n += managerOf(root.get()) != nullptr;
        for (const auto& root : engine.sceneRoots()) n += managerOf(root.get()) != nullptr;
        return n;
    };

    // The first manager started with the key absent, which reads as music on. A volume of 0.0 on
    // the visits below therefore shows that the changed switch reached the old manager.
    Database::setMusic(1);  // the player switched music off in between
    for (int visit = 1; visit <= 3; ++visit) {
        SCOPED_TRACE(visit);
        platform::log::clear();
        engine.loadScene(0);  // scene 0 again: another copy of the kept sound manager
        // The steps leave room for the load, the new manager's start and its removal.
        steps(engine, 3);
        EXPECT_EQ(SoundManager::ins.get(), first);
        EXPECT_EQ(managers(), 1) << "every visit would keep one more sound manager alive";
        EXPECT_FLOAT_EQ(first->Source_bg->volume(), 0.0f);
        EXPECT_FLOAT_EQ(first->Source_clips->volume(), 1.0f);
        // The log is cleared on each visit, so exactly one pair of words shows the switches were
        // applied once, not once per manager.
        EXPECT_EQ(linesAmong(kWords), (std::vector<std::string>{"sound1", "sound2"}));
        EXPECT_TRUE(first->Source_bg->isPlaying());
    }

    // Once the live one is gone, the next manager to start takes over.
    engine.destroy(first->sceneObject());
    // From here on first points to a destroyed object, so the checks go through ins, whose handle
    // reports that its target is gone.
    steps(engine);
    EXPECT_FALSE(SoundManager::ins.present());
    engine.loadScene(0);
    steps(engine, 2);
    ASSERT_TRUE(SoundManager::ins.present());
    // Music is still stored as 1, so the replacement starts silent, yet its source is playing.
    EXPECT_FLOAT_EQ(SoundManager::ins->Source_bg->volume(), 0.0f);
    EXPECT_TRUE(SoundManager::ins->Source_bg->isPlaying());
}

TEST_F(SoundManagerTest, PlaysOneShotsOnTheRightSourceAndIgnoresMissingPieces) {
    // The clips are declared before the engine so that they outlive the audio sources that point
    // to them.
    platform::AudioClip vs{"vs", "sounds/vs.wav", {}, 1.4};
    platform::AudioClip pick{"pick", "sounds/pick.wav", {}, 0.2};

    // Takes a pointer to a member rather than a clip, so the clip is looked up on the live manager
    // at the call and there is nothing to read when none exists.
    core::playSfx(&SoundManager::select_clip);  // no sound manager yet: nothing happens

    Engine engine(fixtureConfig());
    ASSERT_TRUE(engine.loadSceneNow(0));
    steps(engine);
    SoundManager& sm = *SoundManager::ins;
    AudioSource& bg = *sm.Source_bg;
    AudioSource& clips = *sm.Source_clips;
    // Remembered so that the one-shot on this source can be shown to leave its looping clip in
    // place.
    const platform::AudioClip* loop = bg.clip();

    core::playSfx(&SoundManager::select_clip);
    sm.PlaySFX(&vs);
    // One of the two comes from select_clip, so the fixture scene has to set that field; the other
    // is vs.
    EXPECT_EQ(clips.oneShotCount(), 2);
    EXPECT_EQ(clips.lastOneShot(), &vs);
    EXPECT_EQ(clips.clip(), nullptr) << "a one-shot does not change the source's clip";

    core::playSfx(&SoundManager::loading_clip);  // unset in this scene
    sm.PlaySFX(nullptr);
    // The count stays at 2: neither an unset clip nor a null one is played.
    EXPECT_EQ(clips.oneShotCount(), 2);

    sm.PlaySFX(&pick, 0.4f);
    EXPECT_EQ(bg.oneShotCount(), 1) << "the two-argument form plays on the background source";
    EXPECT_EQ(bg.lastOneShot(), &pick);
    EXPECT_EQ(bg.clip(), loop);

    // Unlike a one-shot, this replaces the source's clip and sets its volume, and the source must
    // be playing afterwards.
    sm.ChangeBG_Clip(&vs, 0.25f);
    EXPECT_EQ(bg.clip(), &vs);
    EXPECT_FLOAT_EQ(bg.volume(), 0.25f);
    EXPECT_TRUE(bg.isPlaying());
}

TEST_F(SoundManagerTest, AnimationEventsPlayTheirClipsThroughTheLiveManager) {
    platform::AudioClip vs{"vs", "sounds/vs.wav", {}, 1.4};
    platform::AudioClip pick{"pick", "sounds/pick.wav", {}, 0.2};
    Engine engine(fixtureConfig());
    ASSERT_TRUE(engine.loadSceneNow(0));
    steps(engine);
    // Written before scene 2 is loaded: the manager is kept across the load, so both clips and its
    // sources are still there afterwards.
    SoundManager::ins->Vs_clip = &vs;
    SoundManager::ins->Playerselect_clip = &pick;
    engine.loadScene(2);
    steps(engine, 2);

    // The operation is looked up by name in the registry and called on the component with no
    // arguments, so no animation has to run. Here sound1 must play Vs_clip and sound2
    // Playerselect_clip.
    const platform::ComponentType* type =
        platform::ComponentRegistry::instance().find("Animation_script");
    platform::Component* script = engine.findComponentOfType(type);
    ASSERT_NE(script, nullptr);
    AudioSource& clips = *SoundManager::ins->Source_clips;
    (*type->operation("sound1"))(*script, {});
    EXPECT_EQ(clips.lastOneShot(), &vs);
    (*type->operation("sound2"))(*script, {});
    EXPECT_EQ(clips.lastOneShot(), &pick);
}

TEST_F(SoundManagerTest, RewardAnimPlaysTheOwnSourceOfTheObjectItsEventNames) {
    Engine engine(fixtureConfig());
    ASSERT_TRUE(engine.loadSceneNow(2));
    steps(engine);
    const platform::ComponentType* type =
        platform::ComponentRegistry::instance().find("Reward_anim");
    platform::Component* anim = engine.findComponentOfType(type);
    ASSERT_NE(anim, nullptr);
    auto playing = [&](const char* name) {
        return engine.findPath(name)->getComponent<AudioSource>()->isPlaying();
    };

    struct Case {
        const char* op;
        const char* object;
    };
    // The operation name and the object name differ: sound1 plays "d", sound2 plays "1" and sound3
    // plays "treasure1".
    for (const Case& c : {Case{"sound1", "d"}, Case{"sound2", "1"}, Case{"sound3", "treasure1"}}) {
        (*type->operation(c.op))(*anim, {});
        EXPECT_TRUE(playing(c.object)) << c.op;
        EXPECT_EQ(engine.findPath(c.object)->getComponent<AudioSource>()->oneShotCount(), 0)
            << "a normal play, not a one-shot";
    }
    // The scene also has an object called "sound2", which must stay silent.
    EXPECT_FALSE(playing("sound2")) << "sound2 plays the object named \"1\"";

    platform::log::clear();
    (*type->operation("sound42"))(*anim, {});
    EXPECT_TRUE(platform::log::contains("Reward_anim: object 'treasure2' has no AudioSource"));
    // The object still exists but is inactive, and the operation must then report it as not found
    // instead of playing it.
    engine.findPath("d")->setActive(false);
    (*type->operation("sound1"))(*anim, {});
    EXPECT_TRUE(platform::log::contains("Reward_anim: no active object named 'd'"));
}

TEST_F(SoundManagerTest, SceneZerosManagerCarriesEveryClipAndLoopsTheMusic) {
    app::registerGameComponents();  // scene 0 holds more than the core's components
    Engine engine({SHAADI_ASSETS, 7});
    // Only the SoundManager object is taken from the shipped scene, so the manager starts without
    // the rest of that scene around it.
    auto shipped = testing_support::takeFromShippedScene(engine, 0, "SoundManager");
    ASSERT_NE(shipped, nullptr);
    engine.adoptRoot(std::move(shipped));
    steps(engine);

    ASSERT_TRUE(SoundManager::ins.present());
    SoundManager& sm = *SoundManager::ins;
    EXPECT_TRUE(engine.isKept(sm.sceneObject()));
    // The fields are listed by hand, so a clip added to the manager is covered only once it is
    // added here.
    const platform::AudioClip* const clips[] = {
        sm.Play_clip,
        sm.select_clip,
        sm.loading_clip,
        sm.player_clip,
        sm.Playerselect_clip,
        sm.Selectoption_clip,
        sm.selectCategoryDressup_clip,
        sm.CharacterZomIn_clip,
        sm.CharacterZomout_clip,
        sm.particle_clip,
        sm.opponentcharacter_clip,
        sm.score_clip,
        sm.Gamewin_clip,
        sm.particles_clip,
        sm.Claim_clip,
        sm.panelopen_clip,
        sm.popupopen_clip,
        sm.Vs_clip,
    };
    for (const platform::AudioClip* clip : clips) EXPECT_NE(clip, nullptr);
    EXPECT_FALSE(sm.taskCommentClips.empty());
    EXPECT_EQ(sm.Vs_clip->name, "vs");
    EXPECT_EQ(sm.select_clip->name, "click");

    AudioSource& bg = *sm.Source_bg;
    EXPECT_EQ(bg.clip()->path, "sounds/bg_loop.wav");
    EXPECT_TRUE(bg.loop);
    EXPECT_TRUE(bg.isPlaying());
    // The store is fresh, so Music reads 0 and the manager sets the same 0.5 that the switch table
    // expects for music on.
    EXPECT_FLOAT_EQ(bg.volume(), 0.5f);
    EXPECT_EQ(sm.Source_clips->sceneObject()->name(), "Effects");
}
