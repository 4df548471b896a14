#pragma once
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector3.h"

namespace engine {

class Mesh;
class RenderTexture;
class Texture;

/// The CPU rasterizer behind the cameras: flat-shaded triangles and one-pixel lines into a colour target with a
/// depth buffer. Triangles facing away from the eye are skipped; everything is clipped at the near plane and to
/// the viewport.
class Rasterizer {
public:
    struct View {
        Matrix4x4 viewProjection;
        Vector3 eye;
        Vector3 forward;
        bool orthographic = false;
        /// Direction the light travels; each face is lit by how much it faces against it.
        Vector3 lightDirection;
        Rect viewport;  ///< in pixels of the target
    };

    struct Surface {
        Color color = Color::white;
        /// May be null; read once per triangle at the mean of its texture coordinates, with this tiling.
        const Texture* texture = nullptr;
        Vector2 textureScale{1.0f, 1.0f};
        Vector2 textureOffset;
        /// Mixed over what is there by alpha and leaves the depth buffer alone.
        bool transparent = false;
    };

    static void DrawMesh(const Mesh& mesh, const Matrix4x4& localToWorld, const Surface& surface, const View& view,
                         RenderTexture& target);
    static void DrawLine(Vector3 from, Vector3 to, Color color, const View& view, RenderTexture& target);
    /// Clears the viewport's pixels and depth as asked.
    static void Clear(RenderTexture& target, const Rect& viewport, bool depth, bool color, Color value);
};

}  // namespace engine
