// The scene in this engine, on the runtime with the built-in physics' trigger reports as its broad phase. A
// step is what the frame loop's fixed step does: the world step, then the built-in physics' step, whose trigger
// reports hand the next step its contacts.
#include <algorithm>

#include "StepScene.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "physics/collision/GVBoxCollider.h"
#include "physics/collision/GVSphereCollider.h"
#include "physics/dynamics/GVBall.h"
#include "physics/dynamics/GVCollision.h"
#include "physics/dynamics/GVContact.h"
#include "physics/dynamics/GVEngine.h"
#include "physics/dynamics/GVMassBehaviour.h"
#include "physics/dynamics/GVRigidbody.h"
#include "physics/dynamics/GVSurfaceParameters.h"

namespace bench {

using engine::SceneObject;
using engine::Vector3;
using namespace GV;

namespace {

SceneObject* MakeBody(const BodySpec& desc) {
    auto* go = SceneObject::Create("Body");
    go->transform()->setPosition(desc.position);
    if (desc.shape == BodySpec::Shape::Box)
        go->AddComponent<engine::BoxCollider>()->setSize(desc.size);
    else
        go->AddComponent<engine::SphereCollider>()->setRadius(desc.size.x);
    if (desc.mass > 0) {
        auto* mb = go->AddComponent<GVMassBehaviour>();
        mb->computeMode = GVMassBehaviour::ComputeMode::ValueIsFinalMass;
        mb->value = desc.mass;
    }
    if (desc.shape == BodySpec::Shape::Box)
        go->AddComponent<GVBoxCollider>();
    else
        go->AddComponent<GVSphereCollider>();
    if (desc.mass > 0) go->AddComponent<GVRigidbody>();
    return go;
}

// A joint's two anchors, fixed in its bodies at build time (the bodies start unrotated).
struct Anchors {
    GVRigidbody* first;
    GVRigidbody* second;
    Vector3 local1, local0, world;
};

float Separation(const Anchors& a) {
    const Vector3 p1 = a.first->transform()->TransformPoint(a.local1);
    const Vector3 p0 = a.second ? a.second->transform()->TransformPoint(a.local0) : a.world;
    return (p1 - p0).magnitude();
}

}  // namespace

class GVStepper : public Stepper {
public:
    GVStepper(const SceneSpec& scene, int iterations) {
        engine::Runtime::Reset();
        engine::Log::SetEcho(false);
        engine::Time::setFixedDeltaTime(kStep);
        engine::Physics::setGravity(kGravity);
        world = SceneObject::Create("World")->AddComponent<GVEngine>();
        world->Gravity = kGravity;
        world->setNumIterations(iterations);
        world->handleAutoDisablingOfBodies = false;
        // Hard contacts without bounce, each point's friction at most kFriction times its own normal force, as
        // Bullet's.
        GVSurfaceParameters& surface = *world->defaultSurfaceParameters;
        surface.mode = GVSurfaceParameters::Approx1_1 | GVSurfaceParameters::Approx1_2;
        surface.mu = kFriction;
        std::vector<SceneObject*> objects;
        for (const BodySpec& desc : scene.bodies) {
            objects.push_back(MakeBody(desc));
            if (desc.mass > 0) dynamic.push_back(objects.back());
        }
        for (const JointSpec& desc : scene.joints) AddJoint(desc, objects);
        // The first frame initialises the world and takes the first trigger reports.
        engine::Runtime::Frame(kStep);
    }
    ~GVStepper() override { engine::Runtime::Reset(); }

    void Step() override {
        world->Step();
        engine::Physics::Simulate(kStep);
    }
    void Check(Measurement& m) override {
        // The rows and contacts the next step will solve.
        for (int i = 0; i < world->currentContact; ++i) m.rows += Rows(world->contactsPool[i].get());
        for (auto& joint : world->joints) m.rows += Rows(joint.get());
        for (const GVCollision* record : world->collisions)
            for (const GVContactGeom& g : record->contactGeoms) m.maxDepth = std::max(m.maxDepth, g.depth);
        for (const Anchors& a : anchors) m.maxSeparation = std::max(m.maxSeparation, Separation(a));
    }
    std::vector<Vector3> Positions() const override {
        std::vector<Vector3> out;
        for (const SceneObject* go : dynamic) out.push_back(go->transform()->position());
        return out;
    }

private:
    static int Rows(GVJoint* joint) {
        Info1 info;
        joint->getInfo1(info);
        return info.m;
    }
    void AddJoint(const JointSpec& desc, const std::vector<SceneObject*>& objects) {
        auto* joint = SceneObject::Create("Joint")->AddComponent<GVBall>();
        joint->transform()->setPosition(desc.point);
        SceneObject* first = objects[desc.first];
        SceneObject* second = desc.second >= 0 ? objects[desc.second] : nullptr;
        joint->body1 = first->GetComponent<GVRigidbody>();
        joint->body0 = second ? second->GetComponent<GVRigidbody>() : nullptr;
        joint->setEnabled(false);
        joint->setEnabled(true);
        anchors.push_back({joint->body1, joint->body0, desc.point - first->transform()->position(),
                           second ? desc.point - second->transform()->position() : Vector3{}, desc.point});
    }

    GVEngine* world = nullptr;
    std::vector<SceneObject*> dynamic;
    std::vector<Anchors> anchors;
};

std::unique_ptr<Stepper> MakeGV(const SceneSpec& scene, int iterations) {
    return std::make_unique<GVStepper>(scene, iterations);
}

}  // namespace bench
