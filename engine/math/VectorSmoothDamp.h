#pragma once
#include "engine/math/Maths.h"

namespace engine {

/// The vector form of Maths::SmoothDamp, shared by Vector2 and Vector3: the speed limit bounds the length of the
/// change, and the overshoot test is made along the direction to the target.
template <typename V>
V SmoothDampVector(V current, V target, V& currentVelocity, float smoothTime, float maxSpeed, float deltaTime) {
    if (!(deltaTime > 0.0f)) return current;
    smoothTime = Maths::Max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    V change = V::ClampMagnitude(current - target, maxSpeed * smoothTime);
    V goal = current - change;
    V temp = (currentVelocity + change * omega) * deltaTime;
    currentVelocity = (currentVelocity - temp * omega) * decay;
    V output = goal + (change + temp) * decay;
    if (V::Dot(target - current, output - target) > 0.0f) {
        output = target;
        currentVelocity = V{};
    }
    return output;
}

}  // namespace engine
