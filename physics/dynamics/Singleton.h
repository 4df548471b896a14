#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/Log.h"

namespace GV {

/// Per-scene singleton component: the first instance becomes Instance(), a later one is reported and ignored.
/// A destroyed instance reads as absent, so a later one can take its place.
template <class T>
class Singleton : public engine::Behaviour {
public:
    /// The registered instance, or null.
    static T* Instance() { return instance_.get(); }

protected:
    Singleton() = default;
    Singleton(const Singleton&) = default;

    void OnCreate() override {
        if (!instance_)
            instance_ = static_cast<T*>(this);
        else
            engine::Log::Error("Got a second instance of the class GV." + type().name);
    }

private:
    static inline engine::Handle<T> instance_;
};

}  // namespace GV
