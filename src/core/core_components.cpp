/*
 * Fills the shared component registry with the core types, binding a scene name to a C++ class
 * and, for some, operation names to methods. The names are plain strings, so the compiler does not
 * notice when one stops matching its scene data.
 */
#include "core/core_components.h"

#include "core/animation_script.h"
#include "core/bg_sound.h"
#include "core/crashlytics_initializer.h"
#include "core/dont_destroy.h"
#include "core/firebase_analytics.h"
#include "core/look_history.h"
#include "core/reward_anim.h"
#include "core/sound_manager.h"
#include "platform/scene/component_registry.h"

void registerCoreComponents() {
    platform::ComponentRegistry& registry = platform::ComponentRegistry::instance();
    registry.add<SoundManager>("SoundManager");
    registry.add<DontDestroy>("DontDestroy");
    registry.add<Bg_sound>("Bg_sound");
    // The op calls chain on what add returns, so they attach to the type just added; keep them in
    // the same statement.
    registry.add<Animation_script>("Animation_script")
        .op("sound1", &Animation_script::sound1)
        .op("sound2", &Animation_script::sound2);
    registry.add<Reward_anim>("Reward_anim")
        .op("sound1", &Reward_anim::sound1)
        .op("sound2", &Reward_anim::sound2)
        .op("sound3", &Reward_anim::sound3)
        .op("sound42", &Reward_anim::sound42);
    registry.add<FirebaseAnalytics>("FirebaseAnalytics");
    registry.add<CrashlyticsInitializer>("CrashlyticsInitializer");
    registry.add<LookHistory>("LookHistory")
        .op("Undo", &LookHistory::Undo)
        .op("Redo", &LookHistory::Redo);
}
