/*
 * Builds a diagonal chain of spheres linked by ball joints, then shakes its last sphere. The first
 * frame creates all spheres before any joint, since each joint needs two neighbouring bodies. The
 * fixed step uses the stored body list to find the end of the chain.
 */
#include "physics/tools/demo_chain.h"

#include <cmath>
#include <memory>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "physics/dynamics/GVBall.h"
#include "physics/dynamics/GVResetScale.h"
#include "physics/tools/DemoKeys.h"

namespace GV {

ENGINE_REGISTER_COMPONENT(demo_chain);

using engine::SceneObject;
using engine::Vector3;

void demo_chain::OnFirstFrame() {
    if (numSpheres < 1) {
        engine::Log::Error("demo_chain needs at least one sphere");
        return;
    }
    if (!DemoKeys::HasTemplate(spherePrefab, "the chain's spheres")) return;
    rigidBodies.assign(numSpheres, nullptr);
    // One record shared by every sphere: a 0.2 cube of mass 1.
    auto m = std::make_shared<GVMass>();
    m->SetBoxTotal(MASS, {SIDE, SIDE, SIDE});
    for (int i = 0; i < numSpheres; ++i) {
        SceneObject* sphere = engine::Object::Instantiate(spherePrefab);
        sphere->setName("Sphere " + std::to_string(i));
        GVRigidbody* body = sphere->GetComponent<GVRigidbody>();
        rigidBodies[i] = body;
        if (body) {
            body->mass = m;
            body->massFromAttachedMassBehaviours = false;
        }
        const float k = RADIUS / 0.5f;
        sphere->transform()->setLocalScale({k, k, k});
        // Sphere 2 lands at (0.4, 0.8, 0.4) with a side of 0.2.
        sphere->transform()->setPosition({i * SIDE, i * SIDE + 0.4f, i * SIDE});
    }
    // One joint fewer than spheres, so a single sphere gets none.
    for (int i = 0; i + 1 < numSpheres; ++i) {
        // Built inactive so that the joint first attaches with both its bodies named.
        SceneObject* joint = SceneObject::Create("ballJoint " + std::to_string(i));
        joint->SetActive(false);
        auto* ball = joint->AddComponent<GVBall>();
        joint->AddComponent<GVResetScale>();
        ball->body0 = rigidBodies[i];
        ball->body1 = rigidBodies[i + 1];
        if (rigidBodies[i]) joint->transform()->SetParent(rigidBodies[i]->transform(), true);
        // Midway between the neighbours: joint 1 sits at (0.3, 0.7, 0.3). It must be placed before
        // activation, when the joint attaches.
        const float half = (i + 0.5f) * SIDE;
        joint->transform()->setPosition({half, half + 0.4f, half});
        joint->SetActive(true);
    }
}

void demo_chain::OnFixedStep() {
    // Empty when the first frame gave up early.
    if (rigidBodies.empty()) return;
    // The upward force swings around 1; ten spheres give a range from -0.5 to 2.5.
    if (GVRigidbody* last = rigidBodies.back().get())
        last->AddForce({0, 0.15f * numSpheres * std::sin(angle) + 1, 0});
    angle += engine::Time::fixedDeltaTime();
}

}  // namespace GV
