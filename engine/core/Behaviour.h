#pragma once
#include "engine/core/Component.h"

namespace engine {

/// A component that can be switched on and off. Only enabled behaviours on active objects get the frame hooks.
class Behaviour : public Component {
    ENGINE_COMPONENT(Behaviour, Component)
public:
    bool enabled() const { return enabled_; }
    /// Runs OnEnable or OnDisable at once when this changes whether the behaviour takes part in the frame.
    void setEnabled(bool value);
    /// Enabled and on an object that is active in the hierarchy.
    bool isActiveAndEnabled() const;
    bool isEnabledForLifecycle() const override { return enabled_; }

protected:
    Behaviour() = default;
    Behaviour(const Behaviour&) = default;

private:
    bool enabled_ = true;
};

}  // namespace engine
