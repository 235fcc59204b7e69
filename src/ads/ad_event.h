#pragma once
// A no-argument event of the ad manager: operations bound to it in the scene (the shape of a
// button's onClick bindings) and listeners added by code. Raised on the main thread only.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/op_binding.h"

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
    // Reads field `key` of `fields`: `[{"op": "Type.Operation", "arg": ..., "target": "path"}]`.
    void readBindings(platform::FieldReader& fields, std::string_view key);

    std::vector<platform::OpBinding> bindings;

  private:
    std::vector<Listener> listeners_;
};

}  // namespace ads
