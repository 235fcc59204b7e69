#pragma once
// The comments panel of a finished look: a fixed first comment and a random count beside every
// comment, drawn once each time the component starts.
#include <string>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/handle.h"
#include "platform/ui/widgets.h"

class Comments : public platform::Component {
  public:
    void readFields(platform::FieldReader& fields) override;
    void start() override;

    std::vector<platform::Handle<platform::TextLabel>> comments;
    std::vector<platform::Handle<platform::TextLabel>> commentNumbers;
    // Texts the designers keep with the panel; the component does not read them.
    std::vector<std::string> allComments;
};
