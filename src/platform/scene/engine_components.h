#pragma once
namespace platform {
class ComponentRegistry;
// Registers the engine's own component types (widgets, renderers, audio) by their scene names.
void registerEngineComponents(ComponentRegistry& registry);
}  // namespace platform
