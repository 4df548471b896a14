/*
 * Intersects a ray with the plane and formats the plane as text.
 */
#include "engine/math/Plane.h"

#include "engine/math/MathText.h"

namespace engine {

bool Plane::Raycast(const Ray& ray, float& enter) const {
    float along = Vector3::Dot(ray.direction, normal);
    float toPlane = -GetDistanceToPoint(ray.origin);
    if (Maths::Approximately(along, 0.0f)) {
        enter = 0.0f;
        return false;
    }
    // For a ray aimed at the plane the signs cancel: from height 2 straight down, -2 / -1 = 2.
    enter = toPlane / along;
    return enter > 0.0f;
}

std::string Plane::ToString() const {
    return "(normal:" + normal.ToString() + ", distance:" + FormatFloat(distance) + ")";
}

}  // namespace engine
