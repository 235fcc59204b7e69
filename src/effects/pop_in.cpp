/*
 * On each enabling, sets the panels to a fraction of their recorded scale and tweens them back up
 * to it.
 */
#include "effects/pop_in.h"

#include "platform/data/field_reader.h"
#include "platform/scene/engine.h"

void PopIn::readFields(platform::FieldReader& fields) {
    fields.read("panels", panels);
    fields.read("from", from);
    fields.read("seconds", seconds);
}

void PopIn::onEnable() {
    if (rest_.size() != panels.size()) {
        rest_.clear();
        // A missing panel gets a placeholder, which keeps rest_ in step with panels by index.
        for (const auto& panel : panels)
            rest_.push_back(panel ? panel->localScale() : platform::Vec3{});
    }
    for (size_t i = 0; i < panels.size(); ++i) {
        platform::SceneObject* panel = panels[i].get();
        if (!panel) continue;
        const platform::Vec3 rest = rest_[i];
        panel->setLocalScale({rest.x * from, rest.y * from, rest.z});
        engine().tweens().scale(*panel, rest, seconds);
    }
}
