/*
 * Checks Vector2, Vector3 and Vector4, chiefly where the rules are easy to break: the cutoff below
 * which a vector normalizes to zero, approximate equality, the handedness of the cross product,
 * and text that ignores the C locale. Zero vectors are passed to the angle and projection
 * functions, which must return zero. One test changes the process-wide locale and has to put it
 * back for the tests that follow.
 */
#include <gtest/gtest.h>

#include <clocale>

#include "MathExpect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

using namespace engine;

TEST(Vector, NormalisingALengthOf1e5OrLessGivesZero) {
    struct Case {
        float length;
        bool unit;
    } cases[] = {{0.0f, false}, {1e-6f, false}, {1e-5f, false}, {1.2e-5f, true}, {1.0f, true}, {1e20f, true}};
    for (auto c : cases) {
        // (3, 0, 4) has length 5, so dividing by 5 and multiplying by c.length gives a vector of
        // exactly the wanted length, up to rounding.
        Vector3 v = Vector3(3, 0, 4) * (c.length / 5.0f);
        // A normalized length is either about 1 or 0, so 0.5 separates the two. The 1e20 case
        // matters because its square does not fit in a float, and a length computed that way would
        // be infinite.
        EXPECT_EQ(v.normalized().magnitude() > 0.5f, c.unit) << c.length;
        EXPECT_EQ(Vector2::Normalize(Vector2(c.length, 0)).sqrMagnitude() > 0.5f, c.unit) << c.length;
        EXPECT_EQ(Vector4(0, 0, 0, c.length).normalized().sqrMagnitude() > 0.5f, c.unit) << c.length;
    }
    Vector3 v(0, 3, 4);
    v.Normalize();
    EXPECT_TRUE(Near(v, {0, 0.6f, 0.8f}, 1e-6f));
}

TEST(Vector, EqualityIsApproximate) {
    // A gap of 5e-6 still counts as equal and 2e-5 does not, so code that needs exact comparison
    // cannot use this operator.
    EXPECT_EQ(Vector3(1, 2, 3), Vector3(1, 2, 3 + 5e-6f));
    EXPECT_NE(Vector3(1, 2, 3), Vector3(1, 2, 3 + 2e-5f));
    EXPECT_EQ(Vector2(1, 2), Vector2(1 + 5e-6f, 2));
    Vector3 nan(std::nanf(""), 0, 0);
    EXPECT_NE(nan, nan);
}

TEST(Vector, CrossFollowsTheLeftHandedFrame) {
    // Swapping the operands flips the sign of the result, so these three lines fix the handedness
    // for all the axes.
    EXPECT_EQ(Vector3::Cross(Vector3::up, Vector3::forward), Vector3::right);
    EXPECT_EQ(Vector3::Cross(Vector3::forward, Vector3::right), Vector3::up);
    EXPECT_EQ(Vector3::Cross(Vector3::right, Vector3::up), Vector3::forward);
}

TEST(Vector, AnglesAndProjections) {
    EXPECT_NEAR(Vector3::Angle(Vector3::forward, Vector3::right), 90, 1e-4f);
    EXPECT_NEAR(Vector3::Angle(Vector3::forward, Vector3::back), 180, 1e-4f);
    EXPECT_EQ(Vector3::Angle(Vector3::zero, Vector3::right), 0);
    EXPECT_NEAR(Vector3::SignedAngle(Vector3::forward, Vector3::right, Vector3::up), 90, 1e-4f);
    // The sign is taken about the third argument: seen along up, a turn from forward to right is
    // positive and to left negative.
    EXPECT_NEAR(Vector3::SignedAngle(Vector3::forward, Vector3::left, Vector3::up), -90, 1e-4f);
    EXPECT_NEAR(Vector2::SignedAngle(Vector2::right, Vector2::up), 90, 1e-4f);
    EXPECT_TRUE(Near(Vector3::Project({2, 3, 4}, {0, 5, 0}), {0, 3, 0}));
    EXPECT_TRUE(Near(Vector3::Project({2, 3, 4}, Vector3::zero), Vector3::zero));
    // The complement of Project: (0, 3, 0) and (2, 0, 4) add up to the input (2, 3, 4).
    EXPECT_TRUE(Near(Vector3::ProjectOnPlane({2, 3, 4}, {0, 5, 0}), {2, 0, 4}));
    EXPECT_TRUE(Near(Vector3::Reflect({1, -1, 0}, Vector3::up), {1, 1, 0}));
    EXPECT_TRUE(Near(Vector3::ClampMagnitude({0, 0, 10}, 2), {0, 0, 2}));
    EXPECT_TRUE(Near(Vector3::MoveTowards(Vector3::zero, {0, 0, 10}, 4), {0, 0, 4}));
    // The step of 4 is longer than the remaining distance of 1, so the result is the target
    // itself.
    EXPECT_TRUE(Near(Vector3::MoveTowards(Vector3::zero, {0, 0, 1}, 4), {0, 0, 1}));
}

TEST(Vector, OrthoNormalizeBuildsAnOrthonormalFrame) {
    struct Case {
        Vector3 normal, tangent, binormal;
    } cases[] = {{{0, 2, 0}, {1, 1, 0}, {0, 0, 0}}, {{0, 0, 3}, {0, 0, 1}, {1, 0, 0}}, {{1, 2, 3}, {-1, 0, 5}, {2, 2, 2}}};
    // A copy is needed, because OrthoNormalize writes its results back into its arguments.
    for (auto c : cases) {
        Vector3::OrthoNormalize(c.normal, c.tangent, c.binormal);
        EXPECT_NEAR(c.normal.magnitude(), 1, 1e-5f);
        EXPECT_NEAR(c.tangent.magnitude(), 1, 1e-5f);
        EXPECT_NEAR(c.binormal.magnitude(), 1, 1e-5f);
        EXPECT_NEAR(Vector3::Dot(c.normal, c.tangent), 0, 1e-5f);
        EXPECT_NEAR(Vector3::Dot(c.normal, c.binormal), 0, 1e-5f);
        EXPECT_NEAR(Vector3::Dot(c.tangent, c.binormal), 0, 1e-5f);
    }
}

TEST(Vector, ConversionsAndIndexing) {
    Vector3 fromV2(Vector2(1, 2));
    EXPECT_EQ(fromV2, Vector3(1, 2, 0));
    EXPECT_EQ(static_cast<Vector2>(Vector3(1, 2, 3)), Vector2(1, 2));
    // The added w is 0, not 1, so the vector stands for a direction unless the caller sets w.
    EXPECT_EQ(Vector4(Vector3(1, 2, 3)), Vector4(1, 2, 3, 0));
    EXPECT_EQ(static_cast<Vector3>(Vector4(1, 2, 3, 4)), Vector3(1, 2, 3));
    Vector3 v(1, 2, 3);
    v[2] = 7;
    EXPECT_EQ(v.z, 7);
    EXPECT_THROW(v[3], std::out_of_range);
    EXPECT_EQ(2.0f * Vector3::one, Vector3(2, 2, 2));
    EXPECT_EQ(Vector3::Scale({1, 2, 3}, {2, 2, -1}), Vector3(2, 4, -3));
}

TEST(Vector, TextHasOneDecimalWhateverTheLocale) {
    const char* old = std::setlocale(LC_NUMERIC, nullptr);
    // A null argument only queries the locale, and the returned string may be overwritten by the
    // next setlocale call, so it is copied first.
    std::string saved = old ? old : "C";
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");  // may be missing; the text must not depend on it anyway
    // German formatting would print a comma as the decimal mark.
    EXPECT_EQ(Vector3(1, 2.26f, -3.04f).ToString(), "(1.0, 2.3, -3.0)");
    EXPECT_EQ(Vector2(0.5f, 10).ToString(), "(0.5, 10.0)");
    std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(Vector, SmoothDampArrivesWithoutOvershoot) {
    Vector3 value, velocity;
    Vector3 target(3, 0, 4);
    for (int frame = 0; frame < 300; ++frame) {
        // velocity carries over from frame to frame. 300 frames of 0.02 s make 6 s, thirty times
        // the smoothing time.
        value = Vector3::SmoothDamp(value, target, velocity, 0.2f, Maths::Infinity, 0.02f);
        // The value moves from the origin straight towards a target of length 5, so any greater
        // length is an overshoot.
        ASSERT_LE(value.magnitude(), 5.0f + 1e-4f);
    }
    EXPECT_TRUE(Near(value, target, 1e-3f));
}
