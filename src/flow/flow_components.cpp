/*
 * Adds the components of the splash, loading, menu and selection screens to the shared registry,
 * each under its class name, with the methods that can be called by name chained on as operations.
 */
#include "flow/flow_components.h"

#include "flow/ad_test_panel_toggle.h"
#include "flow/consent_panel_gate.h"
#include "flow/loading.h"
#include "flow/loading_manager.h"
#include "flow/main_menu.h"
#include "flow/main_selection.h"
#include "flow/selection_script.h"
#include "flow/splash.h"
#include "platform/scene/component_registry.h"

void registerFlowComponents() {
    // Must stay a reference: entries added to a copy would not reach the shared registry.
    platform::ComponentRegistry& registry = platform::ComponentRegistry::instance();
    registry.add<Splash>("Splash").op("Accept", &Splash::Accept).op("Policy", &Splash::Policy);
    registry.add<Loading>("Loading")
        .op("Inialize", &Loading::Inialize)
        .op("StarNextScene", &Loading::StarNextScene)
        .op("UserAccept", &Loading::UserAccept)
        .op("UserReject", &Loading::UserReject);
    registry.add<LoadingManager>("LoadingManager");
    registry.add<MainMenu>("MainMenu")
        .op("PlayFun", &MainMenu::PlayFun)
        .op("RateUs", &MainMenu::RateUs)
        .op("PrivacyPolicy", &MainMenu::PrivacyPolicy)
        .op("MoreGames", &MainMenu::MoreGames)
        .op("Event", &MainMenu::Event)
        .op("MehndiEvent", &MainMenu::MehndiEvent)
        .op("WeddingCakeEvent", &MainMenu::WeddingCakeEvent)
        .op("StageDecorEvent", &MainMenu::StageDecorEvent)
        .op("Back_btn", &MainMenu::Back_btn);
    registry.add<MainSelection>("MainSelection")
        .op("WeddingFun", &MainSelection::WeddingFun)
        .op("BridalFun", &MainSelection::BridalFun)
        .op("Home", &MainSelection::Home);
    registry.add<Selection_Script>("Selection_Script").op("Startfun", &Selection_Script::Startfun);
    // Toggle is bound for the buttons; the F12 key reaches it through the component's own update
    // and needs no entry.
    registry.add<AdTestPanelToggle>("AdTestPanelToggle").op("Toggle", &AdTestPanelToggle::Toggle);
    // Has no operations, because its work is done in awake without a button.
    registry.add<ConsentPanelGate>("ConsentPanelGate");
}
