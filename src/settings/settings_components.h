#pragma once
// Registers the settings panels' component types with their operations.
void registerSettingsComponents();
