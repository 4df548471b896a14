#pragma once
#include <atomic>
#include <memory>

/// A switch written on the main thread and read by a stepping thread: a component keeps it as a plain-looking
/// field, and the thread holds the same atomic through `shared()`, so a flag set is seen by the next step. A copy
/// (a component copied by Instantiate) gets a switch of its own with the same value.
class SharedFlag {
public:
    explicit SharedFlag(bool value) : value_(std::make_shared<std::atomic<bool>>(value)) {}
    SharedFlag(const SharedFlag& other) : SharedFlag(other.get()) {}
    SharedFlag& operator=(const SharedFlag& other) {
        set(other.get());
        return *this;
    }
    SharedFlag& operator=(bool value) {
        set(value);
        return *this;
    }
    operator bool() const { return get(); }

    bool get() const { return value_->load(std::memory_order_acquire); }
    void set(bool value) { value_->store(value, std::memory_order_release); }
    /// The atomic itself, for the thread that reads it.
    const std::shared_ptr<std::atomic<bool>>& shared() const { return value_; }

private:
    std::shared_ptr<std::atomic<bool>> value_;
};
