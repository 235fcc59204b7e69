/*
 * Keeps pending calls in a list, binding each to its operation when added. Once a frame runDue
 * moves the due ones out and invokes those whose owner still lives.
 */
#include "platform/scene/delayed_calls.h"

#include <algorithm>

#include "platform/scene/component.h"
#include "platform/system/log.h"

namespace platform {
namespace {
// Summed frame times can fall just short: a call due at 0.5 also runs at 0.4999995.
constexpr double kTimeEpsilon = 1e-6;
}

void DelayedCalls::add(Component& owner, std::string operation, double dueTime, uint64_t frame) {
    std::optional<OpBinding> binding;
    if (const ComponentType* type = owner.type()) binding = OpBinding::resolve(*type, operation);
    calls_.push_back({Handle<Component>(&owner), &owner, std::move(operation), std::move(binding),
                      dueTime, frame});
}

void DelayedCalls::cancel(const Component* owner, std::string_view operation) {
    std::erase_if(calls_,
                  [&](const Call& c) { return c.ownerKey == owner && c.operation == operation; });
}

bool DelayedCalls::isPending(const Component* owner, std::string_view operation) const {
    return std::any_of(calls_.begin(), calls_.end(), [&](const Call& c) {
        return c.ownerKey == owner && c.operation == operation;
    });
}

void DelayedCalls::runDue(double now, uint64_t frame) {
    // Taken out first, since an operation may add or cancel calls while these run.
    std::vector<Call> due;
    std::erase_if(calls_, [&](const Call& c) {
        if (!c.owner.present()) return true;
        // A call added in frame 10 runs in frame 11 at the earliest, even with no delay.
        if (c.addedFrame >= frame || now + kTimeEpsilon < c.dueTime) return false;
        due.push_back(c);
        return true;
    });
    for (const Call& call : due) {
        // Asked again because an earlier call in this loop may have destroyed it.
        Component* owner = call.owner.get();
        if (!owner) continue;
        if (!call.binding) {
            log::error("A delayed call of " + std::string(owner->typeName()) + "." +
                       call.operation + " did not run: the component has no such operation");
            continue;
        }
        call.binding->invoke(*owner, "a delayed call");
    }
}

}  // namespace platform
