/*
 * Supplies the logo as RGB bytes, top row first, from a source set by SetSource or else from a
 * picture computed here. Open asks the source on every call and passes on an empty result instead
 * of falling back to the picture.
 */
#include "physics/dynamics/LogoResource.h"

#include <algorithm>
#include <cmath>

namespace GV {

namespace {

// A function-local static is built on first use, so setting a source during static initialisation
// works too.
std::function<std::optional<std::vector<std::uint8_t>>()>& Source() {
    static std::function<std::optional<std::vector<std::uint8_t>>()> source;
    return source;
}

// Clamped first, because converting an out-of-range float to an 8-bit integer is undefined.
std::uint8_t Channel(float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 255.0f)); }

}  // namespace

std::vector<std::uint8_t> LogoResource::Generate() {
    // A deep-blue field with a gravel-grey ring and a warm orbit band: the engine's mark.
    std::vector<std::uint8_t> bytes(kSize);
    const float cx = kWidth * 0.5f, cy = kHeight * 0.5f;
    const float ring = kHeight * 0.36f;
    for (int row = 0; row < kHeight; ++row) {
        for (int col = 0; col < kWidth; ++col) {
            float dx = col - cx, dy = row - cy;
            float r = std::sqrt(dx * dx + dy * dy);
            // Falls from 1 in the top row to just above 0.5 in the bottom one, so blue goes from
            // 110 to about 55.
            float shade = 1.0f - static_cast<float>(row) / kHeight * 0.5f;
            float red = 20 * shade, green = 40 * shade, blue = 110 * shade;
            if (std::fabs(r - ring) < 18.0f) red = green = blue = 170.0f + 40.0f * std::sin(col * 0.2f);
            float band = dy - dx * 0.35f;
            // Tested after the ring, so the band covers it where they cross.
            if (std::fabs(band) < 10.0f && r < ring * 1.6f) red = 240, green = 150, blue = 40;
            std::uint8_t* p = &bytes[(static_cast<size_t>(row) * kWidth + col) * 3];
            p[0] = Channel(red);
            p[1] = Channel(green);
            p[2] = Channel(blue);
        }
    }
    return bytes;
}

std::optional<std::vector<std::uint8_t>> LogoResource::Open() {
    if (Source()) return Source()();
    static const std::vector<std::uint8_t> builtIn = Generate();
    return builtIn;
}

// An empty function brings the built-in picture back.
void LogoResource::SetSource(std::function<std::optional<std::vector<std::uint8_t>>()> source) {
    Source() = std::move(source);
}

}  // namespace GV
