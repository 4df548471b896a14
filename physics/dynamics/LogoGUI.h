#pragma once
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/render/Texture2D.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

namespace GV {

/// Draws the logo each GUI pass, its top-left corner `pos` pixels from the right and bottom screen edges.
class LogoGUI : public engine::Behaviour {
    ENGINE_COMPONENT(LogoGUI, engine::Behaviour)
public:
    std::shared_ptr<engine::Texture2D> texture;
    engine::Vector2 pos{100.0f, 100.0f};
    /// Drawn height in screen pixels; the width keeps the image's aspect.
    float height = 50.0f;

    /// Where the logo goes on a screen of the given size (GUI coordinates, y down from the top).
    engine::Rect ScreenRect(float screenWidth, float screenHeight) const;

protected:
    void OnGuiPass() override;
};

}  // namespace GV
