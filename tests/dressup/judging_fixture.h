/*
 * Builds a scene for a judged match as JSON on top of the base dress-up scene, and predicts from a
 * seed how that match will end. A test picks a seed with seedFor, loads the scene with
 * loadJudging, and starts judging with endCountdown, which seeds the engine just before the
 * deciding frame. It then steps frames until the reward popup opens and compares labels, events
 * and stored values with what drawsFor gives for the same seed. The prediction holds only while
 * judging takes its draws in the order and ranges used here. Widgets are reached by path or child
 * index, so names and child order in the JSON matter to the helpers.
 */
#pragma once
// The dress-up fixture with what judging and the popups need: a sound manager whose judging
// clips are all different, the two score bars, the spark, the countdown, the winner marker,
// the reward popup (win row child 2, loss row child 3), the pause and exit popups, the coin
// bar and the item-fly effect. Helpers run a whole judged match under a chosen seed.
#include <optional>
#include <string>
#include <vector>

#include "app/game_components.h"
#include "core/database.h"
#include "core/game_manager.h"
#include "core/sound_manager.h"
#include "dressup_fixture.h"
#include "platform/audio/audio.h"
#include "platform/services/analytics/analytics.h"
#include "platform/sprites/item_fly.h"
#include "platform/system/preference_store.h"
#include "platform/ui/layout.h"

namespace dressup_testing {

// What the six score draws of one match come to under a seed, drawn in judging's order.
struct Draws {
    // The first draw is kept apart because the total in `player` already includes it and could not
    // give it back.
    int playerFirst = 0;
    int player = 0;
    int opponent = 0;
};
// Replays the match on a separate generator with the same seed, so the engine's own sequence is
// untouched. Another draw, or a changed range, in judging has to be mirrored here or the chosen
// seeds give other outcomes.
inline Draws drawsFor(uint64_t seed) {
    platform::Random random(seed);
    Draws d;
    d.playerFirst = random.range(20, 30);
    // The two calls in this expression may run in either order, but they share one range, so the
    // sum is the same. Both finish before the opponent's first draw.
    d.player = d.playerFirst + random.range(20, 30) + random.range(20, 30);
    for (int i = 0; i < 3; ++i) d.opponent += random.range(10, 25);
    return d;
}
// The first seed from `from` whose match ends as asked (tie: equal totals).
enum class Outcome { Win, Loss, Tie };
// The search has no upper limit, so the outcome must be one the ranges allow. A loss is possible,
// for example: 20 + 20 + 20 = 60 against 24 + 24 + 24 = 72. Passing the last result plus one as
// `from` gives the next matching seed.
inline uint64_t seedFor(Outcome outcome, uint64_t from = 1) {
    for (uint64_t seed = from;; ++seed) {
        const Draws d = drawsFor(seed);
        const Outcome o = d.player > d.opponent    ? Outcome::Win
                          : d.player == d.opponent ? Outcome::Tie
                                                   : Outcome::Loss;
        if (o == outcome) return seed;
    }
}

// The braces around the operation make onClick an array holding one object, since a button can
// carry several operations.
inline json button(const std::string& op) {
    return {{"type", "Button"}, {"onClick", {{{"op", "DressupScript." + op}}}}};
}

// The defaults are json::array() rather than a bare json, so a widget without components or
// children holds empty lists and not null.
inline json widget(const std::string& name, json components = json::array(),
                   json children = json::array(), bool active = true) {
    return {{"name", name},
            {"active", active},
            {"rect", {{"anchor", {0.5, 0.5}}, {"size", {200, 100}}}},
            {"components", components},
            {"children", children}};
}

// The text sits in child 0, where labelOf looks for it, and starts as "0" so that numberOf can
// parse it before anything is written.
inline json labelled(const std::string& name, bool active = true) {
    return widget(name, json::array(), {widget("Label", {text("0")})}, active);
}

// The panel is child 0 at scale zero, so the buttons begin at child 1. Each button's name becomes
// the last part of the path given to press().
inline json popupWith(const std::string& name,
                      std::vector<std::pair<std::string, std::string>> buttons) {
    json kids = {{{"name", "Panel"}, {"scale", {0, 0, 0}}}};
    for (auto& [n, op] : buttons) kids.push_back(widget(n, {image(), button(op)}));
    return {{"name", name}, {"active", false}, {"children", kids}};
}

inline std::string judgingSceneText() {
    json scene = json::parse(sceneText());
    json& objects = scene["objects"];
    json sound = {{"name", "SoundManager"},
                  {"components",
                   {{{"type", "SoundManager"},
                     {"select_clip", "sounds/click.wav"},
                     {"opponentcharacter_clip", "sounds/drum.wav"},
                     {"particles_clip", "sounds/sparkle.wav"},
                     {"score_clip", "sounds/score_tick.wav"},
                     {"Gamewin_clip", "sounds/fanfare.wav"},
                     {"popupopen_clip", "sounds/popup.wav"},
                     {"Claim_clip", "sounds/claim.wav"},
                     {"panelopen_clip", "sounds/chime.wav"},
                     {"Selectoption_clip", "sounds/select.wav"}}}},
                  {"children",
                   {{{"name", "Background"}, {"components", {{{"type", "AudioSource"}}}}},
                    {{"name", "Effects"}, {"components", {{{"type", "AudioSource"}}}}}}}};
    // The sound manager goes in front, ahead of the objects whose scripts play its clips.
    objects.insert(objects.begin(), sound);
    // The stage: the player's model is the one found by the name "Character".
    objects.push_back({{"name", "Bg"},
                       {"children",
                        {{{"name", "Character"}, {"active", false}},
                         {{"name", "Character2"}, {"active", false}}}}});
    objects.push_back({{"name", "CompareLine"}, {"active", false}});
    objects.push_back({{"name", "Model_appear"}, {"components", {{{"type", "ParticleSystem"}}}}});
    objects.push_back(
        {{"name", "FireworkPurpleCluster"}, {"components", {{{"type", "ParticleSystem"}}}}});
    objects.push_back(
        {{"name", "SparkHolder"},
         {"scale", {0.3, 0.3, 1}},
         {"children", {{{"name", "Spark"}, {"components", {{{"type", "ParticleSystem"}}}}}}}});
    objects.push_back({{"name", "Winner"}, {"active", false}});
    objects.push_back({{"name", "Coinpos"}, {"position", {0, -1, 0}}});

    // In both rows the amount is child 1, after the caption, and its text is one level further
    // down in the label.
    json reward = {{"name", "RewardPopup"},
                   {"active", false},
                   {"children",
                    {{{"name", "Panel"}},
                     {{"name", "Title"}},
                     widget("Win", json::array(), {widget("Caption"), labelled("Amount")}),
                     widget("Loss", json::array(), {widget("Caption"), labelled("Amount")}, false),
                     widget("Claim", {image(), button("Claim")})}}};
    // This reference is taken after the last insertion into `objects`, because growing the array
    // could move its elements and leave the reference dangling. The base scene must contain a
    // Canvas, as the search result is used unchecked.
    json& canvas = *std::find_if(objects.begin(), objects.end(),
                                 [](const json& o) { return o["name"] == "Canvas"; });
    // The timer's Count must stay its third child: loadJudging and countdownDigit both reach it by
    // index 2.
    for (json o :
         {labelled("MainCoinBar"), labelled("Ch1_Sbar", false), labelled("Ch2_Sbar", false),
          widget("Timer", json::array(),
                 {widget("Circle"), widget("Digit"), widget("Count", {image()})}, false),
          widget("Match"), reward,
          popupWith("PausePopup", {{"Close", "Pauseclose"},
                                   {"Resume", "ResumeBtn"},
                                   {"Replay", "ReplayBtn"},
                                   {"Home", "Home_fun"}}),
          popupWith("ExitPopup", {{"Yes", "ExitYes"}, {"No", "ExitNo"}}),
          widget("Pause", {image(), button("PauseBtn")}),
          widget("Exit", {image(), button("ExitBtn")}),
          json{{"name", "Fly"},
               {"rect", {{"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"size", {0, 0}}}},
               {"components",
                {{{"type", "ItemFlyEffect"},
                  {"targets", {{{"item", "Coin"}, {"widget", "Canvas/MainCoinBar"}}}}}}}}}) {
        canvas["children"].push_back(o);
    }
    json& controller = *std::find_if(objects.begin(), objects.end(),
                                     [](const json& o) { return o["name"] == "Controller"; });
    json& fields = controller["components"][0];
    // update() replaces the keys listed and keeps the controller's other fields from the base
    // scene. The values are paths to the objects added above, so renaming an object means changing
    // its path here too.
    fields.update({{"Character", "Bg/Character"},
                   {"character2", "Bg/Character2"},
                   {"CoinsBar", "Canvas/MainCoinBar"},
                   {"timerPopup", "Canvas/Timer"},
                   {"Ch1_Sbar", "Canvas/Ch1_Sbar"},
                   {"Ch2_Sbar", "Canvas/Ch2_Sbar"},
                   {"compareLine", "CompareLine"},
                   {"match", "Canvas/Match"},
                   {"rewarPopup", "Canvas/RewardPopup"},
                   {"bulletParticles", "SparkHolder/Spark"},
                   {"winner", "Winner"},
                   {"Coinpos", "Coinpos"},
                   {"pausePopup", "Canvas/PausePopup"},
                   {"exitPopup", "Canvas/ExitPopup"},
                   // What the scene holds before anything writes it: a claim that flew this
                   // would not be flying the amount shown.
                   {"cash", 3}});
    return scene.dump();
}

class JudgingTest : public DressupTest {
  protected:
    void SetUp() override {
        DressupTest::SetUp();
        // The popups leave for the loading scene and the splash, which need every component.
        app::registerGameComponents();
        // Events are counted over everything handed so far, so a test has to begin with an empty
        // record.
        platform::analytics::resetForTesting();
        GameManager::Instance().themeName = "dresssup";
        // The sprites carry only a name. They are members because the countdown image is given
        // their addresses, which must stay valid after loadJudging returns.
        zero_.name = "0";
        three_.name = "3";
    }

    // Loads the judging fixture; with `countdownAtZero` its countdown already shows "0" when
    // the scene's first frame runs.
    void loadJudging(bool countdownAtZero = false) {
        std::string error;
        auto roots =
            engine_->sceneLoader().buildFromText(judgingSceneText(), "judging fixture", &error);
        ASSERT_TRUE(roots) << error;
        // The countdown is set up while the roots still belong to this function, since adoptRoot
        // takes them over and the very next step is already the scene's first frame.
        for (auto& root : *roots) {
            if (root->name() == "Canvas") {
                for (const auto& child : root->children()) {
                    if (child->name() == "Timer") {
                        child->child(2)->getComponent<platform::UiImage>()->setSprite(
                            countdownAtZero ? &zero_ : &three_);
                        child->setActive(countdownAtZero);
                    }
                }
            }
        }
        for (auto& root : *roots) engine_->adoptRoot(std::move(root));
        engine_->step(kFrame);
        script_ = engine_->findComponent<DressupScript>();
        ASSERT_NE(script_, nullptr);
    }

    // Once the scene's start is over, the countdown reaches "0" on the next frame, with the
    // match's draws under `seed`.
    void endCountdown(uint64_t seed) {
        // Seeding comes after the two seconds of scene start, so a draw made during that time
        // cannot shift the match's sequence. Nothing steps between the seed and the frame that
        // sees the zero.
        run(2);
        engine_->random().seed(seed);
        script_->timerPopup->setActive(true);
        countdownDigit().setSprite(&zero_);
        engine_->step(kFrame);
    }
    platform::UiImage& countdownDigit() {
        return *script_->timerPopup->child(2)->getComponent<platform::UiImage>();
    }

    // Runs frames until the reward popup opens (or `limit` seconds pass); true when it opened.
    bool runUntilRewardPopup(double limit = 40, double frame = kFrame) {
        // The limit is game time, so the default of 40 seconds is about 1200 frames at 1/30. A
        // popup that is already open gives true without a step, and one that opens in the last
        // frame still counts.
        const double until = engine_->time() + limit;
        while (!script_->rewarPopup->ownActive() && engine_->time() < until) engine_->step(frame);
        return script_->rewarPopup->ownActive();
    }
    // Runs at least the given time; the last frame may go past it by less than one frame length.
    void run(double seconds) {
        const double until = engine_->time() + seconds;
        while (engine_->time() < until) engine_->step(kFrame);
    }

    std::string labelOf(const std::string& path) {
        return object(path).child(0)->getComponent<platform::TextLabel>()->text;
    }
    // std::stoi throws when the text does not start with a number, and it ignores whatever follows
    // the digits.
    int numberOf(const std::string& path) { return std::stoi(labelOf(path)); }
    // No frame is stepped here, so a test must call run() before it checks anything that takes
    // time.
    void press(const std::string& path) {
        engine_->input().press(*object(path).getComponent<platform::Button>());
    }
    platform::AudioSource& effects() const { return *SoundManager::ins->Source_clips; }
    static int pref(const std::string& key) { return platform::preferences().getInt(key); }
    // An empty `value` matches events of that name with any parameter, so this cannot count only
    // those whose parameter is empty.
    static int countEvents(const std::string& name, const std::string& value = {}) {
        int n = 0;
        for (const auto& e : platform::analytics::handedEvents()) {
            if (e.name == name && (value.empty() || e.parameterValue == value)) ++n;
        }
        return n;
    }

    static constexpr double kFrame = 1.0 / 30;
    platform::Sprite zero_, three_;
};

}  // namespace dressup_testing
