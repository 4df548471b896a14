#pragma once
#include "engine/math/Bounds.h"
#include "engine/render/GpuDraw.h"

namespace engine {

class Camera;
class Renderer;
class RenderTexture;

/// How each kind of renderer is drawn by a camera: meshes with their materials (one per submesh), lines and
/// trails as camera-facing ribbons of their widths and colours, sprites as pictures in their object's plane, then
/// the particles, the lens flares and the frame's debug lines.
class RendererDraw {
public:
    /// Draws the parts of `renderer` in the opaque (render queue below 2500) or the transparent queue as `camera`
    /// sees them (nothing the camera's replacement shader leaves out). Sprites are drawn in the transparent queue.
    static void Draw(Renderer& renderer, const Camera& camera, const GpuDraw::View& view, RenderTexture& target,
                     bool transparent);
    /// The particles of every active system on the camera's layers.
    static void DrawParticles(const Camera& camera, const GpuDraw::View& view, RenderTexture& target);
    /// Every enabled lens flare on the camera's layers.
    static void DrawFlares(const Camera& camera, const GpuDraw::View& view, RenderTexture& target);
    static void DrawDebugLines(const GpuDraw::View& view, RenderTexture& target);
    /// World-space box of what a renderer draws.
    static Bounds WorldBounds(Renderer& renderer);
    /// False when the whole box lies outside one plane of the view volume of `viewProjection`.
    static bool InView(const Bounds& box, const Matrix4x4& viewProjection);
};

}  // namespace engine
