// The reward claim and the dress-up scene's home, pause and exit popups. None of them pauses
// anything: judging, sequences and tweens run on behind an open popup. Each popup's child 0
// is the panel that is scaled open and shut.
#include <string>
#include <string_view>

#include "core/analytics_events.h"
#include "core/coin_bar.h"
#include "core/economy.h"
#include "core/game_constants.h"
#include "core/game_manager.h"
#include "core/sound_manager.h"
#include "dressup/dressup_script.h"
#include "platform/scene/engine.h"
#include "platform/sprites/item_fly.h"

namespace {

// Shows or hides a popup and scales its panel; the event goes first, then the click.
void popupStep(const char* event, const platform::Handle<platform::SceneObject>& popup, bool active,
               float scale, float seconds) {
    core::logGameplay("DressupScene", event);
    core::playSfx(&SoundManager::select_clip);
    platform::SceneObject* object = popup.get();
    if (!object) return;
    object->setActive(active);
    if (platform::SceneObject* panel = object->child(0)) {
        platform::Engine::current().tweens().scale(*panel, {scale, scale, 0}, seconds);
    }
}

void leaveThroughLoading(std::string_view themeWord) {
    GameManager::Instance().themeName = std::string(themeWord);
    platform::Engine::current().loadSceneAsync(core::scene::kLoading);
}

}  // namespace

void DressupScript::Claim() {
    // The claim leaves the scene: a second press would fly the coins again and ask for a
    // second load.
    if (claimed_) return;
    claimed_ = true;
    core::logBare("claim_btn");
    startSequence(claim_btn());
}

platform::Sequence DressupScript::claim_btn() {
    // Judging has paid already; the wedding challenge's reward is paid here, once.
    if (!rewardCredited_) {
        core::creditCoins(cash, nullptr);
        rewardCredited_ = true;
    }
    co_await platform::wait(0.7);
    if (platform::ItemFlyEffect* fly = platform::ItemFlyEffect::instance.get()) {
        const platform::Vec3 from = Coinpos ? Coinpos->worldPosition() : platform::Vec3{};
        fly->getItem("Coin", cash, from, nullptr, platform::ItemFlyType::ExplosionFirst);
    }
    core::refreshCoinBar(engine().find("MainCoinBar"));
    core::playSfx(&SoundManager::Claim_clip);
    co_await platform::wait(1);
    leaveThroughLoading(core::theme::kHome);
}

void DressupScript::Home_fun() {
    core::logBare("home_btn");
    core::playSfx(&SoundManager::select_clip);
    core::refreshCoinBar(CoinsBar);
    leaveThroughLoading(core::theme::kHome);
}

void DressupScript::PauseBtn() {
    popupStep("pausepopup_open", pausePopup, true, 1, 0.3f);
}

void DressupScript::Pauseclose() {
    popupStep("pausepopup_close", pausePopup, false, 0, 0);
}

void DressupScript::ResumeBtn() {
    popupStep("Resume_btn", pausePopup, false, 0, 0.1f);
}

void DressupScript::ReplayBtn() {
    core::logGameplay("DressupScene", "Replay_btn");
    core::playSfx(&SoundManager::select_clip);
    engine().loadSceneAsync(core::scene::kSplash);
}

void DressupScript::ExitBtn() {
    popupStep("exit_btn", exitPopup, true, 1, 0.1f);
}

void DressupScript::ExitYes() {
    popupStep("Exityes_btn", exitPopup, false, 0, 0);
    leaveThroughLoading(core::theme::kSelection);
}

void DressupScript::ExitNo() {
    popupStep("Exit_no", exitPopup, false, 0, 0);
}
