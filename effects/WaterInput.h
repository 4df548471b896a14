#pragma once
#include "effects/RippleField.h"

/// How the water surfaces read the screen: when a touch splash is due and which grid cell a screen point names.
/// Screen-to-grid conversions truncate towards zero.
class WaterInput {
public:
    /// The primary button is held, or a first touch has just begun.
    static bool TouchSplashDue();
    /// The cell under the pointer, (pointer / screen size × grid size), kept where a stamp stays on the grid.
    static void PointerCell(const RippleField& field, int& column, int& row);
    /// The cell under the screen point (a, b) in pixels, (grid size × point / screen size), not clamped.
    static void ScreenCell(const RippleField& field, float a, float b, int& column, int& row);
};
