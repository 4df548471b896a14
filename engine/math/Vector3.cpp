/*
 * Implements the longer Vector3 operations: limiting, stepping, projection, angles and building
 * orthogonal axes. The three-vector OrthoNormalize runs the two-vector one first, and each later
 * axis relies on the earlier ones already being unit length.
 */
#include "engine/math/Vector3.h"

#include "engine/math/MathText.h"
#include "engine/math/VectorSmoothDamp.h"

namespace engine {

std::string Vector3::ToString() const { return FormatTuple({x, y, z}); }

Vector3 Vector3::ClampMagnitude(Vector3 v, float maxLength) {
    float sqr = v.sqrMagnitude();
    if (sqr <= maxLength * maxLength) return v;
    return v * (maxLength / std::sqrt(sqr));
}

Vector3 Vector3::MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta) {
    Vector3 toTarget = target - current;
    float distance = toTarget.magnitude();
    // Landing exactly on the target stops repeated steps from overshooting it.
    if (distance <= maxDistanceDelta || distance == 0.0f) return target;
    return current + toTarget * (maxDistanceDelta / distance);
}

Vector3 Vector3::Project(Vector3 v, Vector3 onNormal) {
    float sqr = Dot(onNormal, onNormal);
    if (sqr < Maths::Epsilon) return zero;
    // Dividing by the squared length makes normalising onNormal unnecessary: (3,4,0) onto (2,0,0)
    // gives 6/4 = 1.5, so (3,0,0).
    return onNormal * (Dot(v, onNormal) / sqr);
}

float Vector3::Angle(Vector3 from, Vector3 to) {
    float denominator = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    if (denominator < 1e-15f) return 0.0f;
    // Rounding can push the ratio just past 1 for parallel vectors, where acos would return NaN.
    return std::acos(Maths::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f)) * Maths::Rad2Deg;
}

float Vector3::SignedAngle(Vector3 from, Vector3 to, Vector3 axis) {
    return Angle(from, to) * Maths::Sign(Dot(axis, Cross(from, to)));
}

namespace {

// Some unit vector orthogonal to the unit vector n: the axis n is least aligned with, crossed with n.
Vector3 AnyOrthogonal(Vector3 n) {
    // The fallback axis must not be parallel to n: once |n.x| reaches 0.9, |n.y| is at most about
    // 0.44, so up gives a cross product well away from zero.
    Vector3 a = Maths::Abs(n.x) < 0.9f ? Vector3::right : Vector3::up;
    return Vector3::Normalize(Vector3::Cross(n, a));
}

}  // namespace

void Vector3::OrthoNormalize(Vector3& normal, Vector3& tangent) {
    normal = Normalize(normal);
    if (normal == zero) normal = right;
    // Subtracting the part along normal is only correct because normal is unit length by now.
    tangent = Normalize(tangent - normal * Dot(normal, tangent));
    if (tangent == zero) tangent = AnyOrthogonal(normal);
}

void Vector3::OrthoNormalize(Vector3& normal, Vector3& tangent, Vector3& binormal) {
    OrthoNormalize(normal, tangent);
    binormal = Normalize(binormal - normal * Dot(normal, binormal) - tangent * Dot(tangent, binormal));
    // Already unit length, since normal and tangent are unit and orthogonal.
    if (binormal == zero) binormal = Cross(normal, tangent);
}

Vector3 Vector3::SmoothDamp(Vector3 current, Vector3 target, Vector3& currentVelocity, float smoothTime,
                            float maxSpeed, float deltaTime) {
    return SmoothDampVector(current, target, currentVelocity, smoothTime, maxSpeed, deltaTime);
}

}  // namespace engine
