/*
 * Sends the player from the challenge selection to one of three places. Each button stores its
 * theme word in GameManager and then loads the loading scene, which looks the word up in the route
 * table, so the store must come before the load. The scene's own display is just the coin bar,
 * refreshed once in start.
 */
#include "flow/main_selection.h"

#include "core/analytics_events.h"
#include "core/coin_bar.h"
#include "core/game_constants.h"
#include "core/game_manager.h"
#include "core/sound_manager.h"
#include "platform/data/field_reader.h"
#include "platform/scene/engine.h"

namespace {
constexpr const char* kScene = "MainSlection_Scene";
}  // namespace

void MainSelection::readFields(platform::FieldReader& fields) {
    fields.read("CoinsBar", CoinsBar);
}

void MainSelection::start() {
    core::refreshCoinBar(CoinsBar);
}

void MainSelection::WeddingFun() {
    core::playSfx(&SoundManager::select_clip);
    // This word and kDressup both route to the dress-up scene; here the player gets there without
    // passing the match scene.
    GameManager::Instance().themeName = core::theme::kWeddingChallenge;
    // The one event of the game that waits for the analytics check.
    core::logGameplayWrapped(kScene, "wedding_btn");
    engine().loadSceneAsync(core::scene::kLoading);
}

void MainSelection::BridalFun() {
    core::logGameplay(kScene, "BridalChallenge_btn");
    core::playSfx(&SoundManager::select_clip);
    // Routes to the match scene, which later stores kDressup itself to move on.
    GameManager::Instance().themeName = core::theme::kBridal;
    engine().loadSceneAsync(core::scene::kLoading);
}

void MainSelection::Home() {
    core::logBare("home_btn");
    core::playSfx(&SoundManager::select_clip);
    GameManager::Instance().themeName = core::theme::kHome;
    engine().loadSceneAsync(core::scene::kLoading);
}
