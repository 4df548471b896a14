#pragma once
#include "engine/math/Vector3.h"

namespace GV {

/// One contact point. The normal points from the other collider of the pair toward the collider that handled it:
/// moving the handling collider along `normal` by `depth` separates the two.
struct GVContactGeom {
    /// World space.
    engine::Vector3 pos;
    /// Unit length, world space.
    engine::Vector3 normal;
    /// Positive when the shapes overlap.
    float depth = 0.0f;
    /// Feature tag on the handling collider's side: 0 for primitive pairs, a triangle index against meshes, 10 for
    /// a wheel against a plane, 11 for a wheel against a triangle edge.
    int side1 = 0;
    /// Feature tag on the other side.
    int side2 = 0;
};

}  // namespace GV
