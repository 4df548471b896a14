#pragma once
#include <functional>
#include <vector>

namespace engine {

/// Something that finishes later on the main thread: a web request, a download, a scene load.
/// A routine can `co_await` it (by reference, or through a std::shared_ptr that the wait keeps alive);
/// the wait ends in the first frame after the operation is done.
class AsyncOperation {
public:
    virtual ~AsyncOperation() = default;

    bool isDone() const { return done_; }
    /// 0 to 1; 1 once done unless an operation reports otherwise.
    virtual float progress() const { return done_ ? 1.0f : 0.0f; }

    /// Runs `callback` once the operation is done (at once when it already is).
    void OnCompleted(std::function<void()> callback) {
        if (done_) {
            callback();
            return;
        }
        completed_.push_back(std::move(callback));
    }

protected:
    /// Marks the operation done and runs its completion callbacks. Main thread only.
    void SetDone() {
        if (done_) return;
        done_ = true;
        auto callbacks = std::move(completed_);
        completed_.clear();
        for (auto& c : callbacks) c();
    }

private:
    bool done_ = false;
    std::vector<std::function<void()>> completed_;
};

}  // namespace engine
