#pragma once

/// Shared definitions of the touch test.
class gDefine {
public:
    /// The direction of a one-finger swipe.
    enum class Direction { Up = 0, Down = 1, Left = 2, Right = 3 };
};
