#pragma once
// Internal to engine/physics: what the physics world keeps for each body, collider and joint component. Every
// Bullet collision object's user pointer is the SimObject it stands for.
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/physics/ShapeGeometry.h"

namespace engine {
class Collider;
class SceneObject;
class Joint;
class Rigidbody;
class Transform;
}  // namespace engine

namespace engine::detail {

struct BodyState;

/// A Bullet collision object as the broad phase sees it.
struct SimObject {
    uint32_t layerBits = 0;     ///< the layers of its colliders
    uint32_t collidesWith = 0;  ///< the layers any of them collides with
    BodyState* owner = nullptr; ///< the body it is or belongs to; null for a static collider
    SceneObject* sceneObject = nullptr;
    bool trigger = false;
    /// A trigger that reports by bounds: Bullet's narrow phase never runs for its pairs.
    bool boundsTrigger = false;
    bool dynamic = false;  ///< a non-kinematic body
    /// The step in which it was last moved by hand or put into the broad phase (see Dispatcher).
    uint32_t movedStep = 0;
    /// The one collider it stands for: a static or trigger collider, or the only part of a body that uses its
    /// shape directly. Null for a compound (whose colliders are its children).
    struct ColliderState* single = nullptr;
};

/// One local step of a transform chain, as last read.
struct LocalPose {
    Vector3 position;
    Quaternion rotation;
    Vector3 scale;
};

struct ColliderState {
    Collider* collider = nullptr;
    Transform* transform = nullptr;
    uint32_t id = 0;   ///< order of first enabling: pair keys and the order of reports
    int slot = -1;     ///< index in the world's slot table; contact points carry it
    int layer = 0;     ///< as last read
    ShapeGeometry geometry;
    std::unique_ptr<btCollisionShape> shape;  ///< null while the geometry is None
    /// Static and trigger colliders: the collider's own Bullet object. Null for a solid part of a body.
    std::unique_ptr<btCollisionObject> object;
    SimObject sim;
    BodyState* body = nullptr;  ///< the body it belongs to, or null
    int childIndex = -1;        ///< in the body's compound; -1 when the body uses the shape directly
    bool inWorld = false;       ///< `object` is in the Bullet world
    bool placementDirty = true; ///< the body it belongs to, its role or its shape must be looked at again
    Pose objectPose;            ///< the object's world pose as last synced
    /// A trigger by bounds: its own box, padded as the broad phase pads boxes, which its pairs are tested with.
    /// The broad phase holds a box grown ahead of its motion instead (see PhysicsWorld::UpdateBox).
    btVector3 boundsMin, boundsMax;
    bool boundsKnown = false;
    int boundsSlot = -1;        ///< its place among the world's triggers by bounds (BoundsTriggerPairs)
    Vector3 objectScale;        ///< the object's lossy scale as last synced
    uint32_t seenChange = 0;    ///< the transform's change count as last synced
    std::vector<LocalPose> chain;  ///< part of a body: local poses from its object up to the body's, as built
};

struct BodyState {
    Rigidbody* rigidbody = nullptr;
    Transform* transform = nullptr;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    btEmptyShape empty;
    SimObject sim;
    std::vector<ColliderState*> solids;  ///< the shape's parts, in child order
    btTransform principal = btTransform::getIdentity();  ///< the Bullet body's frame in the object's frame
    float volume = 0.0f;
    Vector3 inertia{1, 1, 1};
    Pose objectPose;  ///< the object's world pose as last synced or written
    uint32_t seenChange = 0;  ///< the transform's change count as last synced or written
    bool inWorld = false;
    bool dirty = true;         ///< shape, mass or role must be rebuilt
    uint32_t generation = 0;   ///< bumped on every rebuild: joints on it are remade
    btVector3 preStepVelocity{0, 0, 0};
    /// Kinematic bodies: the pose written to the transform, which the next step moves the body to.
    bool hasTarget = false;
    btTransform target;
};

struct JointState {
    Joint* joint = nullptr;
    std::unique_ptr<btTypedConstraint> constraint;
    BodyState* own = nullptr;
    BodyState* connected = nullptr;
    uint32_t ownGeneration = 0;
    uint32_t connectedGeneration = 0;
    bool dirty = true;        ///< remake the constraint
    bool drivesDirty = true;  ///< push limits, spring and motor to it
    bool framesCaptured = false;
    bool capturedWithBody = false;  ///< the frames were captured against a connected body, not the world
    Pose frameInOwn;          ///< the joint frame in the own object's unscaled frame (z along the axis)
    Pose frameInConnected;    ///< the same frame in the connected object's, or in the world without one
};

}  // namespace engine::detail
