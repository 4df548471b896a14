#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Color.h"

namespace GV {

/// The pixels of a terrain's source image, row after row, each row from left to right, channels in 0..1.
class GVHeightMap {
public:
    GVHeightMap(std::string name_, int width, int height, std::vector<engine::Color> pixels)
        : name(std::move(name_)), width_(width), height_(height), pixels_(std::move(pixels)) {}

    std::string name;

    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<engine::Color>& GetPixels() const { return pixels_; }

private:
    int width_;
    int height_;
    std::vector<engine::Color> pixels_;
};

}  // namespace GV
