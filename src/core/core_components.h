#pragma once
// Registers the core component types under their scene names, with their animation-event
// operations.
void registerCoreComponents();
