#pragma once
// Registers the visual-effect component types (flip-book, comments, chest) with their operations.
void registerEffectsComponents();
