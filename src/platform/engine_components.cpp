/*
 * Registers the engine's own component types under the names by which the registry finds them,
 * along with the operations that can be called by name.
 */
#include "platform/engine_components.h"

#include "platform/animation.h"
#include "platform/audio.h"
#include "platform/component_registry.h"
#include "platform/item_fly.h"
#include "platform/sprite_renderer.h"
#include "platform/ui_layout.h"
#include "platform/ui_widgets.h"

namespace platform {

// Some names differ from their class: UIImage is "Image", TextLabel is "Text" and LegacyAnimation
// is "Animation". Renaming a class therefore leaves its registered name alone, while changing a
// string here breaks lookups by the old one.
void registerEngineComponents(ComponentRegistry& registry) {
    registry.add<Canvas>("Canvas");
    registry.add<RectTransform>("RectTransform");
    registry.add<LayoutGroup>("LayoutGroup");
    registry.add<UIImage>("Image");
    registry.add<TextLabel>("Text");
    registry.add<Button>("Button");
    registry.add<ScrollView>("ScrollView");
    registry.add<SpriteRenderer>("SpriteRenderer");
    registry.add<ParticleSystem>("ParticleSystem")
        .op("Play", &ParticleSystem::play)
        .op("Stop", &ParticleSystem::stop);
    registry.add<Animator>("Animator");
    registry.add<LegacyAnimation>("Animation");
    registry.add<ItemFlyEffect>("ItemFlyEffect");
    registry.add<AudioSource>("AudioSource")
        .op("Play", &AudioSource::play)
        .op("Stop", &AudioSource::stop);
}

}  // namespace platform
