/*
 * Vector and rotation comparisons that return an AssertionResult, so a failed check prints both
 * values.
 */
#pragma once
#include <gtest/gtest.h>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

inline testing::AssertionResult Near(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
    // Limits the length of the difference, not each component. A NaN makes the comparison false
    // and so counts as a failure.
    if ((actual - expected).magnitude() <= tolerance) return testing::AssertionSuccess();
    return testing::AssertionFailure() << actual.ToString() << " != " << expected.ToString();
}

/// Same rotation: q and -q both count.
inline testing::AssertionResult SameRotation(Quaternion actual, Quaternion expected, float degrees = 1e-2f) {
    if (Quaternion::Angle(actual, expected) <= degrees) return testing::AssertionSuccess();
    return testing::AssertionFailure() << actual.ToString() << " != " << expected.ToString() << " (angle "
                                       << Quaternion::Angle(actual, expected) << ")";
}

}  // namespace engine
