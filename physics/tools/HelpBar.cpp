/*
 * Draws the help box from the screen size read at each call; at height 720 it starts at y 695.
 */
#include "physics/tools/HelpBar.h"

#include "engine/core/Screen.h"
#include "engine/math/Rect.h"
#include "engine/ui/GUI.h"

namespace GV {

void HelpBar::Draw(std::string_view text) {
    const float width = static_cast<float>(engine::Screen::width());
    const float height = static_cast<float>(engine::Screen::height());
    engine::GUI::Box(engine::Rect(0, height - 25, width, 25), text);
}

}  // namespace GV
