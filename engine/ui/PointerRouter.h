#pragma once
#include "engine/math/Vector2.h"

namespace engine {

class SceneObject;

/// The UI's pointer delivery in a window: each frame, right after the input has advanced, every pointer (each
/// finger while the screen is touched, else the mouse's primary button) is taken to the element under it, the
/// topmost of every canvas as drawn. On the element (or the nearest above it that takes the event) a press is a
/// pointer down, moving it a drag (begun once it has moved `kDragThreshold` pixels, at once on sliders and
/// joysticks), and letting go a pointer up, the drag's end and, over the button or toggle it went down on and
/// unless a drag of something else began, a click. Sliders follow the pointer along their track; the on-screen
/// joystick is deflected by the pointer's offset from its centre (full at 60 % of its radius) and let go with
/// it. A canvas group that does not block raycasts hides its elements from pointers, and one that is not
/// interactable leaves its controls (buttons, toggles, sliders, joysticks) untouched.
///
/// Headless runs do without it: their scripts tap controls and call PointerEvents themselves.
class PointerRouter {
public:
    /// Pixels a pointer must travel before a drag begins.
    static constexpr float kDragThreshold = 10.0f;

    /// Routes pointers from the next frame on, until the runtime is reset.
    static void Install();
    static bool installed();
    /// The topmost element that takes pointers under `position` (screen pixels from the bottom left); null when
    /// there is none.
    static SceneObject* ElementAt(Vector2 position);
};

}  // namespace engine
