#pragma once
// A no-argument event of the ad manager: operations bound to it in the scene (the shape of a
// button's onClick bindings) and listeners added by code. Raised on the main thread only.
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/ui/widgets.h"

namespace platform {
class FieldReader;
}

namespace ads {

class AdEvent {
  public:
    using Listener = std::function<void()>;

    // Listeners stay for the event's lifetime; nothing removes them.
    void AddListener(Listener listener);
    // Scene bindings first, then the code listeners in the order they were added. A listener
    // added while the event is raised runs from the next raise on.
    void Invoke() const;

    size_t listenerCount() const { return listeners_.size(); }
    // Reads `[{"op": "Type.Operation", "arg": ..., "target": "path"}, ...]`; errors go through
    // `reader` with the JSON pointer of the offending value.
    void readBindings(const nlohmann::json& value, const std::string& pointer,
                      const platform::FieldReader& reader);

    std::vector<platform::ButtonBinding> bindings;

  private:
    std::vector<Listener> listeners_;
};

}  // namespace ads
