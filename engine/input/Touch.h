#pragma once
#include "engine/math/Vector2.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

/// One finger on the screen in the current frame. Positions are in pixels, y up from the bottom edge.
struct Touch {
    int fingerId = 0;
    Vector2 position;
    /// Movement since the previous frame; zero in the frame the touch began.
    Vector2 deltaPosition;
    /// Seconds since the previous frame.
    float deltaTime = 0.0f;
    TouchPhase phase = TouchPhase::Began;
    /// 1 for a first tap, 2 for a second quick tap near the first, and so on.
    int tapCount = 1;
};

}  // namespace engine
