#pragma once
// Registers the scene-flow component types (splash, loading, menus) with their operations.
void registerFlowComponents();
