#include "flow/loading.h"

#include "ads/ads_manager.h"
#include "platform/scene/engine.h"
#include "platform/system/preference_store.h"

namespace {
// The ad layer reads "NPA" when it sets up, so the value is stored before Inialize().
constexpr const char* kNpaKey = "NPA";
constexpr double kNextSceneDelay = 7;
}  // namespace

void Loading::start() {
    platform::preferences().setString(kNpaKey, "1");
    Inialize();
}

void Loading::Inialize() {
    if (AdsManager::instance) AdsManager::instance->InitializeSDK();
    invoke("StarNextScene", kNextSceneDelay);
}

void Loading::StarNextScene() {
    engine().loadScene(1);
}

void Loading::UserAccept() {
    platform::preferences().setString(kNpaKey, "1");
    Inialize();
}

void Loading::UserReject() {
    platform::preferences().setString(kNpaKey, "0");
    Inialize();
}
