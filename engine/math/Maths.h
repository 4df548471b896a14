#pragma once
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <limits>

namespace engine {

/// Scalar math of the platform. Angles are in radians for the trigonometric functions and in degrees for the
/// angle helpers (LerpAngle, DeltaAngle, MoveTowardsAngle).
struct Maths {
    static constexpr float PI = 3.14159265358979f;
    static constexpr float Deg2Rad = PI / 180.0f;
    static constexpr float Rad2Deg = 180.0f / PI;
    /// The smallest positive float (a denormal), not the machine epsilon.
    static constexpr float Epsilon = 1.401298e-45f;
    static constexpr float Infinity = std::numeric_limits<float>::infinity();
    static constexpr float NegativeInfinity = -std::numeric_limits<float>::infinity();

    static float Sin(float f) { return std::sin(f); }
    static float Cos(float f) { return std::cos(f); }
    static float Tan(float f) { return std::tan(f); }
    static float Asin(float f) { return std::asin(f); }
    static float Acos(float f) { return std::acos(f); }
    static float Atan(float f) { return std::atan(f); }
    static float Atan2(float y, float x) { return std::atan2(y, x); }
    static float Sqrt(float f) { return std::sqrt(f); }
    static float Pow(float f, float p) { return std::pow(f, p); }
    static float Exp(float f) { return std::exp(f); }
    static float Log(float f) { return std::log(f); }
    static float Log(float f, float base) { return std::log(f) / std::log(base); }
    static float Log10(float f) { return std::log10(f); }
    static float Floor(float f) { return std::floor(f); }
    static float Ceil(float f) { return std::ceil(f); }
    /// Halves go to the even neighbour: Round(0.5) = 0, Round(1.5) = 2, Round(2.5) = 2, Round(-0.5) = 0.
    static float Round(float f);
    static int FloorToInt(float f) { return static_cast<int>(std::floor(f)); }
    static int CeilToInt(float f) { return static_cast<int>(std::ceil(f)); }
    static int RoundToInt(float f) { return static_cast<int>(Round(f)); }

    static constexpr float Abs(float f) { return f < 0 ? -f : f; }
    static constexpr int Abs(int v) { return v < 0 ? -v : v; }
    static constexpr float Min(float a, float b) { return a < b ? a : b; }
    static constexpr float Max(float a, float b) { return a > b ? a : b; }
    static constexpr int Min(int a, int b) { return a < b ? a : b; }
    static constexpr int Max(int a, int b) { return a > b ? a : b; }
    /// 0 for an empty list.
    static constexpr float Min(std::initializer_list<float> values) { return Fold(values, true); }
    static constexpr float Max(std::initializer_list<float> values) { return Fold(values, false); }
    static constexpr int Min(std::initializer_list<int> values) { return FoldInt(values, true); }
    static constexpr int Max(std::initializer_list<int> values) { return FoldInt(values, false); }
    /// 1 for zero and positive values, -1 for negative ones.
    static constexpr float Sign(float f) { return f >= 0 ? 1.0f : -1.0f; }

    static constexpr float Clamp(float value, float min, float max) {
        return value < min ? min : (value > max ? max : value);
    }
    static constexpr int Clamp(int value, int min, int max) { return value < min ? min : (value > max ? max : value); }
    static constexpr float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }

    static constexpr float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
    static constexpr float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
    /// Where value lies between a and b, clamped to [0, 1]; 0 when a == b.
    static constexpr float InverseLerp(float a, float b, float value) {
        return a != b ? Clamp01((value - a) / (b - a)) : 0.0f;
    }
    /// Lerp between angles in degrees along the shorter way round.
    static float LerpAngle(float a, float b, float t);
    /// The shortest signed difference target - current in degrees, in (-180, 180].
    static float DeltaAngle(float current, float target);
    static constexpr float MoveTowards(float current, float target, float maxDelta) {
        return Abs(target - current) <= maxDelta ? target : current + Sign(target - current) * maxDelta;
    }
    static float MoveTowardsAngle(float current, float target, float maxDelta);
    /// Hermite interpolation from `from` to `to`, t clamped to [0, 1].
    static constexpr float SmoothStep(float from, float to, float t) {
        t = Clamp01(t);
        t = -2.0f * t * t * t + 3.0f * t * t;
        return to * t + from * (1.0f - t);
    }
    /// Critically damped spring toward target. The frame time is explicit (the math library knows no clock); a
    /// non-positive deltaTime changes nothing.
    static float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                            float deltaTime);
    /// t wrapped into [0, length).
    static float Repeat(float t, float length) { return Clamp(t - std::floor(t / length) * length, 0.0f, length); }
    /// t bounced between 0 and length.
    static float PingPong(float t, float length) {
        t = Repeat(t, length * 2.0f);
        return length - Abs(t - length);
    }
    /// Equal within a relative tolerance of 1e-6 (or a few denormals near zero).
    static constexpr bool Approximately(float a, float b) {
        return Abs(b - a) < Max(1e-6f * Max(Abs(a), Abs(b)), Epsilon * 8.0f);
    }
    static constexpr bool IsPowerOfTwo(int value) { return value > 0 && (value & (value - 1)) == 0; }
    /// The smallest power of two >= value; 0 for values <= 0 and above 2^30 (no int power of two is that large).
    static int NextPowerOfTwo(int value);
    /// The power of two nearest to value; 0 for values <= 0.
    static int ClosestPowerOfTwo(int value);
    /// Smooth 2D gradient noise in [0, 1]; 0.5 at integer lattice points.
    static float PerlinNoise(float x, float y);

private:
    static constexpr float Fold(std::initializer_list<float> values, bool min) {
        if (values.size() == 0) return 0.0f;
        float r = *values.begin();
        for (float v : values) r = min ? Min(r, v) : Max(r, v);
        return r;
    }
    static constexpr int FoldInt(std::initializer_list<int> values, bool min) {
        if (values.size() == 0) return 0;
        int r = *values.begin();
        for (int v : values) r = min ? Min(r, v) : Max(r, v);
        return r;
    }
};

}  // namespace engine
