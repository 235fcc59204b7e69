#include "flow/loading.h"

#include "ads/ads_manager.h"
#include "core/database.h"
#include "core/game_constants.h"
#include "platform/scene/engine.h"

namespace {
constexpr double kNextSceneDelay = 7;
}  // namespace

// The ad manager reads the answer when it sets up, so it is stored before Inialize().
void Loading::start() {
    Database::setNpa("1");
    Inialize();
}

void Loading::Inialize() {
    if (AdsManager::instance) AdsManager::instance->InitializeSDK();
    invoke("StarNextScene", kNextSceneDelay);
}

void Loading::StarNextScene() {
    engine().loadScene(core::scene::kMainMenu);
}

void Loading::UserAccept() {
    Database::setNpa("1");
    Inialize();
}

void Loading::UserReject() {
    Database::setNpa("0");
    Inialize();
}
