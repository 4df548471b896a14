#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"

/// An orbit camera on its own object: dragging with the primary button circles the pivot `trans` over a half
/// circle of yaw (90 to 270 degrees), with a centre detent and two end stops a quarter turn to either side.
class CamLook : public engine::Behaviour {
    ENGINE_COMPONENT(CamLook, engine::Behaviour)
public:
    CamLook() = default;
    CamLook(const CamLook&) = default;

    static void DeclareMethods(engine::MethodTable<CamLook>& methods);

    /// The pivot the camera circles.
    engine::Handle<engine::Transform> trans;
    /// Glide weight after release.
    float zheng = 0.0f;
    /// Glide step of the latest glide frame.
    float zheng2 = 0.0f;
    /// Latest "Mouse X" axis value.
    float setside = 0.0f;
    engine::RoutineHandle Ct_update;
    /// Start position, and the positions at the 270-degree and 90-degree stops (world).
    engine::Vector3 setpos0;
    engine::Vector3 setpos;
    engine::Vector3 setpos2;

    /// Runs once per frame for ever, from the frame after it starts.
    engine::Routine myupdate();

    void OnFirstFrame() override;

private:
    void Step();
    void Orbit(float degrees);
    void SnapTo(const engine::Vector3& position, float yaw);
};
