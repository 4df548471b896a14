#pragma once
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace engine {

/// Coloured debug lines in world space, drawn by every camera over the scene (depth-tested) for the frame they
/// were added in, or for `duration` seconds of scaled time.
class DebugLines {
public:
    struct Line {
        Vector3 start;
        Vector3 end;
        Color color;
        double until;  ///< scaled time after which the line is gone; it lasts at least its own frame
    };

    static void DrawLine(Vector3 start, Vector3 end, Color color = Color::white, float duration = 0.0f);
    /// A line from `start` along `direction` (its length included).
    static void DrawRay(Vector3 start, Vector3 direction, Color color = Color::white, float duration = 0.0f);

    /// The lines to draw this frame.
    static const std::vector<Line>& lines();
    /// Drops the lines whose time is over (end of frame).
    static void EndFrame();
    static void Clear();
};

}  // namespace engine
