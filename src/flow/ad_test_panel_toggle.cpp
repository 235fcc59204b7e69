/*
 * Flips the panel's own active flag, in the same way for the key and for the bound Toggle
 * operation.
 */
#include "flow/ad_test_panel_toggle.h"

#include "platform/data/field_reader.h"
#include "platform/scene/engine.h"

void AdTestPanelToggle::readFields(platform::FieldReader& fields) {
    fields.read("panel", panel);
}

void AdTestPanelToggle::update() {
    if (engine().input().keyPressed("F12")) Toggle();
}

void AdTestPanelToggle::Toggle() {
    if (panel) panel->setActive(!panel->ownActive());
}
