/*
 * Checks Rect, Bounds, Plane, Ray and the two color types on small cases that can be worked out by
 * hand. Much of the weight is on edges: whether a touching border counts as inside, what a ray
 * reports when it misses, and how color channels are clamped and rounded. Several tests change one
 * object step by step, so their later expectations depend on the earlier calls.
 */
#include <gtest/gtest.h>

#include "MathExpect.h"
#include "engine/math/Bounds.h"
#include "engine/math/Color32.h"
#include "engine/math/Plane.h"
#include "engine/math/Rect.h"

using namespace engine;

TEST(Rect, EdgesContainmentAndOverlap) {
    // Position and size, not two corners: x runs from 1 to 5 and y from 2 to 5.
    Rect r(1, 2, 4, 3);
    EXPECT_EQ(r.xMax(), 5);
    EXPECT_EQ(r.center(), Vector2(3, 3.5f));
    EXPECT_TRUE(r.Contains(Vector2(1, 2)));
    EXPECT_FALSE(r.Contains(Vector2(5, 3))) << "max edge exclusive";
    EXPECT_TRUE(r.Overlaps(Rect(4, 4, 10, 10)));
    EXPECT_FALSE(r.Overlaps(Rect(5, 2, 1, 1))) << "touching edges do not overlap";
    // Negative sizes make this span x 1 to 5 and y 2 to 5, the same area as r, yet it overlaps
    // only when inverted rectangles are allowed.
    Rect inverted(5, 5, -4, -3);
    EXPECT_FALSE(r.Overlaps(inverted));
    EXPECT_TRUE(r.Overlaps(inverted, true));
    // Moves the left edge alone: the right edge stays at 5, so the width grows from 4 to 5.
    r.SetXMin(0);
    EXPECT_EQ(r, Rect(0, 2, 5, 3));
    EXPECT_EQ(Rect::MinMaxRect(1, 2, 4, 6), Rect(1, 2, 3, 4));
}

TEST(Bounds, GrowsContainsAndMeasures) {
    // The second argument is the full size, so the box reaches 1 from its center on each axis, and
    // its faces count as inside.
    Bounds b(Vector3::zero, {2, 2, 2});
    EXPECT_TRUE(b.Contains({1, 1, 1}));
    EXPECT_FALSE(b.Contains({1.01f, 0, 0}));
    b.Encapsulate(Vector3(3, 0, 0));
    EXPECT_TRUE(Near(b.min(), {-1, -1, -1}));
    EXPECT_TRUE(Near(b.max(), {3, 1, 1}));
    // The amount is added to the whole size, 1 on each side: (4, 2, 2) becomes (6, 4, 4), so x now
    // runs from -2 to 4 and y from -2 to 2.
    b.Expand(2);
    EXPECT_TRUE(Near(b.size(), {6, 4, 4}));
    EXPECT_TRUE(Near(b.ClosestPoint({10, 0, 0}), {4, 0, 0}));
    // The point is level with the box in x and 3 above its top in y, so the squared distance is 9.
    EXPECT_FLOAT_EQ(b.SqrDistance({4, 5, 0}), 9);
    EXPECT_FLOAT_EQ(b.SqrDistance({0, 0, 0}), 0);
    // This box starts at x = 4, exactly where b ends, so touching counts as intersecting, unlike
    // for Rect.
    EXPECT_TRUE(b.Intersects(Bounds({5, 0, 0}, {2, 2, 2})));
    EXPECT_FALSE(b.Intersects(Bounds({6, 0, 0}, {1, 1, 1})));
}

// The diagonal ray enters at (-1, -1, 0), 4 along both x and y, so its distance is the square root
// of 32; that holds only if the direction (1, 1, 0) is normalized first.
TEST(Bounds, IntersectRay) {
    Bounds box(Vector3::zero, {2, 2, 2});
    struct Case {
        Vector3 origin, direction;
        bool hit;
        float distance;
    } cases[] = {
        {{0, 0, -5}, Vector3::forward, true, 4},
        {{0, 0, 0}, Vector3::forward, true, 0},   // inside
        {{0, 0, -5}, Vector3::back, false, 0},    // pointing away
        {{0, 2, -5}, Vector3::forward, false, 0}, // parallel, outside the slab
        {{-5, -5, 0}, {1, 1, 0}, true, std::sqrt(32.0f)},
    };
    for (auto c : cases) {
        float d = -1;
        EXPECT_EQ(box.IntersectRay(Ray(c.origin, c.direction), d), c.hit) << c.origin.ToString();
        if (c.hit) {
            EXPECT_NEAR(d, c.distance, 1e-4f) << c.origin.ToString();
        }
    }
}

TEST(Plane, SidesDistancesAndRaycast) {
    // Normal first, then a point on the plane. The normal has length 2 and must be normalized, or
    // the distances below would double.
    Plane ground(Vector3(0, 2, 0), Vector3(0, 1, 0));
    EXPECT_FLOAT_EQ(ground.GetDistanceToPoint({5, 3, 5}), 2);
    EXPECT_TRUE(ground.GetSide({0, 2, 0}));
    EXPECT_FALSE(ground.SameSide({0, 2, 0}, {0, 0, 0}));
    EXPECT_TRUE(Near(ground.ClosestPointOnPlane({1, 5, 2}), {1, 1, 2}));
    // Three points: normal Cross(b - a, c - a), Cross(forward, right) = up in this frame.
    Plane fromPoints(Vector3(0, 1, 0), Vector3(0, 1, 1), Vector3(1, 1, 0));
    EXPECT_TRUE(Near(fromPoints.normal, Vector3::up));
    // The distance is the negated dot product of the normal and a point on the plane, so a plane
    // at height 1 facing up stores -1.
    EXPECT_FLOAT_EQ(fromPoints.distance, -1);
    float enter;
    EXPECT_TRUE(ground.Raycast(Ray({0, 5, 0}, Vector3::down), enter));
    EXPECT_FLOAT_EQ(enter, 4);
    EXPECT_FALSE(ground.Raycast(Ray({0, 5, 0}, Vector3::up), enter));
    // A ray pointing away returns false but still sets the signed distance, here 4 behind its
    // origin.
    EXPECT_FLOAT_EQ(enter, -4);
    EXPECT_FALSE(ground.Raycast(Ray({0, 5, 0}, Vector3::right), enter));
    Plane flipped = ground.flipped();
    EXPECT_FLOAT_EQ(flipped.GetDistanceToPoint({5, 3, 5}), -2);
    EXPECT_TRUE(Near(Ray({0, 0, 0}, {0, 0, 3}).GetPoint(2), {0, 0, 2}));
}

TEST(Color, HsvRoundTripAndByteConversion) {
    struct Case {
        Color rgb;
        float h, s, v;
    } cases[] = {{Color::red, 0, 1, 1}, {Color::green, 1.0f / 3, 1, 1}, {Color::blue, 2.0f / 3, 1, 1},
                 {Color(0.5f, 0.25f, 0.25f), 0, 0.5f, 0.5f}, {Color::gray, 0, 0, 0.5f},
                 {Color(1, 0, 0.5f), 11.0f / 12, 1, 1}};
    for (auto c : cases) {
        float h, s, v;
        Color::RGBToHSV(c.rgb, h, s, v);
        EXPECT_NEAR(h, c.h, 1e-5f) << c.rgb.ToString();
        EXPECT_NEAR(s, c.s, 1e-5f) << c.rgb.ToString();
        EXPECT_NEAR(v, c.v, 1e-5f) << c.rgb.ToString();
        EXPECT_EQ(Color::HSVToRGB(h, s, v), c.rgb) << c.rgb.ToString();
    }
    // Out-of-range channels clamp to 0 or 255, NaN becomes 0, and 127.5 rounds to the even 128.
    EXPECT_EQ(Color32(Color(1.2f, 0.5f, -1, std::nanf(""))), Color32(255, 128, 0, 0));
    EXPECT_EQ(Color32(Color(0.1f, 0.2f, 0.3f, 1)), Color32(26, 51, 76, 255)) << "25.5 and 76.5 round to even";
    EXPECT_EQ(static_cast<Color>(Color32(255, 0, 51, 255)), Color(1, 0, 0.2f, 1));
    // Blending bytes truncates instead of rounding: halfway from 0 to 255 is 127, not 128.
    EXPECT_EQ(Color32::Lerp(Color32(0, 0, 0, 0), Color32(255, 100, 10, 255), 0.5f), Color32(127, 50, 5, 127));
    EXPECT_EQ(Color::Lerp(Color::black, Color::white, 2), Color::white);
    EXPECT_NEAR(Color::white.grayscale(), 1, 1e-6f);
    EXPECT_NEAR(Color(0.5f, 0.5f, 0.5f).linear().gamma().r, 0.5f, 1e-5f);
}
