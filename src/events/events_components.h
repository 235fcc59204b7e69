#pragma once
// Registers the event screens' component and its button-bound operations.

void registerEventsComponents();
