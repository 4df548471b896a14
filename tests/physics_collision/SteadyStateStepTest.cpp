// Counts the allocations of whole fixed steps on the real broad phase: the world step, then the built-in physics'
// step whose trigger reports hand the next step its contacts.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "physics/collision/GVBoxCollider.h"
#include "physics/collision/GVPlaneCollider.h"
#include "physics/dynamics/GVEngine.h"
#include "physics/dynamics/GVMassBehaviour.h"
#include "physics/dynamics/GVRigidbody.h"
#include "physics/dynamics/GVSurfaceParameters.h"
#include "tests/support/AllocationCount.h"

namespace {

using engine::SceneObject;
using engine::Vector3;
using namespace GV;

// Builds a small pyramid, lets it settle, then counts allocations over 100 more steps. Just the
// stepping lies between switching the counter on and off, so set-up and test messages stay out of
// the count.
TEST(SteadyStateStep, AStackOnThePlatformsTriggersAllocatesNothing) {
    if (!alloc_count::kCounted) GTEST_SKIP() << "allocations are not counted under AddressSanitizer";
    constexpr float h = 0.02f;
    engine::Runtime::Reset();
    engine::Log::SetEcho(false);
    engine::Time::setFixedDeltaTime(h);
    auto* world = SceneObject::Create("World")->AddComponent<GVEngine>();
    // Keeps the six bodies awake, so the counted steps do the full work of a moving world.
    world->handleAutoDisablingOfBodies = false;
    world->defaultSurfaceParameters->mode = GVSurfaceParameters::Approx1_1 | GVSurfaceParameters::Approx1_2;
    world->defaultSurfaceParameters->mu = 0.5f;
    auto* floor = SceneObject::Create("Floor");
    floor->AddComponent<engine::BoxCollider>()->setSize({40, 1, 40});
    floor->AddComponent<GVPlaneCollider>();
    // Three boxes on three: every box on the floor or on two below it.
    for (int layer = 0; layer < 3; ++layer)
        for (int i = 0; i < 3 - layer; ++i) {
            auto* go = SceneObject::Create("Box");
            // Layer 0 stands at x = -1.05, 0 and 1.05, layer 1 at -0.525 and 0.525, layer 2 at 0.
            // Neighbours keep a gap of 0.05.
            go->transform()->setPosition({(i - (2 - layer) * 0.5f) * 1.05f, 0.5f + layer, 0});
            go->AddComponent<engine::BoxCollider>();
            auto* mb = go->AddComponent<GVMassBehaviour>();
            mb->computeMode = GVMassBehaviour::ComputeMode::ValueIsFinalMass;
            go->AddComponent<GVBoxCollider>();
            go->AddComponent<GVRigidbody>();
        }
    // Drives the two halves of a fixed step directly, so other work of a frame is not counted.
    auto step = [&](int n) {
        for (int i = 0; i < n; ++i) {
            world->Step();
            engine::Physics::Simulate(h);
        }
    };
    engine::Runtime::Frame(h);
    // Lets the stack settle and the containers grow to their working size before counting.
    step(50);
    alloc_count::allocations = 0;
    alloc_count::counting = true;
    step(100);
    alloc_count::counting = false;
    EXPECT_EQ(0, alloc_count::allocations.load());
    // Without contacts, a count of zero would say little.
    EXPECT_GT(world->currentContact, 0) << "the stack rests on contacts";
    engine::Runtime::Reset();
}

}  // namespace
