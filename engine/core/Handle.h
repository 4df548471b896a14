#pragma once
#include <functional>
#include <memory>
#include <type_traits>

#include "engine/core/Object.h"

namespace engine {

namespace detail {
/// While an Instantiate copies components, every Handle copied is recorded so that the copy can point to the
/// copied objects instead of the originals.
struct HandleRemap {
    struct Slot {
        std::shared_ptr<LifeToken>* life;
        Object** target;
    };
    static inline constinit thread_local std::vector<Slot>* active = nullptr;
};
}  // namespace detail

/// A weak reference to a scene object or component: reads as null once the target is destroyed.
/// Copying a handle inside an Instantiate redirects it to the copy of its target when the target was copied too.
template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* target) { reset(target); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Handle(const Handle<U>& other) {
        reset(other.get());
    }
    Handle(const Handle& other) : life_(other.life_), object_(other.object_), target_(other.target_) { record(); }
    Handle& operator=(const Handle& other) {
        life_ = other.life_;
        object_ = other.object_;
        target_ = other.target_;
        return *this;
    }
    Handle& operator=(T* target) {
        reset(target);
        return *this;
    }
    Handle& operator=(std::nullptr_t) {
        reset(nullptr);
        return *this;
    }

    T* get() const {
        if (!life_ || !life_->alive) return nullptr;
        if (!target_) target_ = dynamic_cast<T*>(object_);
        return target_;
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    operator T*() const { return get(); }

    /// Starts loading the target's life mark and its first `bytes` into cache, for a walk over many handles whose
    /// targets lie scattered: called some handles ahead, their reads no longer wait on memory.
    void Prefetch(size_t bytes = 64) const {
        __builtin_prefetch(life_.get());
        if (!object_) return;
        const char* at = reinterpret_cast<const char*>(object_);
        for (size_t offset = 0; offset < bytes; offset += 64) __builtin_prefetch(at + offset);
    }

    bool operator==(const Handle& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }

    void reset(T* target) {
        if (target) {
            life_ = target->lifeToken();
            object_ = target;
            target_ = target;
        } else {
            life_.reset();
            object_ = nullptr;
            target_ = nullptr;
        }
    }

private:
    void record() {
        if (detail::HandleRemap::active && object_) {
            target_ = nullptr;  // resolved again from object_ after the remap
            detail::HandleRemap::active->push_back({&life_, &object_});
        }
    }

    std::shared_ptr<LifeToken> life_;
    Object* object_ = nullptr;
    mutable T* target_ = nullptr;
};

}  // namespace engine

template <class T>
struct std::hash<engine::Handle<T>> {
    size_t operator()(const engine::Handle<T>& h) const { return std::hash<const void*>()(h.get()); }
};
