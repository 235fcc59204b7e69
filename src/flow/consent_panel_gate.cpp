#include "flow/consent_panel_gate.h"

#include "platform/data/field_reader.h"
#include "platform/system/preference_store.h"

void ConsentPanelGate::readFields(platform::FieldReader& fields) {
    fields.read("panel", panel);
}

void ConsentPanelGate::awake() {
    if (panel && platform::preferences().getInt("accept") == 1) panel->setActive(false);
}
