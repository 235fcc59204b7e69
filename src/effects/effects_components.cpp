#include "effects/effects_components.h"

#include "effects/blink_animation.h"
#include "effects/chest_item.h"
#include "effects/comments.h"
#include "platform/scene/component_registry.h"

void registerEffectsComponents() {
    platform::ComponentRegistry& registry = platform::ComponentRegistry::instance();
    registry.add<BlinkAnimation>("BlinkAnimation")
        .op("repeatAnimation", &BlinkAnimation::repeatAnimation)
        // For animation events that replay a flip-book at a marked frame.
        .op("statCardAnimation", &BlinkAnimation::statCardAnimation);
    registry.add<Comments>("Comments");
    registry.add<ChestItem>("ChestItem");
}
