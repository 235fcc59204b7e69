#include "platform/scene/sequence.h"

#include <algorithm>
#include <exception>
#include <string>

#include "platform/scene/component.h"
#include "platform/scene/guarded.h"
#include "platform/scene/scene_object.h"
#include "platform/system/log.h"

namespace platform {
namespace {
// Frame times are sums of floating-point steps; a wait of 3.1 s must not miss its frame by a
// rounding error.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

void Sequence::promise_type::unhandled_exception() {
    logStoppedOnException("A timed sequence");
}

void WaitSeconds::await_suspend(Sequence::Coroutine h) const noexcept {
    auto& p = h.promise();
    p.wakeAt = (p.scheduler ? p.scheduler->now() : 0) + seconds;
    p.wakeFrame = (p.scheduler ? p.scheduler->frame() : 0) + 1;
}

void WaitNextFrame::await_suspend(Sequence::Coroutine h) const noexcept {
    auto& p = h.promise();
    p.wakeAt = 0;
    p.wakeFrame = (p.scheduler ? p.scheduler->frame() : 0) + 1;
}

Scheduler::~Scheduler() {
    for (Entry& e : entries_) {
        if (e.coroutine) e.coroutine.destroy();
    }
}

SequenceId Scheduler::start(Component& owner, Sequence sequence) {
    Sequence::Coroutine coroutine = sequence.release();
    if (!coroutine) return {};
    if (SceneObject* object = owner.sceneObject(); object && !object->hierarchyActive()) {
        log::error("A timed sequence of '" + object->name() +
                   "' did not start: the object is inactive");
        coroutine.destroy();
        return {};
    }
    coroutine.promise().scheduler = this;
    const uint64_t id = nextId_++;
    entries_.push_back({id, &owner, Handle<Component>(&owner), coroutine});
    resume(entries_.size() - 1);
    compact();
    return {id};
}

void Scheduler::resume(size_t index) {
    const uint64_t id = entries_[index].id;
    Sequence::Coroutine coroutine = entries_[index].coroutine;
    const uint64_t outer = runningId_;
    runningId_ = id;
    coroutine.resume();
    runningId_ = outer;
    // The vector may have grown while the sequence ran; find the entry again by id.
    auto it =
        std::find_if(entries_.begin(), entries_.end(), [id](const Entry& e) { return e.id == id; });
    if (it != entries_.end() && coroutine.done()) it->stopped = true;
}

void Scheduler::stop(SequenceId handle) {
    for (Entry& e : entries_) {
        if (e.id == handle.id) e.stopped = true;
    }
    if (runningId_ == 0) compact();
}

void Scheduler::stopOwnedBy(const Component* owner) {
    for (Entry& e : entries_) {
        if (e.ownerKey == owner) e.stopped = true;
    }
    if (runningId_ == 0) compact();
}

bool Scheduler::isRunning(SequenceId handle) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const Entry& e) { return e.id == handle.id && !e.stopped; });
}

size_t Scheduler::runningCount() const {
    return static_cast<size_t>(
        std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.stopped; }));
}

void Scheduler::resumeDue(double now, uint64_t frame) {
    setClock(now, frame);
    // Sequences started during this pass have already run their first step.
    const size_t count = entries_.size();
    for (size_t i = 0; i < count; ++i) {
        // Index, never a reference: a resumed sequence may start another and grow the list.
        if (entries_[i].stopped) continue;
        if (!entries_[i].owner.present()) {
            entries_[i].stopped = true;
            continue;
        }
        const auto& p = entries_[i].coroutine.promise();
        if (frame < p.wakeFrame || now + kTimeEpsilon < p.wakeAt) continue;
        resume(i);
    }
    compact();
}

void Scheduler::compact() {
    if (runningId_ != 0) return;
    // Destroying a frame can run destructors that stop other sequences; collect first.
    std::vector<Sequence::Coroutine> finished;
    auto it = std::remove_if(entries_.begin(), entries_.end(), [&](Entry& e) {
        if (!e.stopped) return false;
        finished.push_back(e.coroutine);
        return true;
    });
    entries_.erase(it, entries_.end());
    for (Sequence::Coroutine h : finished) h.destroy();
}

}  // namespace platform
