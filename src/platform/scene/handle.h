#pragma once
// Handles are weak references to engine-owned things (objects, components). A handle knows
// when its target has been destroyed, so game code never holds a dangling pointer.
#include <memory>

namespace platform {

// Owned by every object and component; handles watch it.
class Lifetime {
  public:
    Lifetime() : token_(std::make_shared<char>(0)) {}
    Lifetime(const Lifetime&) : token_(std::make_shared<char>(0)) {}
    Lifetime& operator=(const Lifetime&) { return *this; }
    std::weak_ptr<char> watch() const { return token_; }
    void end() { token_.reset(); }

  private:
    std::shared_ptr<char> token_;
};

template <typename T>
class Handle {
  public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* target)
        : ptr_(target), token_(target ? target->lifetime().watch() : std::weak_ptr<char>()) {}
    template <typename U>
    Handle(const Handle<U>& other) : ptr_(other.get()), token_(other.token()) {}

    // Set and alive.
    bool present() const { return ptr_ != nullptr && !token_.expired(); }
    explicit operator bool() const { return present(); }
    T* get() const { return present() ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    void reset() {
        ptr_ = nullptr;
        token_.reset();
    }
    const std::weak_ptr<char>& token() const { return token_; }
    // Equal when both name the same target (a dead handle still names what it named).
    friend bool operator==(const Handle& a, const Handle& b) { return a.ptr_ == b.ptr_; }

  private:
    T* ptr_ = nullptr;
    std::weak_ptr<char> token_;
};

}  // namespace platform
