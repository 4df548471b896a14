#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "engine/physics/RaycastHit.h"

/// A blob-shadow plane: late in each frame it drops from `castingPoint` onto the highest surface below it (its
/// own object group excepted) and lies flat on it, `buffer` above it.
class SoildShadowPlane : public engine::Behaviour {
    ENGINE_COMPONENT(SoildShadowPlane, engine::Behaviour)
public:
    SoildShadowPlane() = default;
    SoildShadowPlane(const SoildShadowPlane&) = default;

    /// The point whose shadow this plane shows; without it the plane does nothing.
    engine::Handle<engine::Transform> castingPoint;
    /// Height of the plane above the surface.
    float buffer = 0.02f;
    engine::Handle<engine::Transform> mytran;
    /// The last position set.
    engine::Vector3 VV;

    void OnFirstFrame() override;
    void OnLateFrame() override;

private:
    /// The frame's hits, their room kept from frame to frame.
    std::vector<engine::RaycastHit> hits_;
};
