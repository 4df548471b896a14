#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/Transform.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector3.h"

/// Publishes "projM2", which maps world positions into the projector's box of ±`radio` units: x and y onto
/// [-1, 1] and z onto [0, 1], then flipped to [-1, 0].
class OrthProject : public engine::Behaviour {
    ENGINE_COMPONENT(OrthProject, engine::Behaviour)
public:
    OrthProject() = default;
    OrthProject(const OrthProject&) = default;

    /// The projector whose local frame the box is expressed in.
    engine::Handle<engine::Transform> projector;
    engine::Matrix4x4 m_projMatrix = engine::Matrix4x4::identity;
    /// The projector's world-to-local matrix of the current frame.
    engine::Matrix4x4 world2ProjView = engine::Matrix4x4::zero;
    /// The published matrix.
    engine::Matrix4x4 cmo = engine::Matrix4x4::zero;
    engine::Vector3 v3MaxPosition;
    engine::Vector3 v3MinPosition;
    /// Half side of the box.
    float radio = 50.0f;
    /// The depth flip, set at the first frame.
    engine::Matrix4x4 m = engine::Matrix4x4::zero;

    /// The orthographic matrix of the box from `min` to `max`.
    void CreateOrthogonalProjectMatrix(engine::Matrix4x4& matrix, engine::Vector3 max, engine::Vector3 min);

    void OnFirstFrame() override;
    void OnFrame() override;
};
