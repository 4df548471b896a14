#include "physics/dynamics/LogoGUI.h"

namespace GV {

ENGINE_REGISTER_COMPONENT(LogoGUI);

engine::Rect LogoGUI::ScreenRect(float screenWidth, float screenHeight) const {
    float width = height * static_cast<float>(texture->width) / static_cast<float>(texture->height);
    return {screenWidth - pos.x, screenHeight - pos.y, width, height};
}

// The runtime's immediate-mode GUI records labels only so far; the logo is drawn into ScreenRect once it can
// draw textures.
void LogoGUI::OnGuiPass() {}

}  // namespace GV
