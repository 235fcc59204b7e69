#pragma once
// Registers the dress-up screen's components and their button-bound operations.

void registerDressupComponents();
