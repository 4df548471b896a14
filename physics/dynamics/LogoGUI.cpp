/*
 * Works out the logo's rectangle from the screen size and draws the texture there on each GUI
 * pass.
 */
#include "physics/dynamics/LogoGUI.h"

#include "engine/core/Screen.h"
#include "engine/ui/GUI.h"

namespace GV {

ENGINE_REGISTER_COMPONENT(LogoGUI);

// Needs a texture, which OnGuiPass checks first. With the defaults, a 2:1 image on a 1920 x 1080
// screen gets (1820, 980, 100, 50).
engine::Rect LogoGUI::ScreenRect(float screenWidth, float screenHeight) const {
    float width = height * static_cast<float>(texture->width()) / static_cast<float>(texture->height());
    return {screenWidth - pos.x, screenHeight - pos.y, width, height};
}

void LogoGUI::OnGuiPass() {
    if (!texture) return;
    engine::GUI::DrawTexture(ScreenRect(static_cast<float>(engine::Screen::width()),
                                        static_cast<float>(engine::Screen::height())),
                             texture);
}

}  // namespace GV
