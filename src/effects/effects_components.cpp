/*
 * Ties type names to component classes in the shared registry, so that components can be created
 * by name. BlinkAnimation also registers two operations that can be called by name.
 */
#include "effects/effects_components.h"

#include "effects/blink_animation.h"
#include "effects/chest_item.h"
#include "effects/comments.h"
#include "effects/first_visit_hint.h"
#include "effects/idle_blink.h"
#include "effects/petal_fall.h"
#include "effects/pop_in.h"
#include "effects/stage_fit.h"
#include "platform/scene/component_registry.h"

void registerEffectsComponents() {
    platform::ComponentRegistry& registry = platform::ComponentRegistry::instance();
    // statCardAnimation is private; its address can be taken here only because BlinkAnimation
    // declares this function a friend.
    registry.add<BlinkAnimation>("BlinkAnimation")
        .op("repeatAnimation", &BlinkAnimation::repeatAnimation)
        // For animation events that replay a flip-book at a marked frame.
        .op("statCardAnimation", &BlinkAnimation::statCardAnimation);
    registry.add<Comments>("Comments");
    registry.add<ChestItem>("ChestItem");
    registry.add<StageFit>("StageFit");
    registry.add<IdleBlink>("IdleBlink");
    registry.add<PetalFall>("PetalFall");
    registry.add<FirstVisitHint>("FirstVisitHint");
    registry.add<PopIn>("PopIn");
}
