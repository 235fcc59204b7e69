/*
 * Runs the first screen, from ad set-up through the scale-in and the bar to the main menu. Both
 * start and Accept begin the same chain: scaleIn calls LoadingBar, and the full bar loads the
 * menu. The timing and the filling come from the shared loading steps, and this class supplies its
 * own handles and the final load.
 */
#include "flow/splash.h"

#include "ads/ads_manager.h"
#include "core/database.h"
#include "core/game_constants.h"
#include "flow/links.h"
#include "flow/loading_steps.h"
#include "platform/data/field_reader.h"
#include "platform/scene/engine.h"

void Splash::readFields(platform::FieldReader& fields) {
    fields.read("Loading", Loading);
    fields.read("policyPanel", policyPanel);
    fields.read("Loadingbar", Loadingbar);
    fields.read("Character", Character);
}

void Splash::start() {
    if (AdsManager::instance) AdsManager::instance->InitializeSDK();
    startSequence(scaleIn());
}

platform::Sequence Splash::scaleIn() {
    return flow::scaleIn(*this, Character, Loadingbar, [this] { return LoadingBar(); });
}

platform::Sequence Splash::accept() {
    return scaleIn();
}

// Called by the scale-in 6.25 s after it began (3.1 + 3.15). It is a plain function that returns a
// sequence, so the preload is requested at the call, before the bar's first step.
platform::Sequence Splash::LoadingBar() {
    // The menu is read while the bar fills.
    engine().prepareScene(core::scene::kMainMenu);
    return flow::fillLoadingBar(*this, Loading,
                                [this] { engine().loadSceneAsync(core::scene::kMainMenu); });
}

void Splash::Accept() {
    // The answer is stored before the sequence starts, so it does not depend on the bar finishing.
    Database::setAccepted(1);
    if (policyPanel) policyPanel->setActive(false);
    startSequence(accept());
}

void Splash::Policy() {
    flow::openConfiguredLink("privacyPolicy");
}
