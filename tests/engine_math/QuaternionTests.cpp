/*
 * Pins down the conventions of Quaternion: angles in degrees, products that apply the right-hand
 * factor first, and interpolation along the shorter arc. Tables set inputs beside expected
 * results, including degenerate ones such as zero vectors and opposite directions, which must
 * still give a defined rotation. Results are mostly compared as rotations or by what they do to a
 * vector, because q and -q turn vectors alike. Conversions to Euler angles are checked by
 * converting back, since several angle triples can describe one rotation.
 */
#include <gtest/gtest.h>

#include "MathExpect.h"
#include "engine/math/Quaternion.h"

using namespace engine;

TEST(Quaternion, EulerAppliesZThenXThenY) {
    struct Case {
        Vector3 euler, v, rotated;
    } cases[] = {
        {{90, 0, 0}, Vector3::forward, Vector3::down},  // pitch down
        {{0, 90, 0}, Vector3::forward, Vector3::right},  // yaw right
        {{0, 0, 90}, Vector3::right, Vector3::up},       // roll
        {{0, 90, 90}, Vector3::up, Vector3::forward},    // z first (up -> left), then y (left -> forward)
        {{90, 0, 90}, Vector3::right, Vector3::forward}, // z first (right -> up), then x (up -> forward)
        {{90, 90, 0}, Vector3::forward, Vector3::down},
        {{0, -90, 0}, Vector3::forward, Vector3::left},
    };
    for (auto c : cases) EXPECT_TRUE(Near(Quaternion::Euler(c.euler) * c.v, c.rotated)) << c.euler.ToString();
    Quaternion q = Quaternion::Euler(10, 20, 30);
    // The same order spelled out as a product: the rightmost factor, z, acts first, then x, then
    // y.
    Quaternion composed = Quaternion::Euler(0, 20, 0) * Quaternion::Euler(10, 0, 0) * Quaternion::Euler(0, 0, 30);
    EXPECT_TRUE(SameRotation(q, composed, 1e-3f));
}

TEST(Quaternion, HamiltonProductComposesRightToLeft) {
    Quaternion a = Quaternion::Euler(30, 0, 0), b = Quaternion::Euler(0, 45, 10);
    Vector3 v(1, 2, 3);
    EXPECT_TRUE(Near((a * b) * v, a * (b * v)));
    EXPECT_TRUE(Near(Quaternion::identity * v, v));
    EXPECT_TRUE(Near(Quaternion() * v, v)) << "default is the identity";
}

// Each angle must come back in the half-open range from 0 up to but not including 360, so -30
// returns as 330 and 370 as 10. At x = 90 or -90 the y and z turns share one axis, so z is
// reported as 0 and y carries the rest: 30 - 40 = -10, reported as 350, when looking down, and 30
// + 40 = 70 when looking up. An x of 180 comes back as (0, 180, 180), a different triple for the
// same rotation.
TEST(Quaternion, EulerAnglesAreInRangeAndRoundTrip) {
    struct Case {
        Vector3 in, out;
    } cases[] = {
        {{10, 20, 30}, {10, 20, 30}},
        {{-30, 0, 0}, {330, 0, 0}},
        {{0, 370, -10}, {0, 10, 350}},
        {{0, 0, 0}, {0, 0, 0}},
        {{90, 30, 40}, {90, 350, 0}},   // looking down: only y - z is defined
        {{-90, 30, 40}, {270, 70, 0}},  // looking up: only y + z is defined
        {{180, 0, 0}, {0, 180, 180}},
    };
    for (auto c : cases) {
        Vector3 e = Quaternion::Euler(c.in).eulerAngles();
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(e[i], 0.0f) << c.in.ToString();
            EXPECT_LT(e[i], 360.0f) << c.in.ToString();
        }
        EXPECT_TRUE(Near(e, c.out, 2e-2f)) << c.in.ToString();
        // Guards the table itself: the expected triple may look unlike the input, but it must
        // still describe the same rotation.
        EXPECT_TRUE(SameRotation(Quaternion::Euler(e), Quaternion::Euler(c.in))) << c.in.ToString();
    }
}

TEST(Quaternion, EulerAnglesRoundTripEverywhereIncludingNearThePoles) {
    // The fixed seed yields the same number sequence on every run, so a failure can be repeated.
    uint32_t state = 12345;
    auto next = [&state] {
        // Unsigned overflow wraps by definition, which this generator relies on.
        state = state * 1664525u + 1013904223u;
        // Dropping the low 8 bits leaves 24, which a float holds exactly; dividing by 2^24 gives a
        // value from 0 up to 1, stretched here to the range from -360 up to 360.
        return (state >> 8) / float(1 << 24) * 720.0f - 360.0f;
    };
    for (int i = 0; i < 2000; ++i) {
        Vector3 in(next(), next(), next());
        // Random angles would rarely land on a pole, so every fourth case is put there, off by 0,
        // 1e-4 or 2e-4 degrees. For example, i = 4 gives -90 + 1e-4 and i = 8 gives 90 + 2e-4.
        if (i % 4 == 0) in.x = (i % 8 == 0 ? 90.0f : -90.0f) + (i % 3) * 1e-4f;
        Quaternion q = Quaternion::Euler(in);
        // The tolerance is wider than the default because angles lose precision near the poles.
        // ASSERT ends the loop at the first bad input.
        ASSERT_TRUE(SameRotation(Quaternion::Euler(q.eulerAngles()), q, 2e-2f)) << in.ToString();
    }
}

// A negative angle comes back positive about the opposite axis, 270 is not folded into a 90 degree
// turn the other way, and the axis comes back with unit length. With no turn there is no axis to
// recover, so angle 0 and a zero axis both report 0 about right.
TEST(Quaternion, AngleAxisAndBack) {
    struct Case {
        float angle;
        Vector3 axis;
        float outAngle;
        Vector3 outAxis;
    } cases[] = {
        {90, Vector3::up, 90, Vector3::up},
        {-90, Vector3::up, 90, Vector3::down},
        {270, {0, 0, 2}, 270, Vector3::forward},
        {0, Vector3::up, 0, Vector3::right},
        {45, Vector3::zero, 0, Vector3::right},
    };
    for (auto c : cases) {
        float angle;
        Vector3 axis;
        Quaternion::AngleAxis(c.angle, c.axis).ToAngleAxis(angle, axis);
        EXPECT_NEAR(angle, c.outAngle, 1e-3f) << c.angle;
        EXPECT_TRUE(Near(axis, c.outAxis)) << c.angle;
    }
    EXPECT_TRUE(Near(Quaternion::AngleAxis(90, Vector3::up) * Vector3::forward, Vector3::right));
}

// Forward is matched exactly and up only as closely as that allows. For forward (0, 1, 1), the up
// hint (0, 1, 0) loses its part along forward and leaves (0, 0.5, -0.5), which normalizes to the
// expected up.
TEST(Quaternion, LookRotation) {
    struct Case {
        Vector3 forward, up, expectedForward, expectedUp;
    } cases[] = {
        {Vector3::forward, Vector3::up, Vector3::forward, Vector3::up},
        {{5, 0, 0}, Vector3::up, Vector3::right, Vector3::up},
        {{0, 1, 1}, Vector3::up, Vector3::Normalize({0, 1, 1}), Vector3::Normalize({0, 1, -1})},
        {Vector3::forward, {1, 1, 0}, Vector3::forward, Vector3::Normalize({1, 1, 0})},
        // No plane through forward and up: the forward axis takes the shortest turn.
        {Vector3::up, Vector3::up, Vector3::up, Vector3::back},
        {Vector3::down, Vector3::up, Vector3::down, Vector3::forward},
        {{1, 0, 0}, Vector3::zero, Vector3::right, Vector3::up},
    };
    for (auto c : cases) {
        Quaternion q = Quaternion::LookRotation(c.forward, c.up);
        EXPECT_TRUE(Near(q * Vector3::forward, c.expectedForward)) << c.forward.ToString() << c.up.ToString();
        EXPECT_TRUE(Near(q * Vector3::up, c.expectedUp)) << c.forward.ToString() << c.up.ToString();
    }
    EXPECT_TRUE(SameRotation(Quaternion::LookRotation(Vector3::zero), Quaternion::identity));
}

TEST(Quaternion, FromToRotationTurnsTheShortestWay) {
    struct Case {
        Vector3 from, to;
    } cases[] = {{Vector3::forward, Vector3::right}, {{1, 2, 3}, {-3, 0.5f, 2}}, {{0, 0, 2}, {0, 0, 5}},
                 {Vector3::forward, Vector3::back},  {Vector3::up, Vector3::down}, {{1, 1, 0}, {-1, -1, 0}}};
    for (auto c : cases) {
        Quaternion q = Quaternion::FromToRotation(c.from, c.to);
        EXPECT_TRUE(Near(q * c.from.normalized(), c.to.normalized())) << c.from.ToString() << c.to.ToString();
        // The turn must be no larger than the angle between the vectors, which rules out a
        // rotation that reaches the target but adds a twist.
        EXPECT_NEAR(Quaternion::Angle(q, Quaternion::identity), Vector3::Angle(c.from, c.to), 1e-2f);
    }
    // Opposite directions: forward to back is a yaw, so up stays up; a vertical flip turns about right.
    EXPECT_TRUE(Near(Quaternion::FromToRotation(Vector3::forward, Vector3::back) * Vector3::up, Vector3::up));
    EXPECT_TRUE(Near(Quaternion::FromToRotation(Vector3::up, Vector3::down) * Vector3::right, Vector3::right));
    // A zero vector has no direction to turn from, so the result is the identity.
    EXPECT_TRUE(SameRotation(Quaternion::FromToRotation(Vector3::zero, Vector3::up), Quaternion::identity));
}

TEST(Quaternion, SlerpAndLerp) {
    Quaternion a = Quaternion::identity;
    Quaternion b = Quaternion::AngleAxis(90, Vector3::up);
    // Same rotation as b with all signs flipped. Interpolating towards it without correcting the
    // sign would take the long way round, 270 degrees instead of 90.
    Quaternion negatedB{-b.x, -b.y, -b.z, -b.w};
    struct Case {
        // At t = 2 the clamped form stops at b, 90 degrees, while the unclamped one goes on to
        // 180; at t = -0.5 they give 0 and -45.
        float t, clampedAngle, unclampedAngle;
    } cases[] = {{0.5f, 45, 45}, {0.0f, 0, 0}, {2.0f, 90, 180}, {-0.5f, 0, -45}};
    for (auto c : cases) {
        EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, c.t), Quaternion::AngleAxis(c.clampedAngle, Vector3::up)));
        EXPECT_TRUE(SameRotation(Quaternion::SlerpUnclamped(a, b, c.t),
                                 Quaternion::AngleAxis(c.unclampedAngle, Vector3::up)))
            << c.t;
        EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, negatedB, c.t),
                                 Quaternion::AngleAxis(c.clampedAngle, Vector3::up)))
            << "shorter arc, t " << c.t;
    }
    EXPECT_TRUE(SameRotation(Quaternion::Lerp(a, b, 0.5f), Quaternion::AngleAxis(45, Vector3::up)));
    EXPECT_TRUE(SameRotation(Quaternion::Lerp(a, negatedB, 3.0f), b));
    // Normalizing again leaves w unchanged, so Lerp must already return a unit quaternion.
    EXPECT_NEAR(Quaternion::Lerp(a, b, 0.3f).normalized().w, Quaternion::Lerp(a, b, 0.3f).w, 1e-6f);
}

TEST(Quaternion, InverseAngleAndRotateTowards) {
    Quaternion q = Quaternion::Euler(20, -70, 35);
    Vector3 v(1, -2, 0.5f);
    EXPECT_TRUE(SameRotation(q * Quaternion::Inverse(q), Quaternion::identity));
    EXPECT_TRUE(Near(Quaternion::Inverse(q) * (q * v), v));
    Quaternion target = Quaternion::AngleAxis(90, Vector3::right);
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity, target), 90, 1e-3f);
    // A step of 30 out of 90 degrees leaves 60 to go; the 200 degree step below must stop at the
    // target, not pass it.
    Quaternion step = Quaternion::RotateTowards(Quaternion::identity, target, 30);
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity, step), 30, 1e-3f);
    EXPECT_NEAR(Quaternion::Angle(step, target), 60, 1e-3f);
    EXPECT_TRUE(SameRotation(Quaternion::RotateTowards(Quaternion::identity, target, 200), target));
    Quaternion negated{-q.x, -q.y, -q.z, -q.w};
    EXPECT_EQ(Quaternion::Angle(q, negated), 0.0f);
    EXPECT_NE(q, negated) << "equality compares the quaternions, as on the platform";
    // A zero quaternion cannot be scaled to unit length, so it falls back to the identity.
    EXPECT_EQ(Quaternion::Normalize({0, 0, 0, 0}), Quaternion::identity);
}
