#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "engine/core/Random.h"
#include "physics/dynamics/GVSolver.h"

using engine::Vector3;
using namespace GV;

namespace {

int g_draws = 0;
void CountingBits(uint32_t* out, int n) {
    g_draws += n;
    for (int i = 0; i < n; ++i) out[i] = 0xffffffffu;
}

constexpr float h = 0.02f;

// One unit-mass body moving at v, solved against `rows` the way the island stepper prepares them.
struct OneBodyIsland {
    std::vector<Constraint> J;
    BodyInfo body;
    Vector3 v;

    explicit OneBodyIsland(int m) : J(m) {
        PrefillRows(J.data(), m);
        body.invMass = 1.0f;
        body.invI = engine::Matrix4x4::identity;
    }
    void Solve(int iterations = 64) {
        int m = static_cast<int>(J.size());
        body.tmp1l = v / h;
        for (auto& r : J) r.b2 = -1;
        multiply_J(m, J.data(), &body, h);
        QuickStepParameters qs;
        qs.num_iterations = iterations;
        SOR_LCP_Managed(m, J.data(), 1, &body, qs, CountingBits);
        v += body.cforcel * h;
    }
};

TEST(Solver, PrefilledRowsAreHardUnboundedAndUnlinked) {
    std::vector<Constraint> J(3);
    J[1].c = 5;
    J[1].cfm = 2;
    PrefillRows(J.data(), 3);
    for (const auto& r : J) {
        EXPECT_EQ(0.0f, r.c);
        EXPECT_EQ(0.0f, r.cfm);
        EXPECT_EQ(-3.4028235e38f, r.lo);
        EXPECT_EQ(3.4028235e38f, r.hi);
        EXPECT_EQ(-1, r.findex);
        EXPECT_EQ(Vector3(), r.J1l);
    }
}

TEST(Solver, AHardRowStopsTheBodyAlongItsAxis) {
    OneBodyIsland island(1);
    island.v = {1, -2, 0};
    island.J[0].J1l = {0, 1, 0};
    island.Solve();
    EXPECT_NEAR(0.0f, island.v.y, 1e-4f);
    EXPECT_FLOAT_EQ(1.0f, island.v.x);
}

TEST(Solver, EachVisitOverRelaxesByOnePointThree) {
    // One hard row stopping a unit mass at 2 m/s: the first visit applies w = 1.3 times the exact impulse, the
    // second takes back 1.3 times the overshoot.
    const struct {
        int iterations;
        float v;
    } cases[] = {{1, -2 + 1.3f * 2}, {2, -2 + 1.3f * 2 - 1.3f * (1.3f * 2 - 2)}};
    for (const auto& c : cases) {
        OneBodyIsland island(1);
        island.v = {0, -2, 0};
        island.J[0].J1l = {0, 1, 0};
        island.Solve(c.iterations);
        EXPECT_NEAR(c.v, island.v.y, 1e-5f) << c.iterations << " sweeps";
    }
}

TEST(Solver, ALowerBoundOfZeroNeverPulls) {
    OneBodyIsland island(1);
    island.v = {0, 2, 0};  // separating: the row would have to pull to reach c = 0
    island.J[0].J1l = {0, 1, 0};
    island.J[0].lo = 0;
    island.Solve();
    EXPECT_EQ(0.0f, island.J[0].lambda);
    EXPECT_FLOAT_EQ(2.0f, island.v.y);
}

TEST(Solver, FrictionBoundFollowsTheNormalMultiplier) {
    struct Case {
        float approach;  // downward speed into the normal row
        bool pinned;     // friction multiplier forced to zero
    };
    for (Case c : {Case{0.0f, true}, Case{-1.0f, false}}) {
        OneBodyIsland island(2);
        island.v = {3, c.approach, 0};
        island.J[0].J1l = {0, 1, 0};
        island.J[0].lo = 0;
        island.J[1].J1l = {1, 0, 0};
        island.J[1].hi = 0.5f;
        island.J[1].findex = 0;
        island.Solve();
        float bound = std::fabs(0.5f * island.J[0].lambda);
        EXPECT_LE(std::fabs(island.J[1].lambda), bound + 1e-6f);
        if (c.pinned) EXPECT_EQ(0.0f, island.J[1].lambda);
        else EXPECT_NEAR(bound, std::fabs(island.J[1].lambda), 1e-4f);
    }
}

TEST(Solver, OrderIsReshuffledEveryEightSweepsOnlyWithTwoOrMoreRows) {
    const struct {
        int rows, iterations, draws;
    } cases[] = {{1, 64, 0}, {2, 64, 8}, {3, 64, 16}, {3, 10, 4}, {3, 1, 2}};
    for (const auto& c : cases) {
        OneBodyIsland island(c.rows);
        for (auto& r : island.J) r.J1l = {0, 1, 0};
        g_draws = 0;
        island.Solve(c.iterations);
        EXPECT_EQ(c.draws, g_draws) << c.rows << " rows, " << c.iterations << " iterations";
    }
}

TEST(Solver, ShuffleDrawsEachIndexAsTheGeneratorsRangeWould) {
    // The shuffles reduce raw draws without dividing, and a reshuffle moves the rows by their places: the order
    // after two shuffles must match swaps drawn by Random::Range, over enough rows that every divisor size and
    // remainder is met.
    const int m = 70000;
    OneBodyIsland island(m);
    engine::Random::InitState(7);
    QuickStepParameters qs;
    qs.num_iterations = 9;
    for (auto& r : island.J) r.b2 = -1;
    SOR_LCP_Managed(m, island.J.data(), 1, &island.body, qs,
                    [](uint32_t* out, int n) { engine::Random::NextUInts(out, n); });
    engine::Random::InitState(7);
    std::vector<int> expected(m);
    for (int i = 0; i < m; ++i) expected[i] = i;
    for (int shuffle = 0; shuffle < 2; ++shuffle)
        for (int i = 1; i < m; ++i) std::swap(expected[i], expected[engine::Random::Range(0, i + 1)]);
    for (int i = 0; i < m; ++i) ASSERT_EQ(expected[i], island.J[i].order) << i;
}

TEST(Solver, VisitsFixedBoundRowsBeforeLinkedRows) {
    OneBodyIsland island(3);
    island.J[0].findex = 2;
    island.J[1].findex = -1;
    island.J[2].findex = -1;
    for (auto& r : island.J) r.J1l = {0, 1, 0};
    island.Solve(0);
    EXPECT_EQ(1, island.J[0].order);
    EXPECT_EQ(2, island.J[1].order);
    EXPECT_EQ(0, island.J[2].order);
}

TEST(Solver, FeedbackSumsTheUnscaledJacobians) {
    OneBodyIsland island(1);
    island.v = {0, -2, 0};
    island.J[0].J1l = {0, 1, 0};
    island.J[0].J1a = {0, 0, 1};
    island.Solve();
    JointFeedback fb;
    fb.f2 = {7, 7, 7};
    AccumulateFeedback(island.J.data(), 0, 1, false, fb);
    EXPECT_FLOAT_EQ(island.J[0].lambda, fb.f1.y);
    EXPECT_FLOAT_EQ(island.J[0].lambda, fb.t1.z);
    EXPECT_EQ(Vector3(7, 7, 7), fb.f2);
}

}  // namespace
