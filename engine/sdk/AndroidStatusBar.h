#pragma once

namespace engine {

/// The Android system status bar: dimmed or not, and its state. A runtime reset restores the defaults.
class AndroidStatusBar {
public:
    enum class States { Undefined = 0, Visible = 1, VisibleOverContent = 2, TranslucentOverContent = 3, Hidden = 4 };

    static bool dimmed();
    static void setDimmed(bool value);
    static States statusBarState();
    static void setStatusBarState(States state);
    /// Changes made this run (tests).
    static int changes();
};

}  // namespace engine
