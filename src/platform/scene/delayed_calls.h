#pragma once
// Delayed calls: a named operation of a component, run once after some seconds of game time.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/scene/handle.h"
#include "platform/scene/op_binding.h"

namespace platform {

class Component;

class DelayedCalls {
  public:
    void add(Component& owner, std::string operation, double dueTime, uint64_t frame);
    void cancel(const Component* owner, std::string_view operation);
    bool isPending(const Component* owner, std::string_view operation) const;
    // Runs every call that is due, in the order they were added.
    void runDue(double now, uint64_t frame);
    size_t count() const { return calls_.size(); }

  private:
    struct Call {
        Handle<Component> owner;
        const Component* ownerKey;
        std::string operation;
        std::optional<OpBinding> binding;  // resolved when the call is added
        double dueTime;
        uint64_t addedFrame;
    };
    std::vector<Call> calls_;
};

}  // namespace platform
