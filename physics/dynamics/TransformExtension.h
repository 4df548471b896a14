#pragma once
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "physics/dynamics/Axis.h"

namespace GV {

/// Hierarchy and axis helpers on a scene object's transform.
struct TransformExtension {
    /// Transforms from t up to its root, both included: 1 for a root.
    static int GetDepthInHierarchy(const engine::Transform* t);
    /// t's world right, up or forward; zero for any other axis value.
    static engine::Vector3 GetAxis(const engine::Transform* t, Axis axis);
    /// The unit vector of the axis; zero for any other value.
    static engine::Vector3 GetAxis(Axis axis);
    /// Red, green, blue for X, Y, Z; opaque black otherwise.
    static engine::Color GetColor(const engine::Transform* t, Axis axis);
};

}  // namespace GV
