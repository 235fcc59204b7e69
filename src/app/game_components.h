#pragma once
namespace app {
// Registers every game component type with its operations, so that scene data can name them.
void registerGameComponents();
}  // namespace app
