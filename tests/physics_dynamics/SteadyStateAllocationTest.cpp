#include <atomic>
#include <cstdlib>
#include <new>

#include "WorldFixture.h"

// Counts every allocation of the test binary while `counting` is set. AddressSanitizer brings its own allocator,
// which a replacement would mix with malloc, so under it the count is not taken.
namespace {
std::atomic<bool> counting{false};
std::atomic<long> allocations{0};
}  // namespace

#if defined(__SANITIZE_ADDRESS__)
#define GV_COUNT_ALLOCATIONS 0
#else
#define GV_COUNT_ALLOCATIONS 1
// The replacements pair malloc with free, which the compiler cannot see through the replaceable operators.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
    if (counting) ++allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#endif

using namespace GV;
using namespace gvtest;

namespace {

TEST_F(WorldTest, NoSteadyStateStepAllocates) {
    if (!GV_COUNT_ALLOCATIONS) GTEST_SKIP() << "allocations are not counted under AddressSanitizer";
    auto* world = MakeWorld();
    world->GetComponent<GVSurfaceParameters>()->mu = 0.5f;
    auto* ground = MakeGround();
    std::vector<GVRigidbody*> balls;
    for (int i = 0; i < 4; ++i) balls.push_back(MakeBall("Ball", {i * 2.0f, 0.45f, 0}));
    auto* pin = engine::SceneObject::Create("Pin")->AddComponent<TestJoint>();
    pin->rows = 1;
    pin->body0 = balls[0];
    pin->body1 = balls[1];
    for (auto* b : balls) b->autoDisable.enabled = false;
    auto run = [&](int steps) {
        for (int s = 0; s < steps; ++s) {
            for (auto* b : balls) ReportTouches(ground, {b});
            world->Step();
        }
    };
    Frames(1);
    run(20);
    allocations = 0;
    counting = true;
    run(50);
    counting = false;
    EXPECT_EQ(0, allocations.load());
    EXPECT_EQ(4, static_cast<int>(world->contactsPool.size()));
}

}  // namespace
