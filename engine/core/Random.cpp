/*
 * Produces random numbers, directions and rotations from one shared state of four 32-bit words,
 * with NextUInt as the source of every draw. The same seed gives the same sequence, and saving and
 * restoring the state replays it. Drawing before any seeding acts as if the seed were 0.
 */
#include "engine/core/Random.h"

#include <cmath>

#include "engine/math/Maths.h"

namespace engine {
namespace {

Random::State& gen() {
    static Random::State s = [] {
        Random::State st{};
        return st;
    }();
    return s;
}

bool seeded = false;

uint32_t rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

uint64_t splitmix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// The state starts as all zeros, from which NextUInt would return 0 forever, so it has to be
// seeded before the first draw.
void ensureSeeded() {
    if (!seeded) Random::InitState(0);
}

}  // namespace

void Random::InitState(int seed) {
    // The cast avoids sign extension: seed -1 becomes 4294967295.
    uint64_t x = static_cast<uint32_t>(seed);
    uint64_t a = splitmix(x), b = splitmix(x);
    auto& s = gen().s;
    s[0] = static_cast<uint32_t>(a);
    s[1] = static_cast<uint32_t>(a >> 32);
    s[2] = static_cast<uint32_t>(b);
    s[3] = static_cast<uint32_t>(b >> 32);
    seeded = true;
}

Random::State Random::state() {
    ensureSeeded();
    return gen();
}

void Random::setState(const State& state) {
    gen() = state;
    seeded = true;
}

// This is xoshiro128**. The result and `t` are taken from s[1] before it changes, and reordering
// the steps would alter every seeded sequence.
uint32_t Random::NextUInt() {
    ensureSeeded();
    auto& s = gen().s;
    uint32_t result = rotl(s[1] * 5, 7) * 9;
    uint32_t t = s[1] << 9;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = rotl(s[3], 11);
    return result;
}

// An empty range returns its minimum without using up a draw. For Range(3, 7) the span is 4, so a
// draw of 10 gives 3 + 10 % 4 = 5.
int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // The span of two ints fits 32 bits: the 32-bit remainder is the same draw as a 64-bit one, and cheaper (the
    // physics solver draws once per row for each reordering).
    const uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    return static_cast<int>(minInclusive + static_cast<int64_t>(NextUInt() % span));
}

// Dividing by the largest 32-bit value makes 1 reachable, so both ends are included.
float Random::value() { return static_cast<float>(NextUInt() / 4294967295.0); }

float Random::Range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * value();
}

// A uniform height with a uniform angle covers the sphere evenly, while two uniform angles would
// crowd the poles.
Vector3 Random::onUnitSphere() {
    float z = Range(-1.0f, 1.0f);
    float a = Range(0.0f, 2.0f * Maths::PI);
    float r = std::sqrt(std::max(0.0f, 1 - z * z));
    return {r * std::cos(a), r * std::sin(a), z};
}

// Volume grows with the cube of the radius, so the cube root evens out the density: 0.125 maps to
// radius 0.5.
Vector3 Random::insideUnitSphere() { return onUnitSphere() * std::cbrt(value()); }

Vector2 Random::insideUnitCircle() {
    float a = Range(0.0f, 2.0f * Maths::PI);
    // Area grows with the square of the radius, hence the square root: 0.25 maps to 0.5.
    float r = std::sqrt(value());
    return {r * std::cos(a), r * std::sin(a)};
}

Quaternion Random::rotation() {
    // Shoemake's method: uniform over the unit 3-sphere.
    float u1 = value(), u2 = Range(0.0f, 2.0f * Maths::PI), u3 = Range(0.0f, 2.0f * Maths::PI);
    // The squares of a and b add up to 1, which gives the quaternion unit length.
    float a = std::sqrt(1 - u1), b = std::sqrt(u1);
    return Quaternion(a * std::sin(u2), a * std::cos(u2), b * std::sin(u3), b * std::cos(u3));
}

}  // namespace engine
