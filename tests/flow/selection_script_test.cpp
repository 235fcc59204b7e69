// The opponent match (scene 4): the versus show's script of waits, the pick and the start.
#include "flow/selection_script.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>

#include "core/sound_manager.h"
#include "effects/blink_animation.h"
#include "flow_fixture.h"
#include "platform/audio/audio.h"
#include "platform/services/analytics/analytics.h"
#include "platform/sprites/animation.h"
#include "platform/sprites/sprite_renderer.h"

namespace analytics = platform::analytics;

namespace {

// Parses the shipped scene anew on each call, so a test can edit its copy without affecting the
// file or another test. If the file cannot be read, the parse throws and the test fails there.
nlohmann::json matchScene() {
    std::ifstream in(std::string(SHAADI_ASSETS) + "/scenes/match.json");
    return nlohmann::json::parse(in);
}

// Hands back a reference into `scene`, so changes made through it land in the caller's JSON and it
// is good only as long as that JSON lives. It takes the object's first component, so the script
// has to stay first in the scene file. A missing object throws, because returning something empty
// would let a test edit nothing and still go on.
nlohmann::json& scriptFields(nlohmann::json& scene) {
    for (auto& object : scene["objects"]) {
        if (object["name"] == "Selection_Script") return object["components"][0];
    }
    throw std::runtime_error("scene 4 lacks the Selection_Script object");
}

}  // namespace

class SelectionScriptTest : public flow_testing::FlowTest {
  protected:
    // A step of about 4.2 ms. The checkpoints below sit 0.06 s apart around each change, so
    // roughly 14 steps fit between the "before" and the "after" look.
    static constexpr double kFine = 1.0 / 240;

    // Scene 4 as the game reaches it; times below are measured from its first frame.
    void openMatch() {
        bootInto(4);
        openedAt_ = engine().time();
    }
    // Replaces the loaded scene by scene text, keeping the kept objects.
    void openMatchFrom(const nlohmann::json& scene) {
        // The old objects go and a frame passes before the new text is adopted, so that lookups by
        // path such as Canvas/Vs meet the new scene's objects and not the old ones.
        for (const auto& root : engine().sceneRoots()) engine().destroy(root.get());
        engine().step(kFrame);
        adopt(scene.dump());
        engine().step(kFrame);
        // Taken after the opening frame, just as the test that reloads the shipped scene does, so
        // offsets mean the same on both routes.
        openedAt_ = engine().time();
    }
    // `offset` counts from the scene's opening, not from now, and an offset already passed steps
    // nothing. The 1e-9 absorbs rounding from adding up many 1/240 steps: without it a sum a hair
    // below 7.0 would cost one step too many.
    void advanceTo(double offset) {
        while (engine().time() - openedAt_ < offset - 1e-9) engine().step(kFine);
    }
    Selection_Script& script() {
        return *engine().findPath("Selection_Script")->getComponent<Selection_Script>();
    }
    platform::SceneObject* at(const std::string& path) { return engine().findPath(path); }
    // A path that finds nothing counts as inactive, so the null check has to come before the flag
    // is read.
    bool active(const std::string& path) { return at(path) && at(path)->ownActive(); }
    std::string spriteOf(const std::string& path) {
        const platform::Sprite* s = at(path)->getComponent<platform::UiImage>()->sprite();
        return s ? s->name : "<none>";
    }
    std::string textOf(const std::string& path) {
        return at(path)->getComponent<platform::TextLabel>()->text;
    }
    // What the show tells the player about the pick, from every place it appears.
    struct Shown {
        std::string portrait, plate, cardPicture, cardName, litPicture, litName;
    };
    // The values fill Shown by position, and all six are strings, so the compiler would not notice
    // a swap: keep this order equal to the order of the fields.
    Shown shown() {
        return {spriteOf("Canvas/Match/Rival/Portrait"),
                textOf("Canvas/RivalName/Label"),
                spriteOf("Canvas/VersusCard/OpponentPic"),
                textOf("Canvas/VersusCard/OpponentPic/Plate/Label"),
                spriteOf("Canvas/VersusCardLit/OpponentPic"),
                textOf("Canvas/VersusCardLit/OpponentPic/Plate/Label")};
    }
    platform::AudioSource& effects() { return *SoundManager::ins->Source_clips; }
    // Matches on the parameter value alone, whatever the event or parameter name, over all events
    // handed so far. Each match adds 1, which lets a test tell one press from two where
    // wasEventHanded only answers yes or no.
    static int countHanded(const std::string& value) {
        int n = 0;
        for (const auto& e : analytics::handedEvents()) n += e.parameterValue == value;
        return n;
    }

    // Engine time when the scene under test opened; subtracting it turns engine time into show
    // time.
    double openedAt_ = 0;
};

// Walks through the show in fine steps and looks just before and just after each change: the name
// at about 2 s, the badge at about 4.1 s, the start button at about 6.25 s and the filled cards at
// about 6.95 s.
TEST_F(SelectionScriptTest, TheShowRevealsThePickTheBadgeTheStartButtonAndTheCardsOnItsScript) {
    openMatch();
    EXPECT_TRUE(analytics::wasEventHanded("Gameplay", "SelectionScene", "start"));
    EXPECT_TRUE(active("Canvas/Match"));
    platform::SceneObject* portrait = at("Canvas/Match/Rival/Portrait");
    // The flip-book component marks the search: it is on the portrait now and has to be gone at
    // the end of the test.
    ASSERT_NE(portrait->getComponent<BlinkAnimation>(), nullptr);
    EXPECT_TRUE(portrait->getComponent<platform::AudioSource>()->isPlaying());
    // A set, since each picture comes round many times and only which ones were seen matters.
    std::set<std::string> cycled;

    struct Checkpoint {
        double at;
        bool named, badge, start, filled;
    };
    // Rows come in pairs around one change, and exactly one flag differs within a pair. Keep the
    // times ascending, because the loop can only step forward.
    const Checkpoint checkpoints[] = {
        {1.97, false, false, false, false}, {2.03, true, false, false, false},
        {4.07, true, false, false, false},  {4.13, true, true, false, false},
        {6.22, true, true, false, false},   {6.28, true, true, true, false},
        {6.92, true, true, true, false},    {6.98, true, true, true, true},
    };
    for (const Checkpoint& c : checkpoints) {
        SCOPED_TRACE(c.at);
        // Stops at most one step late, so the 1.97 row is checked by about 1.974 s, still clear of
        // the change near 2 s.
        while (engine().time() - openedAt_ < c.at) {
            engine().step(kFine);
            // Sampling stops once the name plate is up. The settled portrait is one of the rivals
            // too, and counting it could hide that the flip-book skipped that picture.
            if (!active("Canvas/RivalName")) cycled.insert(spriteOf("Canvas/Match/Rival/Portrait"));
        }
        EXPECT_EQ(active("Canvas/RivalName"), c.named);
        EXPECT_EQ(active("Canvas/Vs"), c.badge);
        EXPECT_EQ(active("Canvas/Start"), c.start);
        // "?" is the label both cards carry until they are filled; any other text counts as filled
        // here, whichever rival it names.
        EXPECT_EQ(textOf("Canvas/VersusCard/OpponentPic/Plate/Label") != "?", c.filled);
        EXPECT_EQ(textOf("Canvas/VersusCardLit/OpponentPic/Plate/Label") != "?", c.filled);
        // Comparing doubles with == is exact here, because `c.at` was set from the same literal.
        // The sound is checked in the first row after its change, before a later one can take its
        // place as the last.
        if (c.at == 4.13) EXPECT_EQ(effects().lastOneShot(), SoundManager::ins->Vs_clip);
        if (c.at == 6.28) EXPECT_EQ(effects().lastOneShot(), SoundManager::ins->player_clip);
    }
    EXPECT_EQ(cycled, (std::set<std::string>{"opponent_unknown", "opponent_1", "opponent_2",
                                             "opponent_3", "opponent_4"}))
        << "the portrait flips through every rival while searching";
    EXPECT_EQ(portrait->getComponent<BlinkAnimation>(), nullptr) << "the pick ends the flip-book";
    EXPECT_FALSE(portrait->getComponent<platform::AudioSource>()->isPlaying());
    // Nobody pressed the button in this run, so the show alone must not report a press.
    EXPECT_FALSE(analytics::wasEventHanded("Gameplay", "SelectionScene", "start_btn"));
}

TEST_F(SelectionScriptTest, EveryRivalCanBePickedAndIsShownAlikeEverywhereButNeverAFifthEntry) {
    nlohmann::json withFifth = matchScene();
    // Both lists grow together, so entry 4 is a complete rival and only the script's own limit can
    // keep it from being picked.
    scriptFields(withFifth)["Player_pic"].push_back("sprites/characters/bride_full.svg");
    scriptFields(withFifth)["playerName"].push_back("Fifth");
    const std::string names[] = {"Priya", "Meera", "Anaya", "Kavya"};

    openMatch();
    for (bool fifth : {false, true}) {
        SCOPED_TRACE(fifth ? "five entries" : "the scene's four");
        std::set<int> picked;
        for (uint64_t seed = 1; seed <= 32; ++seed) {
            SCOPED_TRACE(seed);
            if (fifth) {
                // The five-entry scene exists only in memory, so it goes in as text; the shipped
                // one can be loaded by its index.
                openMatchFrom(withFifth);
            } else {
                ASSERT_TRUE(engine().loadSceneNow(4));
                engine().step(kFrame);
                openedAt_ = engine().time();
            }
            // Seeded after the opening frame, so random numbers drawn while loading cannot shift
            // the sequence, and seeds 1 to 32 give the same picks on every run.
            engine().random().seed(seed);
            while (engine().time() - openedAt_ < 7) engine().step(0.1);
            const int id = GameManager::Instance().playerid;
            // These two stop the test at once, because `id` indexes the four names below and any
            // other value would read outside the array.
            ASSERT_GE(id, 0);
            ASSERT_LT(id, 4);
            picked.insert(id);
            // The id counts from 0 and the pictures from 1: id 2 is "opponent_3" and "Anaya".
            const std::string picture = "opponent_" + std::to_string(id + 1);
            const Shown s = shown();
            EXPECT_EQ(s.portrait, picture);
            EXPECT_EQ(s.cardPicture, picture);
            EXPECT_EQ(s.litPicture, picture);
            EXPECT_EQ(s.plate, names[id]);
            EXPECT_EQ(s.cardName, names[id]);
            EXPECT_EQ(s.litName, names[id]);
        }
        // Equality checks both halves of the claim: every one of the four turned up within 32
        // seeds, and nothing else did.
        EXPECT_EQ(picked, (std::set<int>{0, 1, 2, 3}));
    }
}

// Presses at 6.5 s, in the gap between the button's appearance near 6.25 s and the filling of the
// cards near 6.95 s, then follows the show until it leaves the scene.
TEST_F(SelectionScriptTest, StartPressedBeforeTheCardsAreFilledStillFillsThemAndGoesOnToDressUp) {
    openMatch();
    advanceTo(6.5);
    ASSERT_TRUE(active("Canvas/Start"));
    ASSERT_EQ(textOf("Canvas/VersusCard/OpponentPic/Plate/Label"), "?");
    // The show has already played sounds of its own, so the press is judged by the difference from
    // this count.
    const int shots = effects().oneShotCount();
    press("Canvas/Start");
    engine().step(kFine);
    // From here the departure runs on its own clock, counted from the press and not from the
    // scene's opening.
    const double pressedAt = engine().time() - openedAt_;
    EXPECT_TRUE(analytics::wasEventHanded("Gameplay", "SelectionScene", "start_btn"));
    EXPECT_TRUE(analytics::wasEventHanded("Gameplay", "SelectionScene", "end"));
    EXPECT_EQ(effects().oneShotCount(), shots + 1);
    EXPECT_EQ(effects().lastOneShot(), SoundManager::ins->select_clip);
    EXPECT_TRUE(at("Canvas/VersusCard")->getComponent<platform::Animator>()->enabled());
    // The card is already moving with its label unfilled: the press does not fill it early, the
    // opening script still does so on time.
    EXPECT_EQ(textOf("Canvas/VersusCard/OpponentPic/Plate/Label"), "?");
    // A second press while the card slides in over the button starts nothing more.
    advanceTo(6.6);
    press("Canvas/Start");
    engine().step(kFine);
    EXPECT_EQ(countHanded("start_btn"), 1);
    EXPECT_EQ(countHanded("end"), 1);
    EXPECT_EQ(effects().oneShotCount(), shots + 1);

    advanceTo(7.0);
    // The pick is not seeded here, so the expected name is read from the plate and not written
    // down.
    const std::string name = textOf("Canvas/RivalName/Label");
    EXPECT_EQ(textOf("Canvas/VersusCard/OpponentPic/Plate/Label"), name);
    EXPECT_EQ(textOf("Canvas/VersusCardLit/OpponentPic/Plate/Label"), name);

    auto* litAnimator = at("Canvas/VersusCardLit")->getComponent<platform::Animator>();
    auto* burst = at("Canvas/StarBurst2D")->getComponent<platform::ParticleSystem>();
    struct Checkpoint {
        double after;
        bool firstCard, litCard, bursting, litAnimating, leaving;
    };
    // Near 2 s after the press the lit card replaces the first and the burst starts; by 4.07 s the
    // burst is over, near 4.1 s the lit card starts to animate, and at 4.37 s the show has not
    // left yet.
    const Checkpoint checkpoints[] = {
        {1.97, true, false, false, false, false}, {2.03, false, true, true, false, false},
        {4.07, false, true, false, false, false}, {4.13, false, true, false, true, false},
        {4.37, false, true, false, true, false},
    };
    for (const Checkpoint& c : checkpoints) {
        SCOPED_TRACE(c.after);
        advanceTo(pressedAt + c.after);
        EXPECT_EQ(active("Canvas/VersusCard"), c.firstCard);
        EXPECT_EQ(active("Canvas/VersusCardLit"), c.litCard);
        EXPECT_EQ(burst->isPlaying(), c.bursting);
        EXPECT_EQ(litAnimator->enabled(), c.litAnimating);
        EXPECT_EQ(GameManager::Instance().themeName == std::optional<std::string>("dresssup"),
                  c.leaving);
    }
    // 4.4 s after the press the show asks for the loading scene with the dress-up word.
    advanceTo(pressedAt + 4.43);
    // The triple s is the word's real spelling: the routing table sends "dresssup" to scene 5 and
    // "dressup" nowhere.
    EXPECT_EQ(GameManager::Instance().themeName, std::optional<std::string>("dresssup"));
    ASSERT_TRUE(runUntilScene(2, 0.5));
}

TEST_F(SelectionScriptTest, AMatchSceneWithFewerThanFourRivalsIsRefusedWithALineNamingTheField) {
    for (const char* field : {"Player_pic", "playerName"}) {
        SCOPED_TRACE(field);
        nlohmann::json scene = matchScene();
        // Removes the entry at index 3, leaving three. Only one list is shortened per round, so
        // the error has to name that very field.
        scriptFields(scene)[field].erase(3);
        std::string error;
        EXPECT_FALSE(engine().sceneLoader().buildFromText(scene.dump(), "match", &error));
        EXPECT_NE(error.find(field), std::string::npos) << error;
        EXPECT_NE(error.find("at least four"), std::string::npos) << error;
    }
}
