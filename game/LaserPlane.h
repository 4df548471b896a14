#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/LineRenderer.h"
#include "game/GifSet.h"

/// The aiming spot: projected straight down from a point under the claw onto the pile, turned to the surface it
/// lies on, joined by a line from an origin point, and highlighting the prizes under it.
///
/// The spot hangs directly under the root of its hierarchy; the casting point stays with the spot's former parent
/// (the claw). Surfaces count only below world height -buffer, and objects under a root named like the spot's
/// own root are never hits.
class LaserPlane : public engine::Behaviour {
    ENGINE_COMPONENT(LaserPlane, engine::Behaviour)
public:
    LaserPlane() = default;
    LaserPlane(const LaserPlane&) = default;

    // Settings of a fade the spot does not perform: it is always shown at its material's colour.
    float distanceTolerance = 0.4f;
    float maxOpacity = 1.0f;
    /// The line from the origin point to the spot.
    engine::Handle<engine::LineRenderer> LR;
    float multiplier = 1.2f;
    /// The line's start.
    engine::Handle<engine::Transform> orginpoint;
    float opacity = 1.0f;
    /// The point the spot is cast from.
    engine::Handle<engine::Transform> castingPoint;
    /// Height of the spot above the surface, and the height margin of the hit test.
    float buffer = 0.001f;
    /// The prize found last.
    engine::Handle<GifSet> TDS;
    engine::Color cc;
    /// The spot material's colour at the first frame.
    engine::Color ccopy;
    /// The spot's position at the last accepted hit.
    engine::Vector3 VV;
    /// Subtracted from VV for the line's end.
    engine::Vector3 VVadd;
    engine::Handle<engine::Transform> mytran;
    /// The object hit last.
    engine::Handle<engine::SceneObject> Same;

    void OnCreate() override;
    void OnFirstFrame() override;
    void OnLateFrame() override;

private:
    /// The frame's hits, their room kept from frame to frame.
    std::vector<engine::RaycastHit> hits_;
};
