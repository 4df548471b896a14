#pragma once
#include "engine/physics/Collider.h"
#include "engine/physics/CollisionFlags.h"

namespace engine {

/// An upright capsule moved by Move: it slides along what it meets and is never pushed by the simulation,
/// while dynamic bodies collide with it as with a static capsule.
class CharacterController final : public Collider {
    ENGINE_RUNTIME_COMPONENT(CharacterController, Collider)
public:
    float radius() const { return radius_; }
    void setRadius(float radius);
    /// The whole length, caps included.
    float height() const { return height_; }
    void setHeight(float height);
    Vector3 center() const { return center_; }
    void setCenter(Vector3 center);
    /// Steepest ground, in degrees, that counts as below.
    float slopeLimit = 45.0f;
    /// The gap kept between the capsule and what it touches.
    float skinWidth = 0.08f;
    /// Moves shorter than this are not done.
    float minMoveDistance = 0.001f;

    /// Sweeps the capsule by `motion` (world units), sliding along what it hits; returns where it touched.
    CollisionFlags Move(Vector3 motion);
    /// Moves by `speed` for one frame under gravity (the vertical part of `speed` is ignored).
    bool SimpleMove(Vector3 speed);
    /// The last Move touched ground below.
    bool isGrounded() const { return HasFlag(collisionFlags_, CollisionFlags::Below); }
    CollisionFlags collisionFlags() const { return collisionFlags_; }
    /// The displacement of the last Move over the frame time.
    Vector3 velocity() const { return velocity_; }

private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    Vector3 center_;
    CollisionFlags collisionFlags_ = CollisionFlags::None;
    Vector3 velocity_;
    float fallSpeed_ = 0.0f;  ///< SimpleMove's accumulated gravity
};

}  // namespace engine
