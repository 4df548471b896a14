#pragma once
#include <functional>
#include <mutex>
#include <utility>
#include <vector>

namespace engine {

/// An event an SDK raises on a thread of its own. Adding handlers and raising are thread-safe; handlers run on
/// the raising thread, so they must only hand their work on (to a lock-guarded queue, to the dispatcher).
template <class... Args>
class SdkEvent {
public:
    using Handler = std::function<void(Args...)>;

    void Add(Handler handler) {
        std::lock_guard lock(mutex_);
        handlers_.push_back(std::move(handler));
    }
    SdkEvent& operator+=(Handler handler) {
        Add(std::move(handler));
        return *this;
    }
    void Clear() {
        std::lock_guard lock(mutex_);
        handlers_.clear();
    }
    void Invoke(Args... args) {
        std::vector<Handler> handlers;
        {
            std::lock_guard lock(mutex_);
            handlers = handlers_;
        }
        for (auto& h : handlers) h(args...);
    }

private:
    std::mutex mutex_;
    std::vector<Handler> handlers_;
};

}  // namespace engine
