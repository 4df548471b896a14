#pragma once
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace GV {

/// Vector helpers of the physics engine.
struct Vector3Extension {
    /// Two unit vectors p, q that with the unit normal n form a right-handed frame, q = n x p.
    static void PlaneSpace(const engine::Vector3& n, engine::Vector3& p, engine::Vector3& q);
    /// Time derivative of orientation q under angular velocity w: 0.5 (0, w) * q.
    static engine::Quaternion DQfromW(const engine::Vector3& w, const engine::Quaternion& q);
    /// False when any component is NaN; infinities are valid.
    static bool IsValid(const engine::Vector3& v);
    /// True when v, read as a scale, differs from one by more than epsilon on some axis.
    static bool HasScale(const engine::Vector3& v, float epsilon);
    /// A one-frame debug cross of half-size `size` at `point`.
    static void Draw(const engine::Vector3& point, float size, const engine::Color& color);
};

}  // namespace GV
