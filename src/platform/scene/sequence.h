#pragma once
// Timed sequences: C++20 coroutines owned by a component and resumed by the frame loop.
//
//   Sequence Splash::scaleIn() {
//       character->setActive(true);
//       co_await wait(3.1);
//       loadingBar->setActive(true);
//   }
//
// `co_await wait(s)` resumes at the first later frame whose game time has advanced by at least
// s; `co_await nextFrame()` resumes on the next frame. Destroying the owner or its object, or
// deactivating its object, ends the sequence.
#include <coroutine>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/scene/handle.h"

namespace platform {

class Component;
class Scheduler;

class Sequence {
  public:
    struct promise_type {
        Scheduler* scheduler = nullptr;
        double wakeAt = 0;       // game time at which a wait is over
        uint64_t wakeFrame = 0;  // first frame on which it may resume
        Sequence get_return_object() {
            return Sequence(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Coroutine = std::coroutine_handle<promise_type>;

    Sequence() = default;
    explicit Sequence(Coroutine h) : handle_(h) {}
    Sequence(Sequence&& o) noexcept : handle_(std::exchange(o.handle_, nullptr)) {}
    Sequence& operator=(Sequence&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(o.handle_, nullptr);
        }
        return *this;
    }
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence() {
        if (handle_) handle_.destroy();
    }
    Coroutine release() { return std::exchange(handle_, nullptr); }

  private:
    Coroutine handle_;
};

struct WaitSeconds {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Coroutine h) const noexcept;
    void await_resume() const noexcept {}
};

struct WaitNextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Coroutine h) const noexcept;
    void await_resume() const noexcept {}
};

inline WaitSeconds wait(double seconds) {
    return {seconds};
}
inline WaitNextFrame nextFrame() {
    return {};
}

// Names one started sequence so that it can be stopped; empty when none was started.
struct SequenceId {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    friend bool operator==(SequenceId, SequenceId) = default;
};

class Scheduler {
  public:
    Scheduler() = default;
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;
    ~Scheduler();

    // Runs the sequence up to its first suspension, then keeps it until it ends.
    SequenceId start(Component& owner, Sequence sequence);
    void stop(SequenceId handle);
    void stopOwnedBy(const Component* owner);
    bool isRunning(SequenceId handle) const;
    size_t runningCount() const;

    // Resumes every sequence whose wait is over, once each, in the order they were started.
    void resumeDue(double now, uint64_t frame);

    double now() const { return now_; }
    uint64_t frame() const { return frame_; }
    void setClock(double now, uint64_t frame) {
        now_ = now;
        frame_ = frame;
    }

  private:
    struct Entry {
        uint64_t id;
        const Component* ownerKey;
        Handle<Component> owner;
        Sequence::Coroutine coroutine;
        bool stopped = false;
    };
    void resume(size_t index);
    void compact();

    std::vector<Entry> entries_;
    uint64_t nextId_ = 1;
    uint64_t runningId_ = 0;
    double now_ = 0;
    uint64_t frame_ = 0;
};

}  // namespace platform
