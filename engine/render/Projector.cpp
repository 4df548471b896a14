/*
 * Builds the two matrices that take world points into a projector's clip space.
 */
#include "engine/render/Projector.h"

#include "engine/core/Transform.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(Projector);

Matrix4x4 Projector::worldToProjectorMatrix() const {
    // Unit scale keeps the object's own scale out; the flip then turns a point 5 ahead from z = 5
    // to z = -5.
    Matrix4x4 pose = Matrix4x4::TRS(transform()->position(), transform()->rotation(), Vector3::one);
    return Matrix4x4::Scale(Vector3(1, 1, -1)) * pose.inverse();
}

Matrix4x4 Projector::projectionMatrix() const {
    if (orthographic) {
        float halfWidth = orthographicSize * aspectRatio;
        return Matrix4x4::Ortho(-halfWidth, halfWidth, -orthographicSize, orthographicSize, nearClipPlane,
                                farClipPlane);
    }
    return Matrix4x4::Perspective(fieldOfView, aspectRatio, nearClipPlane, farClipPlane);
}

}  // namespace engine
