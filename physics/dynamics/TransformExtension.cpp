/*
 * Maps an Axis value to a direction or a colour and measures how deep a transform sits in its
 * hierarchy. The GetAxis overload without a transform serves callers that have no body.
 */
#include "physics/dynamics/TransformExtension.h"

namespace GV {

using engine::Vector3;

// Null gives 0, and a direct child of a root gives 2.
int TransformExtension::GetDepthInHierarchy(const engine::Transform* t) {
    int depth = 0;
    for (; t; t = t->parent()) ++depth;
    return depth;
}

// t is dereferenced, so it must not be null, unlike in GetColor, which ignores its transform.
Vector3 TransformExtension::GetAxis(const engine::Transform* t, Axis axis) {
    switch (axis) {
        case Axis::X: return t->right();
        case Axis::Y: return t->up();
        case Axis::Z: return t->forward();
    }
    return Vector3{};
}

Vector3 TransformExtension::GetAxis(Axis axis) {
    switch (axis) {
        case Axis::X: return Vector3::right;
        case Axis::Y: return Vector3::up;
        case Axis::Z: return Vector3::forward;
    }
    return Vector3{};
}

engine::Color TransformExtension::GetColor(const engine::Transform*, Axis axis) {
    switch (axis) {
        case Axis::X: return {1, 0, 0, 1};
        case Axis::Y: return {0, 1, 0, 1};
        case Axis::Z: return {0, 0, 1, 1};
    }
    return {0, 0, 0, 1};
}

}  // namespace GV
