#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/Transform.h"
#include "game/HandRotCam.h"

/// A button-driven glance: rot() swings the object towards `rb`'s rotation for half a second and then back
/// towards `ra`'s, suspending the HandRotCam view control and resetting its turn to the rest direction.
class RotateCam : public engine::Behaviour {
    ENGINE_COMPONENT(RotateCam, engine::Behaviour)
public:
    RotateCam() = default;
    RotateCam(const RotateCam&) = default;

    static void DeclareMethods(engine::MethodTable<RotateCam>& methods);

    /// Its world rotation is the rest rotation.
    engine::Handle<engine::Transform> ra;
    /// Its world rotation is the swung rotation.
    engine::Handle<engine::Transform> rb;
    engine::Handle<HandRotCam> HRC;
    /// The current target: true = `rb`, false = `ra`.
    bool rotkey = false;
    engine::Handle<engine::Transform> mytran;
    /// Seconds since the latest swing started; the swing runs while it is below 1.
    float runtime = 1.0f;

    /// Starts a swing (bound to a UI button).
    void rot();
    /// The way back, called by name half a second after rot.
    void ReturnBack();

    void OnCreate() override;
    void OnFixedStep() override;
};
