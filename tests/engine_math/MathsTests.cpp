/*
 * Holds Maths to the same expected values as Mathf, so a rule changed in one class alone makes one
 * of the two sets fail. Fixed cases cover rounding, angles, wrapping, interpolation and powers of
 * two; the damping and noise tests loop over many samples and check limits and smoothness. Each
 * test stands alone, with no shared state.
 */
#include <gtest/gtest.h>

#include "engine/math/Maths.h"

using engine::Maths;

TEST(Maths, RoundSendsHalvesToTheEvenNeighbour) {
    struct Case {
        float in, out;
    } cases[] = {{0.5f, 0}, {1.5f, 2}, {2.5f, 2}, {3.5f, 4}, {-0.5f, 0}, {-1.5f, -2}, {-2.5f, -2},
                 {0.49999997f, 0}, {2.5000002f, 3}, {-2.7f, -3}, {1e9f, 1e9f}};
    // RoundToInt has to agree with Round on every case, including negative ties such as -2.5,
    // which goes to -2. The largest input, 1e9, still fits an int.
    for (auto c : cases) {
        EXPECT_EQ(Maths::Round(c.in), c.out) << c.in;
        EXPECT_EQ(Maths::RoundToInt(c.in), static_cast<int>(c.out)) << c.in;
    }
    // Floor goes down and ceil goes up for negative values too, where a plain cast would give 0
    // for both.
    EXPECT_EQ(Maths::FloorToInt(-0.5f), -1);
    EXPECT_EQ(Maths::CeilToInt(-0.5f), 0);
}

TEST(Maths, SignOfZeroIsOne) {
    EXPECT_EQ(Maths::Sign(0.0f), 1.0f);
    EXPECT_EQ(Maths::Sign(-0.0f), 1.0f);
    EXPECT_EQ(Maths::Sign(-3.0f), -1.0f);
}

TEST(Maths, AnglesTakeTheShortWayRoundAcross360) {
    struct Case {
        float a, b, t, lerp;
    } cases[] = {{350, 10, 0.5f, 360}, {10, 350, 0.5f, 0}, {0, 270, 0.5f, -45}, {-170, 170, 0.5f, -180},
                 {350, 10, 2.0f, 370}};
    // From 0 to 270 the short way is -90, so halfway is -45. From -170 to 170 it is -20, so
    // halfway is -180.
    for (auto c : cases) EXPECT_NEAR(Maths::LerpAngle(c.a, c.b, c.t), c.lerp, 1e-3f) << c.a << " " << c.b;
    // 1080 is three full turns, so only the remaining 90 counts.
    EXPECT_NEAR(Maths::DeltaAngle(1080, 90), 90, 1e-3f);
    EXPECT_NEAR(Maths::DeltaAngle(0, 180), 180, 1e-3f);
    EXPECT_NEAR(Maths::DeltaAngle(0, -180), 180, 1e-3f);
    EXPECT_NEAR(Maths::MoveTowardsAngle(350, 10, 5), 355, 1e-3f);
    EXPECT_NEAR(Maths::MoveTowardsAngle(350, 10, 50), 10, 1e-3f);
}

TEST(Maths, RepeatAndPingPongWrapNegativeTime) {
    // Adding one length brings -1 to 2, so the result stays within the range for negative time.
    EXPECT_FLOAT_EQ(Maths::Repeat(-1.0f, 3.0f), 2.0f);
    EXPECT_FLOAT_EQ(Maths::Repeat(7.0f, 3.0f), 1.0f);
    EXPECT_FLOAT_EQ(Maths::PingPong(4.0f, 3.0f), 2.0f);
    EXPECT_FLOAT_EQ(Maths::PingPong(-1.0f, 3.0f), 1.0f);
}

TEST(Maths, InterpolationAndClamping) {
    EXPECT_FLOAT_EQ(Maths::Lerp(2, 4, 1.5f), 4);
    // Without the limit on t the result runs past the end: 2 + 2 * 1.5 = 5.
    EXPECT_FLOAT_EQ(Maths::LerpUnclamped(2, 4, 1.5f), 5);
    EXPECT_FLOAT_EQ(Maths::InverseLerp(2, 4, 3), 0.5f);
    EXPECT_FLOAT_EQ(Maths::InverseLerp(2, 2, 3), 0);
    EXPECT_FLOAT_EQ(Maths::SmoothStep(0, 10, 0.5f), 5);
    EXPECT_FLOAT_EQ(Maths::MoveTowards(0, 10, 3), 3);
    // The step of 3 is longer than the distance of 1, so the value stops at the target.
    EXPECT_FLOAT_EQ(Maths::MoveTowards(0, -1, 3), -1);
    EXPECT_EQ(Maths::Clamp(5, 0, 3), 3);
    EXPECT_EQ(Maths::Max({1.0f, 7.0f, -2.0f}), 7.0f);
    EXPECT_EQ(Maths::Min({4, 2, 9}), 2);
    EXPECT_EQ(Maths::Max(std::initializer_list<float>{}), 0.0f);
}

TEST(Maths, ApproximatelyIsRelative) {
    EXPECT_TRUE(Maths::Approximately(1.0f, 1.0f + 1e-7f));
    EXPECT_FALSE(Maths::Approximately(1.0f, 1.0001f));
    EXPECT_TRUE(Maths::Approximately(1e6f, 1e6f + 0.5f));
    EXPECT_TRUE(Maths::Approximately(0.0f, 0.0f));
    // Close to zero the allowed difference is tiny, smaller than 1e-30.
    EXPECT_FALSE(Maths::Approximately(0.0f, 1e-30f));
}

TEST(Maths, PowersOfTwo) {
    struct Case {
        int in, next, closest;
        bool isPower;
    } cases[] = {{0, 0, 0, false}, {1, 1, 1, true}, {3, 4, 4, false}, {5, 8, 4, false},
                 {6, 8, 8, false}, {64, 64, 64, true}, {100, 128, 128, false}, {-4, 0, 0, false}};
    // 100 is 28 away from 128 and 36 from 64, so the closest power is the upper one.
    for (auto c : cases) {
        EXPECT_EQ(Maths::NextPowerOfTwo(c.in), c.next) << c.in;
        EXPECT_EQ(Maths::ClosestPowerOfTwo(c.in), c.closest) << c.in;
        EXPECT_EQ(Maths::IsPowerOfTwo(c.in), c.isPower) << c.in;
    }
}

TEST(Maths, SmoothDampReachesTargetWithoutOvershoot) {
    float value = 0, velocity = 0;
    float previous = value;
    for (int frame = 0; frame < 300; ++frame) {
        value = Maths::SmoothDamp(value, 10, velocity, 0.3f, Maths::Infinity, 0.02f);
        ASSERT_LE(value, 10.0f);
        // Together with the upper limit this rules out swinging back: the value may only rise
        // toward 10.
        ASSERT_GE(value, previous);
        previous = value;
    }
    EXPECT_NEAR(value, 10, 1e-3f);
    float limited = 0, v2 = 0;
    // At a top speed of 1 per second, a frame of 0.02 s allows a move of 0.02 at most, however far
    // the target is.
    limited = Maths::SmoothDamp(limited, 100, v2, 0.1f, 1.0f, 0.02f);
    EXPECT_LE(limited, 0.02f + 1e-6f) << "max speed 1 per second";
    float frozen = 0, v3 = 0;
    EXPECT_EQ(Maths::SmoothDamp(frozen, 5, v3, 0.1f, Maths::Infinity, 0.0f), 0.0f);
}

TEST(Maths, PerlinNoiseIsSmoothAndBounded) {
    EXPECT_FLOAT_EQ(Maths::PerlinNoise(3, 7), 0.5f);
    // Started at the opposite ends so that the samples can only pull them apart.
    float minimum = 1, maximum = 0;
    for (int i = 0; i < 2000; ++i) {
        float x = i * 0.173f, y = i * 0.071f - 40.0f;
        float n = Maths::PerlinNoise(x, y);
        minimum = Maths::Min(minimum, n), maximum = Maths::Max(maximum, n);
        // A step of 0.001 in x may change the result by 0.01 at most, which a jump between cells
        // would break.
        EXPECT_NEAR(n, Maths::PerlinNoise(x + 1e-3f, y), 0.01f);
    }
    EXPECT_GE(minimum, 0.0f);
    EXPECT_LE(maximum, 1.0f);
    EXPECT_LT(minimum, 0.35f);
    EXPECT_GT(maximum, 0.65f);
    // An infinite coordinate has no cell to look up and gives the middle value.
    EXPECT_EQ(Maths::PerlinNoise(Maths::Infinity, 0), 0.5f);
}
