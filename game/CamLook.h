#pragma once
#include "engine/core/Coroutine.h"
#include "engine/core/Handle.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"

/// An orbit camera on its own object: dragging with the primary button circles the pivot `trans` over a half
/// circle of yaw (90 to 270 degrees), with a centre detent and two end stops a quarter turn to either side.
class CamLook : public engine::MonoBehaviour {
    ENGINE_COMPONENT(CamLook, engine::MonoBehaviour)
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
    engine::CoroutineHandle Ct_update;
    /// Start position, and the positions at the 270-degree and 90-degree stops (world).
    engine::Vector3 setpos0;
    engine::Vector3 setpos;
    engine::Vector3 setpos2;

    /// Runs once per frame for ever, from the frame after it starts.
    engine::Coroutine myupdate();

    void Start() override;

private:
    void Step();
    void Orbit(float degrees);
    void SnapTo(const engine::Vector3& position, float yaw);
};
