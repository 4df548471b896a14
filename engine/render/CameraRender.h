#pragma once

namespace engine {

class Camera;

/// The frame's rendering: every camera by depth at the runtime's render point; after the GUI pass the overlay
/// (GUI and UI canvas), the waiting screenshots and the screen handed to the context.
/// Installed by the first camera or screenshot; the render order of one camera is documented in Camera.h.
class CameraRender {
public:
    static void Install();
    /// Renders one camera; `forcePixels` draws a screen camera's pixels even when nothing reads them.
    static void Render(Camera& camera, bool forcePixels);
    static Camera* current();
    /// The frame's render point.
    static void RenderFrame();
    /// After the GUI pass.
    static void FinishScreen();
};

}  // namespace engine
