#pragma once
#include "engine/core/Behaviour.h"

namespace GV {

/// The contact material: friction, rolling friction, restitution, softness and surface motion. The world's object
/// carries the one every contact uses unless a collider's contactSetup handler supplies another.
class GVSurfaceParameters : public engine::Behaviour {
    ENGINE_COMPONENT(GVSurfaceParameters, engine::Behaviour)
public:
    /// Which options apply; edited as one toggle per flag.
    enum Mode : int {
        AxisDependant = 0x1,
        FDir1 = 0x2,
        Bounce = 0x4,
        SoftERP = 0x8,
        SoftCFM = 0x10,
        Motion1 = 0x20,
        Motion2 = 0x40,
        MotionN = 0x80,
        Slip1 = 0x100,
        Slip2 = 0x200,
        Rolling = 0x400,
        Approx1_1 = 0x800,
        Approx1_2 = 0x1000,
        Approx1_N = 0x2000,
    };

    int mode = Bounce | SoftCFM;
    float mu = 0.0f;
    float mu2 = 0.0f;
    float rho = 0.0f;
    float rho2 = 0.0f;
    float rhoN = 0.0f;
    float bounce = 0.1f;
    float bounce_vel = 0.1f;
    float soft_erp = 0.0f;
    float soft_cfm = 0.01f;
    float motion1 = 0.0f;
    float motion2 = 0.0f;
    float motionN = 0.0f;
    float slip1 = 0.0f;
    float slip2 = 0.0f;
    float min_depth = 0.0f;

    bool Has(Mode flag) const { return (mode & flag) != 0; }

protected:
    void OnFirstFrame() override;
};

}  // namespace GV
