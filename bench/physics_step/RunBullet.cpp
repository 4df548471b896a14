// The scene in Bullet, as the built-in physics would run it: the same step, gravity, iterations and friction (each
// point's friction at most kFriction times its own normal force, in two directions), no restitution, sleeping
// switched off. Bullet keeps its own solver otherwise, warm starting from the last step's impulses included, which
// this engine's solver does not do.
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "StepScene.h"

namespace bench {

namespace {

btVector3 Bt(const engine::Vector3& v) { return {v.x, v.y, v.z}; }

}  // namespace

class BulletStepper : public Stepper {
public:
    BulletStepper(const SceneSpec& scene, int iterations) {
        world.setGravity(Bt(kGravity));
        world.getSolverInfo().m_numIterations = iterations;
        // Two friction directions per contact, as the contact rows of this engine have.
        world.getSolverInfo().m_solverMode |= SOLVER_USE_2_FRICTION_DIRECTIONS;
        for (const BodySpec& desc : scene.bodies) AddBody(desc);
        for (const JointSpec& desc : scene.joints) AddJoint(desc);
        world.stepSimulation(kStep, 0);
    }
    ~BulletStepper() override {
        for (auto& j : joints) world.removeConstraint(j.get());
        for (auto& b : bodies) world.removeRigidBody(b.get());
    }

    void Step() override { world.stepSimulation(kStep, 0); }
    void Check(Measurement& m) override {
        btDispatcher* d = world.getDispatcher();
        for (int i = 0; i < d->getNumManifolds(); ++i) {
            const btPersistentManifold* manifold = d->getManifoldByIndexInternal(i);
            for (int j = 0; j < manifold->getNumContacts(); ++j) {
                // Bullet solves every point of a manifold, the separated ones within its margin too.
                m.rows += 3;
                m.maxDepth = std::max(m.maxDepth, -manifold->getContactPoint(j).getDistance());
            }
        }
        for (const auto& joint : joints) {
            auto* p2p = static_cast<btPoint2PointConstraint*>(joint.get());
            const btVector3 pa = p2p->getRigidBodyA().getWorldTransform() * p2p->getPivotInA();
            const btVector3 pb = p2p->getRigidBodyB().getWorldTransform() * p2p->getPivotInB();
            m.maxSeparation = std::max(m.maxSeparation, static_cast<float>((pa - pb).length()));
            m.rows += 3;
        }
    }

    std::vector<engine::Vector3> Positions() const override {
        std::vector<engine::Vector3> out;
        for (const auto& body : bodies)
            if (body->getInvMass() > 0) {
                const btVector3& p = body->getWorldTransform().getOrigin();
                out.push_back({p.x(), p.y(), p.z()});
            }
        return out;
    }

private:
    void AddBody(const BodySpec& desc) {
        std::unique_ptr<btCollisionShape> shape;
        if (desc.shape == BodySpec::Shape::Box)
            shape = std::make_unique<btBoxShape>(Bt(desc.size * 0.5f));
        else
            shape = std::make_unique<btSphereShape>(desc.size.x);
        btVector3 inertia(0, 0, 0);
        if (desc.mass > 0) shape->calculateLocalInertia(desc.mass, inertia);
        btTransform pose;
        pose.setIdentity();
        pose.setOrigin(Bt(desc.position));
        auto state = std::make_unique<btDefaultMotionState>(pose);
        btRigidBody::btRigidBodyConstructionInfo info(desc.mass, state.get(), shape.get(), inertia);
        // Bullet multiplies the two bodies' coefficients.
        info.m_friction = std::sqrt(kFriction);
        info.m_restitution = 0;
        auto body = std::make_unique<btRigidBody>(info);
        body->setActivationState(DISABLE_DEACTIVATION);
        world.addRigidBody(body.get());
        shapes.push_back(std::move(shape));
        states.push_back(std::move(state));
        bodies.push_back(std::move(body));
    }
    void AddJoint(const JointSpec& desc) {
        btRigidBody* a = bodies[desc.first].get();
        const btVector3 pivotA = Bt(desc.point) - a->getWorldTransform().getOrigin();
        std::unique_ptr<btTypedConstraint> joint;
        if (desc.second >= 0) {
            btRigidBody* b = bodies[desc.second].get();
            joint = std::make_unique<btPoint2PointConstraint>(*a, *b, pivotA,
                                                              Bt(desc.point) - b->getWorldTransform().getOrigin());
        } else {
            joint = std::make_unique<btPoint2PointConstraint>(*a, pivotA);
        }
        world.addConstraint(joint.get(), true);
        joints.push_back(std::move(joint));
    }

    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btDefaultMotionState>> states;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<std::unique_ptr<btTypedConstraint>> joints;
};

std::unique_ptr<Stepper> MakeBullet(const SceneSpec& scene, int iterations) {
    return std::make_unique<BulletStepper>(scene, iterations);
}

}  // namespace bench
