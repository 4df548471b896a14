#pragma once
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

/// A list of callbacks raised in the order they were added. A callback added with an owner is skipped (and
/// dropped) once its owner is destroyed, so a destroyed listener is never called. Callbacks may add or remove
/// callbacks while the event is raised; those added run from the next raise on.
template <class... Args>
class Event {
public:
    using Callback = std::function<void(Args...)>;

    /// Returns an id for Remove.
    int Add(Callback callback) { return AddEntry(nullptr, std::move(callback)); }
    int Add(const Object* owner, Callback callback) {
        return AddEntry(owner ? owner->lifeToken() : nullptr, std::move(callback));
    }
    /// A member function of a scene object: `event.Add(this, &Listener::OnDrop)`.
    template <class T, class R, class... P>
    int Add(T* owner, R (T::*method)(P...)) {
        return Add(owner, [owner, method](Args... args) { (owner->*method)(args...); });
    }
    Event& operator+=(Callback callback) {
        Add(std::move(callback));
        return *this;
    }
    void Remove(int id) {
        for (auto& e : entries_)
            if (e.id == id) e.removed = true;
    }
    void Clear() {
        for (auto& e : entries_) e.removed = true;
    }
    /// Callbacks that will still run (owners alive).
    int count() const {
        int n = 0;
        for (auto& e : entries_)
            if (!e.removed && (!e.hasOwner || (e.owner && e.owner->alive))) ++n;
        return n;
    }

    void Invoke(Args... args) {
        ++raising_;
        size_t n = entries_.size();
        for (size_t i = 0; i < n; ++i) {
            if (entries_[i].removed) continue;
            if (entries_[i].hasOwner && !(entries_[i].owner && entries_[i].owner->alive)) {
                entries_[i].removed = true;
                continue;
            }
            Callback cb = entries_[i].callback;  // the list may grow while it runs
            cb(args...);
        }
        if (--raising_ == 0) std::erase_if(entries_, [](const Entry& e) { return e.removed; });
    }
    void operator()(Args... args) { Invoke(args...); }

private:
    struct Entry {
        int id;
        bool hasOwner;
        std::shared_ptr<LifeToken> owner;
        Callback callback;
        bool removed = false;
    };
    int AddEntry(std::shared_ptr<LifeToken> owner, Callback callback) {
        int id = ++nextId_;
        bool hasOwner = static_cast<bool>(owner);
        entries_.push_back({id, hasOwner, std::move(owner), std::move(callback)});
        return id;
    }

    std::vector<Entry> entries_;
    int nextId_ = 0;
    int raising_ = 0;
};

}  // namespace engine
