/*
 * Plays the opponent match as two timed sequences. The first, opening, runs from start and picks
 * the opponent, reveals the badge and button and fills the cards; the second, wait1, begins when
 * the start button is pressed and ends by loading the next scene. The pick is kept as playerid in
 * GameManager, which fillCard reads back, so pickOpponent has to run before the cards are filled.
 * Most scene objects are optional, and a missing one skips its own step without stopping the show.
 */
#include "flow/selection_script.h"

#include "core/analytics_events.h"
#include "core/game_constants.h"
#include "core/game_manager.h"
#include "core/sound_manager.h"
#include "effects/blink_animation.h"
#include "platform/audio/audio.h"
#include "platform/data/field_reader.h"
#include "platform/scene/engine.h"
#include "platform/services/adnet/ad_overlay.h"
#include "platform/sprites/animation.h"
#include "platform/sprites/sprite_renderer.h"
#include "platform/system/log.h"
#include "platform/ui/widgets.h"

namespace {

constexpr const char* kScene = "SelectionScene";

// A null object gives null back, so calls can be nested to follow a path of children, with one
// test on the final result.
platform::SceneObject* childOf(platform::SceneObject* object, size_t i) {
    return object ? object->child(i) : nullptr;
}

// Enabling the animator is how Startfun and wait1 set a card moving; an object without one is left
// as it is.
void enableAnimator(platform::SceneObject* object) {
    if (auto* animator = object ? object->getComponent<platform::Animator>() : nullptr) {
        animator->setEnabled(true);
    }
}

void setText(platform::SceneObject* object, const std::string& text) {
    if (auto* label = object ? object->getComponent<platform::TextLabel>() : nullptr) {
        label->text = text;
    }
}

}  // namespace

void Selection_Script::readFields(platform::FieldReader& fields) {
    fields.read("player2Name", player2Name);
    fields.read("Player_pic", Player_pic);
    fields.read("playerName", playerName);
    fields.read("match", match);
    fields.read("Vs", Vs);
    fields.read("StartBtn", StartBtn);
    fields.read("vsScreen", vsScreen);
    fields.read("vsScreen1", vsScreen1);
    // The pick indexes both arrays: a scene with fewer opponents cannot be shown.
    if (Player_pic.size() < kOpponents) {
        fields.fail(fields.pointerOf("Player_pic"), "needs at least four opponent pictures");
    }
    if (playerName.size() < kOpponents) {
        fields.fail(fields.pointerOf("playerName"), "needs at least four opponent names");
    }
}

void Selection_Script::start() {
    startSequence(opening());
}

// Counted from the moment no ad is showing, the pick comes at 2 s, the versus badge at 4.1 s, the
// start button at 6.25 s and the filled cards at 6.95 s.
platform::Sequence Selection_Script::opening() {
    core::logGameplay(kScene, "start");
    if (match) match->setActive(true);
    // The loading scene's full-screen ad may still cover the show: on a phone the game sleeps
    // under it, so the show's clock starts when the player is back, not while they look at
    // the ad.
    while (platform::adnet::shownAdFormat()) co_await platform::nextFrame();
    co_await platform::wait(2);

    pickOpponent();
    co_await platform::wait(2.1);

    if (Vs) Vs->setActive(true);
    core::playSfx(&SoundManager::Vs_clip);
    co_await platform::wait(2.15);

    core::playSfx(&SoundManager::player_clip);
    if (StartBtn) StartBtn->setActive(true);
    // The button already works during this wait. Even a press at once is in time, because wait1
    // shows vsScreen1 only 2 s after the press, when both cards have been filled.
    co_await platform::wait(0.7);

    fillCard(vsScreen.get());
    fillCard(vsScreen1.get());
}

// Ends the matchmaking and settles the opponent. The portrait is child 0 of the panel's child 1;
// without it the error is logged, but an opponent is still picked, named and stored, so the later
// steps have a valid id.
void Selection_Script::pickOpponent() {
    platform::SceneObject* portrait = childOf(childOf(match.get(), 1), 0);
    if (!portrait) {
        platform::log::error("Selection_Script: the matchmaking panel has no portrait");
    } else {
        if (auto* flipBook = portrait->getComponent<BlinkAnimation>()) {
            // Its passes end now, so that none draws over the pick later in this frame.
            flipBook->stopAllSequences();
            engine().destroy(flipBook);
        }
        if (auto* source = portrait->getComponent<platform::AudioSource>()) source->stop();
    }
    // One index serves both arrays, so the entries at the same position must belong together: with
    // a = 2, the third picture goes with the third name. It must stay within 0 to 3, since
    // readFields guarantees only four entries.
    const int a = engine().random().range(0, kOpponents);
    if (auto* image = portrait ? portrait->getComponent<platform::UiImage>() : nullptr) {
        image->setSprite(Player_pic[a]);
    }
    core::playSfx(&SoundManager::player_clip);
    setText(childOf(player2Name.get(), 0), playerName[a]);
    if (player2Name) player2Name->setActive(true);
    // Stored for fillCard, which runs about 5 s later in the same sequence.
    GameManager::Instance().playerid = a;
}

// Expects the picture at child 3 of the card and the name label at child 0 of the picture's child
// 0. A card without that picture is left unchanged.
void Selection_Script::fillCard(platform::SceneObject* card) {
    platform::SceneObject* picture = childOf(card, 3);
    const int id = GameManager::Instance().playerid;
    // playerid is shared state outside this class, so its range is checked again before it indexes
    // the arrays.
    if (!picture || id < 0 || id >= kOpponents) return;
    if (auto* image = picture->getComponent<platform::UiImage>()) image->setSprite(Player_pic[id]);
    setText(childOf(childOf(picture, 0), 0), playerName[id]);
}

void Selection_Script::Startfun() {
    // The card slides over the button, but a quick second press still reaches it: the show
    // and its trip to the dress-up scene start once.
    if (started_) return;
    started_ = true;
    core::logGameplay(kScene, "start_btn");
    core::playSfx(&SoundManager::select_clip);
    enableAnimator(vsScreen.get());
    startSequence(wait1());
}

// From press to load this takes 4.4 s: 2 s for the first card's animation, 2.1 s for the second
// card with the burst, and 0.3 s for the start of the second card's animation.
platform::Sequence Selection_Script::wait1() {
    core::logGameplay(kScene, "end");
    co_await platform::wait(2);

    if (vsScreen) vsScreen->setActive(false);
    if (vsScreen1) vsScreen1->setActive(true);
    platform::SceneObject* burst = engine().find("StarBurst2D");
    if (auto* particles = burst ? burst->getComponent<platform::ParticleSystem>() : nullptr) {
        particles->play();
    } else {
        // A missing burst costs only the effect; the sequence still goes on to the load.
        platform::log::error("Selection_Script: no active StarBurst2D with a particle system");
    }
    co_await platform::wait(2.1);

    enableAnimator(vsScreen1.get());
    co_await platform::wait(0.3);

    GameManager::Instance().themeName = core::theme::kDressup;
    engine().loadSceneAsync(core::scene::kLoading);
}
