/*
 * Fills a ComponentRegistry with the engine's own component types, each under a text name, and
 * gives some of them named operations. OpBinding::resolve later looks up both parts, so
 * "AudioSource.Play" finds the type by its registered name and then the member function bound
 * here. These strings are therefore what scene data must spell; changing one breaks the bindings
 * that use it.
 */
#include "platform/scene/engine_components.h"

#include "platform/audio/audio.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/developer_only.h"
#include "platform/sprites/animation.h"
#include "platform/sprites/item_fly.h"
#include "platform/sprites/sprite_renderer.h"
#include "platform/ui/layout.h"
#include "platform/ui/quit.h"
#include "platform/ui/widgets.h"

namespace platform {

void registerEngineComponents(ComponentRegistry& registry) {
    registry.add<Canvas>("Canvas");
    registry.add<CanvasRect>("CanvasRect");
    registry.add<LayoutGroup>("LayoutGroup");
    // The registered name can differ from the class name: UiImage is "Image", TextLabel "Text" and
    // LegacyAnimation "Animation".
    registry.add<UiImage>("Image");
    registry.add<TextLabel>("Text");
    registry.add<Button>("Button");
    registry.add<ScrollView>("ScrollView");
    registry.add<SpriteRenderer>("SpriteRenderer");
    registry.add<ParticleSystem>("ParticleSystem")
        .op("Play", &ParticleSystem::play)
        .op("Stop", &ParticleSystem::stop);
    registry.add<DeveloperOnly>("DeveloperOnly");
    registry.add<Animator>("Animator");
    registry.add<LegacyAnimation>("Animation");
    registry.add<ItemFlyEffect>("ItemFlyEffect");
    registry.add<AudioSource>("AudioSource")
        .op("Play", &AudioSource::play)
        .op("Stop", &AudioSource::stop);
    registry.add<QuitPopup>("QuitPopup")
        .op("Open", &QuitPopup::Open)
        .op("Close", &QuitPopup::Close)
        .op("Quit", &QuitPopup::Quit);
}

}  // namespace platform
