#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Rigidbody.h"

/// A breakable object: the first contact it meets at 1 unit per second or more replaces it with a copy of the
/// fragment template `parts`, whose pieces fly off with its velocity and disappear after 5 to 30 seconds. The
/// object carries a rigid body and a renderer.
class Fracture : public engine::Behaviour {
    ENGINE_COMPONENT(Fracture, engine::Behaviour)
public:
    Fracture() = default;
    Fracture(const Fracture&) = default;

    static constexpr float BreakSpeed = 1.0f;
    static constexpr float FragmentSetLife = 30.0f;
    static constexpr float FragmentLifeMin = 5.0f;
    static constexpr float FragmentLifeMax = 30.0f;

    /// The fragment template: each direct child is one fragment with a renderer.
    engine::Handle<engine::Transform> parts;
    /// The fragment set, once broken.
    engine::Handle<engine::Transform> breakable;
    /// The body's velocity at the latest contact.
    engine::Vector3 velocity;
    engine::Handle<engine::Rigidbody> RB;

    void OnCreate() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

private:
    void Break();
    void SetUpFragment(engine::SceneObject& fragment);
};
