#pragma once
#include <cstdint>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

/// The platform's random numbers: one deterministic generator (xoshiro128**), seeded with 0 until InitState.
class Random {
public:
    struct State {
        uint32_t s[4];
    };

    static void InitState(int seed);
    static State state();
    static void setState(const State& state);

    /// [min, max) for integers; min when max <= min.
    static int Range(int minInclusive, int maxExclusive);
    /// [min, max], both ends included.
    static float Range(float minInclusive, float maxInclusive);
    /// [0, 1], both ends included.
    static float value();
    static Vector3 insideUnitSphere();
    static Vector2 insideUnitCircle();
    static Vector3 onUnitSphere();
    /// A uniformly distributed rotation.
    static Quaternion rotation();
    static Quaternion rotationUniform() { return rotation(); }

    /// The next raw 32 bits.
    static uint32_t NextUInt();
    /// The next n raw draws into out, as n calls of NextUInt would give them.
    static void NextUInts(uint32_t* out, int n);
};

}  // namespace engine
