/*
 * Converts pointer and screen positions into cells of a ripple field. Both conversions go through
 * Truncate, so even extreme input gives a bounded integer.
 */
#include "effects/WaterInput.h"

#include "engine/core/Screen.h"
#include "engine/input/Input.h"

using namespace engine;

namespace {

/// Truncates towards zero; far-off (or not-a-number) points land far outside the grid instead of overflowing.
int Truncate(float v) {
    // The negated test also catches not-a-number, which fails every ordered comparison; casting it
    // to int would be undefined.
    if (!(v > -1e6f)) return -1000000;
    if (v > 1e6f) return 1000000;
    return static_cast<int>(v);
}

}  // namespace

bool WaterInput::TouchSplashDue() {
    if (Input::GetMouseButton(0)) return true;
    return Input::touchCount() > 0 && Input::GetTouch(0).phase == TouchPhase::Began;
}

void WaterInput::PointerCell(const RippleField& field, int& column, int& row) {
    Vector3 p = Input::mousePosition();
    // On a screen 1000 pixels wide with 128 columns, a pointer at x = 250 gives column 32.
    column = Truncate(p.x / static_cast<float>(Screen::width()) * static_cast<float>(field.cols()));
    row = Truncate(p.y / static_cast<float>(Screen::height()) * static_cast<float>(field.rows()));
    field.ClampCell(column, row);
}

void WaterInput::ScreenCell(const RippleField& field, float a, float b, int& column, int& row) {
    column = Truncate(static_cast<float>(field.cols()) * a / static_cast<float>(Screen::width()));
    row = Truncate(static_cast<float>(field.rows()) * b / static_cast<float>(Screen::height()));
}
