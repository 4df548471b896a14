#pragma once
#include <cmath>

#include "engine/math/Quaternion.h"

namespace GV {

/// Quaternion helpers of the physics engine (orientation integration).
struct QuaternionExtension {
    /// q += h dq, component by component.
    static void MultiplyAdd(engine::Quaternion& q, const engine::Quaternion& dq, float h) {
        q.x += h * dq.x;
        q.y += h * dq.y;
        q.z += h * dq.z;
        q.w += h * dq.w;
    }
    /// Scales q to unit length; a zero quaternion is left as it is.
    static void Normalize(engine::Quaternion& q) {
        float s = q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w;
        if (s > 0.0f) {
            float l = std::sqrt(s);
            q = {q.x / l, q.y / l, q.z / l, q.w / l};
        }
    }
    static engine::Vector3 xyz(const engine::Quaternion& q) { return {q.x, q.y, q.z}; }
    /// The conjugate: the inverse rotation of a unit quaternion.
    static engine::Quaternion transpose(const engine::Quaternion& q) { return {-q.x, -q.y, -q.z, q.w}; }
};

}  // namespace GV
