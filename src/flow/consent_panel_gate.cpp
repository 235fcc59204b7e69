/*
 * Hides the panel in awake; a stored value other than 1 leaves it as the scene has it.
 */
#include "flow/consent_panel_gate.h"

#include "core/database.h"
#include "platform/data/field_reader.h"

void ConsentPanelGate::readFields(platform::FieldReader& fields) {
    fields.read("panel", panel);
}

void ConsentPanelGate::awake() {
    if (panel && Database::Accepted() == 1) panel->setActive(false);
}
