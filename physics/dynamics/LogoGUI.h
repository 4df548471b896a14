#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Color32.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

namespace GV {

/// The logo image as decoded: RGBA pixels, rows from the bottom as textures count them.
struct LogoTexture {
    int width = 0;
    int height = 0;
    std::vector<engine::Color32> pixels;
    engine::Color32 GetPixel(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

/// Draws the logo each GUI pass, its top-left corner `pos` pixels from the right and bottom screen edges.
class LogoGUI : public engine::Behaviour {
    ENGINE_COMPONENT(LogoGUI, engine::Behaviour)
public:
    std::shared_ptr<LogoTexture> texture;
    engine::Vector2 pos{100.0f, 100.0f};
    /// Drawn height in screen pixels; the width keeps the image's aspect.
    float height = 50.0f;

    /// Where the logo goes on a screen of the given size (GUI coordinates, y down from the top).
    engine::Rect ScreenRect(float screenWidth, float screenHeight) const;

protected:
    void OnGuiPass() override;
};

}  // namespace GV
