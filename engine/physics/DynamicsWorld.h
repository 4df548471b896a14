#pragma once
// Internal to engine/physics: Bullet's dynamics world, except for kinematic bodies.
#include <btBulletDynamicsCommon.h>

namespace engine::detail {

/// Bullet would move a kinematic body to its target before the step and work out its velocity from there, so
/// that whatever it carries ends the step one step ahead of it. Here the physics world gives each moving
/// kinematic body the velocity that takes it from its last pose to its target, leaves it at its last pose for the
/// step, and puts it at the target afterwards: what rests on it or hangs on it ends the step where it should.
class DynamicsWorld final : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

protected:
    void saveKinematicState(btScalar) override {}
};

}  // namespace engine::detail
