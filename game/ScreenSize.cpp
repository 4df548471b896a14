/*
 * Shrinks an overly wide screen once, at creation; narrower ones are left alone.
 */
#include "game/ScreenSize.h"

#include "engine/core/Screen.h"
#include "engine/math/Maths.h"

using namespace engine;

ENGINE_REGISTER_COMPONENT(ScreenSize);

void ScreenSize::OnCreate() {
    int width = Screen::width();
    if (width <= MaxWidth) return;
    // The casts avoid integer division: 1080 x 1920 gives 1920 / 1080 * 720 = 1280.
    float height = static_cast<float>(Screen::height()) / static_cast<float>(width) * MaxWidth;
    Screen::SetResolution(MaxWidth, Maths::RoundToInt(height), true);
}
