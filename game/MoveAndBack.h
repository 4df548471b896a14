#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/ui/TweenAnimation.h"

/// A panel that slides in and back out through its tween animation, alternately, each time Chick() is called.
class MoveAndBack : public engine::Behaviour {
    ENGINE_COMPONENT(MoveAndBack, engine::Behaviour)
public:
    MoveAndBack() = default;
    MoveAndBack(const MoveAndBack&) = default;

    static void DeclareMethods(engine::MethodTable<MoveAndBack>& methods) { methods.Add("Chick", &MoveAndBack::Chick); }

    /// The slide-in.
    engine::Handle<engine::TweenAnimation> DTA;
    /// The panel is shown.
    bool DTAKey = false;

    void Chick() {
        if (DTAKey) {
            if (DTA) DTA->PlayBackwards();
            DTAKey = false;
        } else {
            if (DTA) DTA->Restart();
            DTAKey = true;
        }
    }
};
