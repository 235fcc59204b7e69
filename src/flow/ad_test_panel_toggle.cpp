#include "flow/ad_test_panel_toggle.h"

#include "platform/field_reader.h"

void AdTestPanelToggle::readFields(platform::FieldReader& fields) {
    fields.read("panel", panel);
}

void AdTestPanelToggle::Toggle() {
    if (panel) panel->setActive(!panel->activeSelf());
}
