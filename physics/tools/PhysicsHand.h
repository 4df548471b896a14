#pragma once
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/LineRenderer.h"
#include "physics/collision/GVRayCollider.h"
#include "physics/dynamics/GVCollision.h"
#include "physics/dynamics/GVRigidbody.h"

namespace GV {

/// The mouse's picking hand: the press of the left button picks the nearest body under the pointer, of the physics
/// world or of the built-in physics, and while the button is held a damped spring drags the picked point towards
/// the pointer at the distance it was picked at. A line display shows the rubber band.
class PhysicsHand : public engine::Behaviour {
    ENGINE_COMPONENT(PhysicsHand, engine::Behaviour)
public:
    PhysicsHand();
    /// A copy gets a pair record of its own.
    PhysicsHand(const PhysicsHand& source);

    /// The picking segment; kept disabled so that the world never pairs it.
    engine::Handle<GVRayCollider> rayCollider;
    engine::Handle<GVRigidbody> gvRigidBody;
    engine::Handle<engine::Rigidbody> physxRigidBody;
    /// The picked point in the picked body's frame.
    engine::Vector3 anchor;
    /// The largest finite float while nothing is picked.
    float currentDistance = 0.0f;
    /// Spring gain.
    float force = 0.1f;
    /// Damping gain.
    float friction = 0.1f;
    bool showHelp = false;
    engine::Handle<engine::LineRenderer> lineRenderer;

protected:
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnFrame() override;
    void OnFixedStep() override;
    void OnGuiPass() override;

private:
    void Pick();
    void Release();
    /// The spring towards `target` and the damping of the point velocity v, both at the anchor's world point p.
    template <class Body>
    void Drag(Body& body, const engine::Vector3& p, const engine::Vector3& v, const engine::Vector3& target);

    /// A pair record of its own, not one of the world's pool.
    std::unique_ptr<GVCollision> collision;
};

}  // namespace GV
