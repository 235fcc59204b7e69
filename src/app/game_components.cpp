#include "app/game_components.h"

#include "ads/ads_components.h"
#include "core/core_components.h"
#include "dressup/dressup_components.h"
#include "effects/effects_components.h"
#include "events/events_components.h"
#include "flow/flow_components.h"
#include "lookbook/lookbook_components.h"
#include "platform/scene/component_registry.h"
#include "settings/settings_components.h"

namespace app {

void registerGameComponents() {
    [[maybe_unused]] platform::ComponentRegistry& registry =
        platform::ComponentRegistry::instance();
    registerCoreComponents();
    registerAdsComponents();
    registerEffectsComponents();
    registerFlowComponents();
    registerDressupComponents();
    registerEventsComponents();
    registerSettingsComponents();
    registerLookbookComponents();
}

}  // namespace app
