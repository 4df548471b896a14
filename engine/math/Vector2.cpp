/*
 * Holds the Vector2 operations that need square roots or trigonometry, plus text output. All of
 * them take vectors by value; SmoothDamp alone writes back to its caller, through currentVelocity,
 * which must be kept between steps.
 */
#include "engine/math/Vector2.h"

#include "engine/math/MathText.h"
#include "engine/math/VectorSmoothDamp.h"

namespace engine {

std::string Vector2::ToString() const { return FormatTuple({x, y}); }

Vector2 Vector2::ClampMagnitude(Vector2 v, float maxLength) {
    float sqr = v.sqrMagnitude();
    // Compares squares, so a vector already within the limit comes back unchanged and without a
    // square root.
    if (sqr <= maxLength * maxLength) return v;
    return v * (maxLength / std::sqrt(sqr));
}

Vector2 Vector2::MoveTowards(Vector2 current, Vector2 target, float maxDistanceDelta) {
    Vector2 toTarget = target - current;
    float distance = toTarget.magnitude();
    // The zero test matters for a negative step, which would otherwise divide by zero when already
    // at the target.
    if (distance <= maxDistanceDelta || distance == 0.0f) return target;
    return current + toTarget * (maxDistanceDelta / distance);
}

float Vector2::Angle(Vector2 from, Vector2 to) {
    float denominator = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    if (denominator < 1e-15f) return 0.0f;
    return std::acos(Maths::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f)) * Maths::Rad2Deg;
}

float Vector2::SignedAngle(Vector2 from, Vector2 to) {
    // The 2D cross product gives the side: from right to up it is 1, hence +90.
    return Angle(from, to) * Maths::Sign(from.x * to.y - from.y * to.x);
}

Vector2 Vector2::SmoothDamp(Vector2 current, Vector2 target, Vector2& currentVelocity, float smoothTime,
                            float maxSpeed, float deltaTime) {
    return SmoothDampVector(current, target, currentVelocity, smoothTime, maxSpeed, deltaTime);
}

}  // namespace engine
