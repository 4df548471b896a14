/*
 * Implements Vector4's text output, stepping towards a target and projection, with all four
 * components, w included, counting towards lengths and dot products.
 */
#include "engine/math/Vector4.h"

#include "engine/math/MathText.h"

namespace engine {

std::string Vector4::ToString() const { return FormatTuple({x, y, z, w}); }

Vector4 Vector4::MoveTowards(Vector4 current, Vector4 target, float maxDistanceDelta) {
    Vector4 toTarget = target - current;
    float distance = toTarget.magnitude();
    if (distance <= maxDistanceDelta || distance == 0.0f) return target;
    return current + toTarget * (maxDistanceDelta / distance);
}

Vector4 Vector4::Project(Vector4 a, Vector4 b) {
    float sqr = Dot(b, b);
    // Avoids dividing by a zero or vanishingly small squared length.
    if (sqr < Maths::Epsilon) return zero;
    return b * (Dot(a, b) / sqr);
}

}  // namespace engine
