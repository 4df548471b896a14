#pragma once
#include "engine/render/GpuDraw.h"

namespace engine {

class Camera;
class Renderer;
class RenderTexture;

/// How each kind of renderer is drawn by a camera: meshes with their materials, lines as camera-facing ribbons
/// of their width and colours, and the frame's debug lines.
class RendererDraw {
public:
    /// Opaque queue (render queue below 2500) or transparent queue.
    static bool IsTransparent(const Renderer& renderer);
    /// Draws `renderer` as `camera` sees it (nothing when the camera's replacement shader leaves it out).
    static void Draw(Renderer& renderer, const Camera& camera, const GpuDraw::View& view, RenderTexture& target);
    static void DrawDebugLines(const GpuDraw::View& view, RenderTexture& target);
};

}  // namespace engine
