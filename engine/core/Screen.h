#pragma once

namespace engine {

/// The screen: size in pixels, resolution and the few display settings the game reads.
class Screen {
public:
    static int width();
    static int height();
    static float dpi();
    static bool fullScreen();
    static void SetResolution(int width, int height, bool fullScreen = true);
    /// Vertical sync: 0 off, 1 every refresh, 2 every second refresh (values are clamped to [0, 4]).
    static int vSyncCount();
    static void setVSyncCount(int count);
    /// Multi-sample anti-aliasing level as set (0 off); negative values are taken as 0.
    static int antiAliasing();
    static void setAntiAliasing(int samples);
    static int sleepTimeout();
    static void setSleepTimeout(int value);
    static void ResetForTests();
};

}  // namespace engine
