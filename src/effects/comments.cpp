/*
 * Fills the panel's labels once on start, skipping empty handles.
 */
#include "effects/comments.h"

#include <string>

#include "platform/data/field_reader.h"
#include "platform/scene/engine.h"

void Comments::readFields(platform::FieldReader& fields) {
    fields.read("comments", comments);
    fields.read("commentNumbers", commentNumbers);
    fields.read("allComments", allComments);
}

void Comments::start() {
    for (const auto& label : commentNumbers) {
        // Drawn before the label is checked, so an empty handle still uses up one random number.
        const int count = engine().random().range(500, 900);
        if (label) label->text = std::to_string(count);
    }
    if (!comments.empty() && comments[0]) comments[0]->text = "Your outfit is awesome.";
}
