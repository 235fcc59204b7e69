/*
 * Turns the menu's buttons into analytics events, links and scene changes. Play and the three side
 * events store a theme word in GameManager and then load the loading scene, which picks its
 * destination from that word, so the word has to be set before the load. Back_btn is the exception
 * and loads the menu directly. The two coin bars are refreshed separately, one in start and one
 * when the events panel opens.
 */
#include "flow/main_menu.h"

#include "ads/ads_manager.h"
#include "core/analytics_events.h"
#include "core/coin_bar.h"
#include "core/game_constants.h"
#include "core/game_manager.h"
#include "core/sound_manager.h"
#include "flow/links.h"
#include "platform/data/field_reader.h"
#include "platform/scene/engine.h"

namespace {
constexpr const char* kScene = "MainMenu_Scene";
}  // namespace

void MainMenu::readFields(platform::FieldReader& fields) {
    fields.read("Eventscreen", Eventscreen);
    fields.read("CoinsBar", CoinsBar);
    fields.read("CoinsBar1", CoinsBar1);
}

void MainMenu::start() {
    if (AdsManager::instance) AdsManager::instance->ShowAppOpenAd();
    core::refreshCoinBar(CoinsBar);
}

void MainMenu::PlayFun() {
    if (AdsManager::instance) AdsManager::instance->ShowTopAdaptiveBanner();
    // Both the sound manager and its audio source are needed here; if either is missing, only the
    // sound is skipped and the trip to the selection goes on.
    if (SoundManager* sound = SoundManager::ins.get(); sound && sound->Source_clips) {
        sound->Source_clips->playOneShot(sound->Play_clip);
    }
    GameManager::Instance().themeName = core::theme::kSelection;
    core::logGameplay(kScene, "play_btn");
    // The load happens in the sequence, so this handler returns at once and the menu stays up for
    // the half second.
    startSequence(wait());
}

platform::Sequence MainMenu::wait() {
    co_await platform::wait(0.5);
    engine().loadSceneAsync(core::scene::kLoading);
}

void MainMenu::RateUs() {
    core::logGameplay(kScene, "rate_btn");
    flow::openConfiguredLink("storePage");
}

void MainMenu::PrivacyPolicy() {
    core::logGameplay(kScene, "privacypolicy_btn");
    flow::openConfiguredLink("privacyPolicy");
}

void MainMenu::MoreGames() {
    core::logGameplay(kScene, "Moregames_btn");
    flow::openConfiguredLink("developerPage");
}

void MainMenu::Event() {
    core::logGameplay(kScene, "Event_btn");
    if (Eventscreen) Eventscreen->setActive(true);
    // start fills only CoinsBar, so the panel's own bar gets the current balance here, at each
    // opening.
    core::refreshCoinBar(CoinsBar1);
}

// The side events share this path; unlike PlayFun it starts the load at once, without the
// half-second wait.
void MainMenu::goThroughLoading(std::string_view themeWord) {
    GameManager::Instance().themeName = themeWord;
    engine().loadSceneAsync(core::scene::kLoading);
}

void MainMenu::MehndiEvent() {
    core::logGameplay(kScene, "MehndiEvent");
    goThroughLoading(core::theme::kMehndi);
}

void MainMenu::WeddingCakeEvent() {
    core::logGameplay(kScene, "WeddingcakeEvent");
    goThroughLoading(core::theme::kWeddingCake);
}

void MainMenu::StageDecorEvent() {
    core::logGameplay(kScene, "StageDecor");
    goThroughLoading(core::theme::kStageDecor);
}

void MainMenu::Back_btn() {
    core::logGameplay(kScene, "BackEvent_btn");
    if (Eventscreen) Eventscreen->setActive(false);
    // This bypasses the loading scene, so the theme word is neither read nor changed.
    engine().loadSceneAsync(core::scene::kMainMenu);
}
