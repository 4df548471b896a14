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
    static int sleepTimeout();
    static void setSleepTimeout(int value);
    static void ResetForTests();
};

}  // namespace engine
