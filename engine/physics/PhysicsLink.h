#pragma once

namespace engine::detail {

class PhysicsWorld;
struct BodyState;
struct ColliderState;
struct JointState;

/// A component's tie to its state in the physics world, which owns that state. A copy (Instantiate) starts
/// untied: the copy gets a state of its own when it is enabled.
template <class T>
struct PhysicsLink {
    T* state = nullptr;

    PhysicsLink() = default;
    PhysicsLink(const PhysicsLink&) {}
    PhysicsLink& operator=(const PhysicsLink&) { return *this; }
};

}  // namespace engine::detail
