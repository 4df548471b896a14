#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/math/Bounds.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Plane.h"
#include "physics/dynamics/GVColliderSwitch.h"
#include "physics/dynamics/GVContactGeom.h"

namespace GV {

class GVContact;
class GVRigidbody;

/// Base of every collider. Ties the collider to its body and to the world's layers, registers it with the world,
/// and takes the platform's trigger reports as candidate pairs. Concrete classes answer CanHandleCollision and
/// Collide from their class-wide tables, keyed by the other collider's exact type.
class GVCollider : public engine::Behaviour {
    ENGINE_COMPONENT(GVCollider, engine::Behaviour)
public:
    using CanHandleCollisionSwitch = GV::CanHandleCollisionSwitch;
    using CollideSwitch = GV::CollideSwitch;
    /// Called with (collider, contact) for every contact joint made from a pair this collider belongs to.
    using ContactSetup = engine::Event<GVCollider*, GVContact*>;

    ContactSetup contactSetup;
    /// The body this collider belongs to; null for a static collider.
    engine::Handle<GVRigidbody> gvRigidbody;
    /// Row and column in the world's pair-stamp table; -1 until the first registration.
    int colliderId = -1;

    /// Base: makes the platform's own body kinematic and its box, sphere or capsule collider a trigger that reports
    /// by bounds.
    /// Overrides call the base first, then read their dimensions and fill the object's GVMassBehaviour.
    virtual void InitAfterResetScales();
    virtual bool CanHandleCollision(GVCollider* other);
    /// Appends the contact points of the pair (this handling it) and returns how many it appended.
    virtual int Collide(GVCollider* other, std::vector<GVContactGeom>& contactGeoms);
    /// The collider's bounds in the frame worldToTriMesh maps world space into. Base: a cube around the sphere
    /// that holds the platform collider's world bounds.
    virtual engine::Bounds GetBounds(const engine::Matrix4x4& worldToTriMesh) const;
    /// Called by the object's scale resetter as it bakes the world scale s: a collider whose own settings hold a
    /// size in the object's units scales them. Base: nothing.
    virtual void BakeScale(const engine::Vector3& s) { (void)s; }

    void SetGVRigidbody(GVRigidbody* body);
    /// The first body on this object or an ancestor; null when there is none.
    GVRigidbody* GetGVRigidbody() const;
    /// The plane through the object's position with its world up as normal.
    engine::Plane GetPlane() const;
    /// A trigger report: the other collider's object overlaps this collider's volume. Filters the pair and hands
    /// it to the world.
    void registerCollision(engine::SceneObject* other);

protected:
    GVCollider() = default;
    GVCollider(const GVCollider&) = default;

    void OnCreate() override { SetUpAtCreation(); }
    /// Adds the platform collider the object must carry when it has none, as a trigger (its volume is the broad
    /// phase), then finds the body and sets the layer.
    virtual void SetUpAtCreation();
    /// The platform collider added where the object has none: base, a box.
    virtual engine::Collider* AddPlatformCollider();
    void OnEnable() override;
    void OnDisable() override;
    void OnParentChanged() override;
    /// The platform's trigger reports are the broad phase: every overlap, each step, is a candidate pair.
    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerStay(engine::Collider* other) override;

private:
    /// A trigger reporting every collider whose box meets its own: the candidate pairs of the broad phase.
    static void MakeBroadPhaseTrigger(engine::Collider& shape);
    void updateLayer();
};

}  // namespace GV
