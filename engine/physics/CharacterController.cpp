/*
 * Moves a capsule by sweeping it through the physics world instead of applying forces. Move stops
 * short of each hit, turns the rest of the motion along the surface, and stores the touch flags
 * and velocity. SimpleMove builds on it, and reads the flags of the previous Move to decide
 * whether its fall starts again from zero.
 */
#include "engine/physics/CharacterController.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(CharacterController);

namespace {

// Limits the sweeps of one Move; motion still left after the fifth is dropped.
constexpr int kMaxSlides = 5;

}  // namespace

void CharacterController::setRadius(float radius) {
    radius_ = radius;
    ShapeChanged();
}

void CharacterController::setHeight(float height) {
    height_ = height;
    ShapeChanged();
}

void CharacterController::setCenter(Vector3 center) {
    center_ = center;
    ShapeChanged();
}

CollisionFlags CharacterController::Move(Vector3 motion) {
    Transform* t = transform();
    Vector3 start = t->position();
    // The flags of the last Move are kept here, so a grounded controller stays grounded through a
    // tiny move.
    if (motion.magnitude() < minMoveDistance) {
        velocity_ = Vector3::zero;
        return collisionFlags_;
    }
    detail::PhysicsWorld& world = detail::PhysicsWorld::Get();
    world.Prepare();
    detail::ColliderState* state = physicsState();
    CollisionFlags flags = CollisionFlags::None;
    Vector3 offset = t->rotation() * Vector3::Scale(center_, t->lossyScale());
    Vector3 p = start + offset;
    Vector3 remaining = motion;
    // What the capsule touches, it stops short of by this much, so that the next sweep starts clear of it.
    float gap = std::fmin(skinWidth, detail::PhysicsSettings::Get().contactOffset);
    // At a limit of 45 degrees this is about 0.71: a 30 degree slope (normal.y 0.87) counts as
    // below, a 60 degree one (0.5) as sides.
    float groundY = std::cos(slopeLimit * Maths::Deg2Rad);
    for (int i = 0; i < kMaxSlides && state; ++i) {
        float length = remaining.magnitude();
        if (length < 1e-6f) break;
        float fraction = 1.0f;
        Vector3 normal;
        if (!world.Sweep(*state, p, p + remaining, fraction, normal)) {
            p += remaining;
            break;
        }
        Vector3 dir = remaining / length;
        // Length 2, fraction 0.5 and gap 0.01 give 0.99. The clamp keeps a hit nearer than the gap
        // from moving the capsule backwards.
        float travel = std::fmax(0.0f, fraction * length - gap);
        p += dir * travel;
        if (normal.y >= groundY)
            flags = flags | CollisionFlags::Below;
        else if (normal.y <= -groundY)
            flags = flags | CollisionFlags::Above;
        else
            flags = flags | CollisionFlags::Sides;
        Vector3 rest = remaining - dir * travel;
        // Takes out the part along the normal: (1, -1, 0) left over on flat ground becomes (1, 0,
        // 0).
        remaining = rest - normal * Vector3::Dot(rest, normal);
    }
    // Out of the simulation there is nothing to sweep, so the whole motion is applied.
    if (!state) p += remaining;
    // Resting within the gap of the ground counts as standing on it.
    float fraction = 1.0f;
    Vector3 normal;
    if (state && motion.y < 0.0f && !HasFlag(flags, CollisionFlags::Below) &&
        world.Sweep(*state, p, p + Vector3::down * (2.0f * gap), fraction, normal) && normal.y >= groundY)
        flags = flags | CollisionFlags::Below;
    t->setPosition(p - offset);
    float dt = Time::deltaTime();
    velocity_ = dt > 0.0f ? (t->position() - start) / dt : Vector3::zero;
    collisionFlags_ = flags;
    return flags;
}

bool CharacterController::SimpleMove(Vector3 speed) {
    float dt = Time::deltaTime();
    fallSpeed_ = isGrounded() ? 0.0f : fallSpeed_;
    // Added even when grounded, so that under downward gravity the motion points down, as Move's
    // ground probe requires.
    fallSpeed_ += Physics::gravity().y * dt;
    Move(Vector3(speed.x, fallSpeed_, speed.z) * dt);
    return isGrounded();
}

}  // namespace engine
