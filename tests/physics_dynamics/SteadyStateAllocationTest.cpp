// A steady-state world step allocates nothing.
#include "WorldFixture.h"
#include "tests/support/AllocationCount.h"

using namespace GV;
using namespace gvtest;

namespace {

TEST_F(WorldTest, NoSteadyStateStepAllocates) {
    if (!alloc_count::kCounted) GTEST_SKIP() << "allocations are not counted under AddressSanitizer";
    auto* world = MakeWorld();
    world->GetComponent<GVSurfaceParameters>()->mu = 0.5f;
    auto* ground = MakeGround();
    std::vector<GVRigidbody*> balls;
    // With radius 0.5 a centre at 0.45 dips 0.05 into the ground, which yields a contact.
    for (int i = 0; i < 4; ++i) balls.push_back(MakeBall("Ball", {i * 2.0f, 0.45f, 0}));
    auto* pin = engine::SceneObject::Create("Pin")->AddComponent<TestJoint>();
    pin->rows = 1;
    pin->body0 = balls[0];
    pin->body1 = balls[1];
    // Bodies put to rest would leave the counted steps with less work.
    for (auto* b : balls) b->autoDisable.enabled = false;
    auto run = [&](int steps) {
        for (int s = 0; s < steps; ++s) {
            for (auto* b : balls) ReportTouches(ground, {b});
            world->Step();
        }
    };
    Frames(1);
    // The warm-up lets pools and buffers reach their lasting size before counting starts.
    run(20);
    alloc_count::allocations = 0;
    alloc_count::counting = true;
    run(50);
    alloc_count::counting = false;
    EXPECT_EQ(0, alloc_count::allocations.load());
    // Shows that the steps really handled one contact per ball.
    EXPECT_EQ(4, static_cast<int>(world->contactsPool.size()));
}

}  // namespace
