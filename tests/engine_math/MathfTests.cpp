/*
 * Pins down the edge cases of Mathf: ties in rounding, angles across 360 degrees, negative time,
 * empty ranges and lists, and zero frame time. Most tests compare single calls with values worked
 * out by hand, while the damping and noise tests run many steps and check properties that must
 * hold throughout.
 */
#include <gtest/gtest.h>

#include "engine/math/Mathf.h"

using engine::Mathf;

TEST(Mathf, RoundSendsHalvesToTheEvenNeighbour) {
    struct Case {
        float in, out;
    } cases[] = {{0.5f, 0}, {1.5f, 2}, {2.5f, 2}, {3.5f, 4}, {-0.5f, 0}, {-1.5f, -2}, {-2.5f, -2},
                 {0.49999997f, 0}, {2.5000002f, 3}, {-2.7f, -3}, {1e9f, 1e9f}};
    // Ties go to the even neighbour: 1.5 and 2.5 both give 2. The input 0.49999997 is the largest
    // float below a half, where adding 0.5 and taking the floor could round up to 1.
    for (auto c : cases) {
        EXPECT_EQ(Mathf::Round(c.in), c.out) << c.in;
        EXPECT_EQ(Mathf::RoundToInt(c.in), static_cast<int>(c.out)) << c.in;
    }
    EXPECT_EQ(Mathf::FloorToInt(-0.5f), -1);
    EXPECT_EQ(Mathf::CeilToInt(-0.5f), 0);
}

TEST(Mathf, SignOfZeroIsOne) {
    EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-3.0f), -1.0f);
}

TEST(Mathf, AnglesTakeTheShortWayRoundAcross360) {
    struct Case {
        float a, b, t, lerp;
    } cases[] = {{350, 10, 0.5f, 360}, {10, 350, 0.5f, 0}, {0, 270, 0.5f, -45}, {-170, 170, 0.5f, -180},
                 {350, 10, 2.0f, 370}};
    // From 350 to 10 the short way is +20, so halfway is 360; the result is not wrapped. With t =
    // 2 the factor is limited to 1, giving 370.
    for (auto c : cases) EXPECT_NEAR(Mathf::LerpAngle(c.a, c.b, c.t), c.lerp, 1e-3f) << c.a << " " << c.b;
    EXPECT_NEAR(Mathf::DeltaAngle(1080, 90), 90, 1e-3f);
    EXPECT_NEAR(Mathf::DeltaAngle(0, 180), 180, 1e-3f);
    // Half a turn is reported as +180 whichever sign the target has.
    EXPECT_NEAR(Mathf::DeltaAngle(0, -180), 180, 1e-3f);
    EXPECT_NEAR(Mathf::MoveTowardsAngle(350, 10, 5), 355, 1e-3f);
    // A step larger than the gap of 20 returns the target as given, 10 and not 370.
    EXPECT_NEAR(Mathf::MoveTowardsAngle(350, 10, 50), 10, 1e-3f);
}

TEST(Mathf, RepeatAndPingPongWrapNegativeTime) {
    EXPECT_FLOAT_EQ(Mathf::Repeat(-1.0f, 3.0f), 2.0f);
    EXPECT_FLOAT_EQ(Mathf::Repeat(7.0f, 3.0f), 1.0f);
    // Time 4 runs up to 3 and then 1 back, giving 2.
    EXPECT_FLOAT_EQ(Mathf::PingPong(4.0f, 3.0f), 2.0f);
    EXPECT_FLOAT_EQ(Mathf::PingPong(-1.0f, 3.0f), 1.0f);
}

TEST(Mathf, InterpolationAndClamping) {
    EXPECT_FLOAT_EQ(Mathf::Lerp(2, 4, 1.5f), 4);
    EXPECT_FLOAT_EQ(Mathf::LerpUnclamped(2, 4, 1.5f), 5);
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(2, 4, 3), 0.5f);
    // Both ends are equal, so there is no range to divide by and the result is 0.
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(2, 2, 3), 0);
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(0, 10, 0.5f), 5);
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(0, 10, 3), 3);
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(0, -1, 3), -1);
    EXPECT_EQ(Mathf::Clamp(5, 0, 3), 3);
    EXPECT_EQ(Mathf::Max({1.0f, 7.0f, -2.0f}), 7.0f);
    EXPECT_EQ(Mathf::Min({4, 2, 9}), 2);
    // The element type is spelled out because empty braces do not name one.
    EXPECT_EQ(Mathf::Max(std::initializer_list<float>{}), 0.0f);
}

TEST(Mathf, ApproximatelyIsRelative) {
    EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 1e-7f));
    EXPECT_FALSE(Mathf::Approximately(1.0f, 1.0001f));
    // The allowed difference grows with the values: 0.5 passes at a million, while 0.0001 fails at
    // 1.
    EXPECT_TRUE(Mathf::Approximately(1e6f, 1e6f + 0.5f));
    EXPECT_TRUE(Mathf::Approximately(0.0f, 0.0f));
    EXPECT_FALSE(Mathf::Approximately(0.0f, 1e-30f));
}

TEST(Mathf, PowersOfTwo) {
    struct Case {
        int in, next, closest;
        bool isPower;
    } cases[] = {{0, 0, 0, false}, {1, 1, 1, true}, {3, 4, 4, false}, {5, 8, 4, false},
                 {6, 8, 8, false}, {64, 64, 64, true}, {100, 128, 128, false}, {-4, 0, 0, false}};
    // 5 is nearer to 4 than to 8, while 6 is equally far from both and goes up. Zero and negative
    // inputs give 0.
    for (auto c : cases) {
        EXPECT_EQ(Mathf::NextPowerOfTwo(c.in), c.next) << c.in;
        EXPECT_EQ(Mathf::ClosestPowerOfTwo(c.in), c.closest) << c.in;
        EXPECT_EQ(Mathf::IsPowerOfTwo(c.in), c.isPower) << c.in;
    }
}

TEST(Mathf, SmoothDampReachesTargetWithoutOvershoot) {
    float value = 0, velocity = 0;
    float previous = value;
    for (int frame = 0; frame < 300; ++frame) {
        // The velocity is carried from call to call; 300 frames of 0.02 s cover 6 s, twenty times
        // the smoothing time.
        value = Mathf::SmoothDamp(value, 10, velocity, 0.3f, Mathf::Infinity, 0.02f);
        ASSERT_LE(value, 10.0f);
        ASSERT_GE(value, previous);
        previous = value;
    }
    EXPECT_NEAR(value, 10, 1e-3f);
    float limited = 0, v2 = 0;
    limited = Mathf::SmoothDamp(limited, 100, v2, 0.1f, 1.0f, 0.02f);
    EXPECT_LE(limited, 0.02f + 1e-6f) << "max speed 1 per second";
    float frozen = 0, v3 = 0;
    // With no time passed the value must stay where it is.
    EXPECT_EQ(Mathf::SmoothDamp(frozen, 5, v3, 0.1f, Mathf::Infinity, 0.0f), 0.0f);
}

TEST(Mathf, PerlinNoiseIsSmoothAndBounded) {
    EXPECT_FLOAT_EQ(Mathf::PerlinNoise(3, 7), 0.5f);
    float minimum = 1, maximum = 0;
    for (int i = 0; i < 2000; ++i) {
        float x = i * 0.173f, y = i * 0.071f - 40.0f;
        float n = Mathf::PerlinNoise(x, y);
        minimum = Mathf::Min(minimum, n), maximum = Mathf::Max(maximum, n);
        EXPECT_NEAR(n, Mathf::PerlinNoise(x + 1e-3f, y), 0.01f);
    }
    EXPECT_GE(minimum, 0.0f);
    EXPECT_LE(maximum, 1.0f);
    // A constant 0.5 would satisfy the bounds above, so the samples must also spread out.
    EXPECT_LT(minimum, 0.35f);
    EXPECT_GT(maximum, 0.65f);
    EXPECT_EQ(Mathf::PerlinNoise(Mathf::Infinity, 0), 0.5f);
}
