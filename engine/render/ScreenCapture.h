#pragma once
#include <string>

namespace engine {

/// Screenshots: the screen's image written as a PNG file once this frame's cameras have rendered.
class ScreenCapture {
public:
    /// Writes the screen after this frame's rendering (or the next frame's, when this one has rendered already).
    /// Failures are logged.
    static void CaptureScreenshot(const std::string& path);
    /// Draw the screen's pixels in every frame, not only when something reads them (screen reads in tests).
    static inline bool keepScreenImage = false;

    /// A screenshot is waiting for this frame's rendering.
    static bool pending();
    /// Writes the waiting screenshots (the frame's rendering calls this after the last camera).
    static void WritePending();
    static void Reset();
};

}  // namespace engine
