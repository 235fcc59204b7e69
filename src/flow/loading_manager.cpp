/*
 * Runs the loading scene as a chain of sequences: start launches the scale-in, the scale-in starts
 * LoadingBar, and the full bar requests the ad and starts route. The theme word in GameManager
 * ties the chain together, so a screen must store it before this scene starts. It is looked up
 * twice, first to preload the scene and then to load it.
 */
#include "flow/loading_manager.h"

#include "ads/ads_manager.h"
#include "core/game_manager.h"
#include "flow/loading_steps.h"
#include "flow/theme_routing.h"
#include "platform/data/field_reader.h"
#include "platform/scene/engine.h"

void LoadingManager::readFields(platform::FieldReader& fields) {
    fields.read("Loading", Loading);
    fields.read("Loadingbar", Loadingbar);
    fields.read("Character", Character);
}

void LoadingManager::start() {
    // The next scene is read while the bar fills.
    if (auto scene = flow::sceneForTheme(GameManager::Instance().themeName))
        engine().prepareScene(*scene);
    startSequence(flow::scaleIn(*this, Character, Loadingbar, [this] { return LoadingBar(); }));
}

platform::Sequence LoadingManager::LoadingBar() {
    return flow::fillLoadingBar(*this, Loading, [this] {
        if (AdsManager::instance) AdsManager::instance->ShowInterstitialAd();
        startSequence(route());
    });
}

platform::Sequence LoadingManager::route() {
    co_await platform::wait(0.5);
    if (auto scene = flow::sceneForTheme(GameManager::Instance().themeName)) {
        engine().loadSceneAsync(*scene);
    }
}
