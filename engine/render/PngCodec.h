#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Color.h"

namespace engine {

/// PNG files of 8-bit RGBA pixels (libpng). Pixels are given and returned bottom row first, as textures keep
/// them; the file holds the top row first.
class PngCodec {
public:
    /// Channels are clamped to [0, 1]. Empty when the size is not positive or does not match the pixels.
    static std::vector<uint8_t> Encode(int width, int height, const std::vector<Color>& pixels);
    /// False (with `error` set) when the bytes are not a readable PNG.
    static bool Decode(const std::vector<uint8_t>& png, int& width, int& height, std::vector<Color>& pixels,
                       std::string* error = nullptr);
    /// Encodes and writes the file atomically; false (error logged) on failure.
    static bool Write(const std::string& path, int width, int height, const std::vector<Color>& pixels);
};

}  // namespace engine
