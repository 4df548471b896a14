/*
 * Implements the larger scalar helpers: rounding, angle arithmetic, damped motion, powers of two
 * and 2D gradient noise. The angle functions all build on DeltaAngle, and ClosestPowerOfTwo builds
 * on NextPowerOfTwo. PerlinNoise hashes the corners of a grid cell through a table shuffled once,
 * then blends their gradients.
 */
#include "engine/math/Maths.h"

#include <array>

namespace engine {

float Maths::Round(float f) {
    // x - floor(x) is exact for floats, so the halfway test is exact.
    float lower = std::floor(f);
    float fraction = f - lower;
    if (fraction > 0.5f) return lower + 1.0f;
    if (fraction < 0.5f) return lower;
    // Exact halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4, -2.5 gives -2.
    return std::fmod(lower, 2.0f) == 0.0f ? lower : lower + 1.0f;
}

float Maths::DeltaAngle(float current, float target) {
    // The shortest signed turn, in (-180, 180]: from 350 to 10 it is 20, from 10 to 350 it is 340
    // - 360 = -20.
    float delta = Repeat(target - current, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
}

float Maths::LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

float Maths::MoveTowardsAngle(float current, float target, float maxDelta) {
    float delta = DeltaAngle(current, target);
    // Within reach, target is returned as given. Otherwise the result continues from current and
    // isn't wrapped: from 350 towards 10 by at most 15 gives 365.
    if (-maxDelta < delta && delta < maxDelta) return target;
    return MoveTowards(current, current + delta, maxDelta);
}

float Maths::SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                        float deltaTime) {
    // Without elapsed time, or with NaN, neither the position nor the velocity changes.
    if (!(deltaTime > 0.0f)) return current;
    smoothTime = Max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    // Cheap approximation of exp(-x), accurate for the small x of one frame.
    float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float maxChange = maxSpeed * smoothTime;
    // Limiting the distance to the goal is what enforces maxSpeed; a far target is replaced by a
    // nearer goal for this step.
    float change = Clamp(current - target, -maxChange, maxChange);
    float goal = current - change;
    float temp = (currentVelocity + omega * change) * deltaTime;
    currentVelocity = (currentVelocity - omega * temp) * decay;
    float output = goal + (change + temp) * decay;
    // Never overshoot the original target.
    if ((target - current > 0.0f) == (output > target)) {
        output = target;
        currentVelocity = 0.0f;
    }
    return output;
}

int Maths::NextPowerOfTwo(int value) {
    if (value <= 0 || value > (1 << 30)) return 0;
    // Subtracting 1 first keeps exact powers unchanged. The shifts then fill every bit below the
    // highest: 5 becomes 4, then 7, and returns 8, while 8 becomes 7 and returns 8.
    unsigned v = static_cast<unsigned>(value) - 1;
    v |= v >> 1;
    v |= v >> 2;
    v |= v >> 4;
    v |= v >> 8;
    v |= v >> 16;
    return static_cast<int>(v + 1);
}

int Maths::ClosestPowerOfTwo(int value) {
    if (value <= 0) return 0;
    if (value >= (1 << 30)) return 1 << 30;
    int next = NextPowerOfTwo(value);
    int previous = next >> 1;
    // A tie goes up: 6 is 2 away from both 4 and 8 and gives 8.
    return (next - value) <= (value - previous) ? next : previous;
}

namespace {

// Lattice hash: a fixed permutation of 0..255, repeated so that lookups never wrap.
const std::array<uint8_t, 512>& Permutation() {
    static const std::array<uint8_t, 512> table = [] {
        std::array<uint8_t, 512> p{};
        for (int i = 0; i < 256; ++i) p[i] = static_cast<uint8_t>(i);
        // The fixed seed gives the same table, and so the same noise, on every run.
        uint32_t state = 0x9E3779B9u;
        for (int i = 255; i > 0; --i) {
            state = state * 1664525u + 1013904223u;
            int j = static_cast<int>((state >> 8) % static_cast<uint32_t>(i + 1));
            std::swap(p[i], p[j]);
        }
        // PerlinNoise reads up to index 255 + 255 + 1 = 511, the last entry of the second copy.
        for (int i = 0; i < 256; ++i) p[256 + i] = p[i];
        return p;
    }();
    return table;
}

// fmod comes before the cast so that large coordinates fit an int. Adding 256 handles negatives:
// -1 becomes 255.
int LatticeIndex(float f) { return (static_cast<int>(std::fmod(f, 256.0f)) + 256) & 255; }

// Runs from 0 to 1 with zero slope at both ends, so neighbouring cells join smoothly.
float Fade(float t) { return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f); }

// Diagonal gradients keep the 2D noise within [-1, 1].
float Gradient(int hash, float x, float y) { return ((hash & 1) ? -x : x) + ((hash & 2) ? -y : y); }

}  // namespace

float Maths::PerlinNoise(float x, float y) {
    if (!std::isfinite(x) || !std::isfinite(y)) return 0.5f;
    const auto& p = Permutation();
    float fx = std::floor(x);
    float fy = std::floor(y);
    int xi = LatticeIndex(fx);
    int yi = LatticeIndex(fy);
    x -= fx;
    y -= fy;
    float u = Fade(x);
    float v = Fade(y);
    int a = p[xi] + yi;
    int b = p[xi + 1] + yi;
    float n = LerpUnclamped(LerpUnclamped(Gradient(p[a], x, y), Gradient(p[b], x - 1, y), u),
                            LerpUnclamped(Gradient(p[a + 1], x, y - 1), Gradient(p[b + 1], x - 1, y - 1), u), v);
    // Maps [-1, 1] to [0, 1]. At whole-number coordinates n is 0, so the result there is 0.5.
    return Clamp01(0.5f + 0.5f * n);
}

}  // namespace engine
