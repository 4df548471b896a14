/*
 * Formats 8-bit colours as integers and blends them channel by channel in float.
 */
#include "engine/math/Color32.h"

namespace engine {
namespace {

uint8_t LerpChannel(uint8_t a, uint8_t b, float t) {
    // Clamping first keeps an unclamped t from producing a value that uint8_t can't hold. From 10
    // to 20 at t = 0.55 the blend is 15.5, stored as 15.
    float v = Maths::Clamp(a + (b - a) * t, 0.0f, 255.0f);
    return static_cast<uint8_t>(v);
}

}  // namespace

std::string Color32::ToString() const {
    return "RGBA(" + std::to_string(r) + ", " + std::to_string(g) + ", " + std::to_string(b) + ", " +
           std::to_string(a) + ")";
}

Color32 Color32::LerpUnclamped(Color32 a, Color32 b, float t) {
    return {LerpChannel(a.r, b.r, t), LerpChannel(a.g, b.g, t), LerpChannel(a.b, b.b, t), LerpChannel(a.a, b.a, t)};
}

}  // namespace engine
