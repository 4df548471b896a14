#pragma once
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/GpuDevice.h"

namespace engine {

class Material;
class MaterialOverrides;
class Mesh;
class RenderTexture;
class Texture;
struct ShaderCode;

/// A material's own shader code and the values it reads (see ShaderLibrary); `code` null means the renderer's
/// built-in look.
struct MaterialCode {
    const ShaderCode* code = nullptr;
    /// Both may be null.
    const Material* material = nullptr;
    const MaterialOverrides* overrides = nullptr;
    /// Read as "_MainTex" in place of the material's (a sprite's picture); may be null.
    const Texture* mainTexture = nullptr;
    /// Drawn blended (over what is there, leaving the depth buffer alone).
    bool transparent = false;
    /// The renderer shows the shadows cast on it (uReceiveShadows).
    bool receiveShadows = true;
};

/// The drawing operations of the renderer on the GL device: meshes with their surface, vertices made each frame
/// (lines, quads), clears and blits. Triangles are seen from their front (clockwise on screen) side only; the
/// depth buffer orders opaque surfaces, transparent ones blend over them without writing it.
class GpuDraw {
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
        /// May be null.
        const Texture* texture = nullptr;
        Vector2 textureScale{1.0f, 1.0f};
        Vector2 textureOffset;
        /// Mixed over what is there by alpha and leaves the depth buffer alone.
        bool transparent = false;
        bool lit = true;
        /// Both sides of each triangle are drawn.
        bool twoSided = false;
        /// May be null: a picture projected onto the surface through `projection` (world to clip space of the
        /// projector), tinted by `projectedColor` and mixed over the surface by its alpha.
        const Texture* projected = nullptr;
        Matrix4x4 projection;
        Color projectedColor = Color::white;
        /// When its code is set, it draws in place of everything above.
        MaterialCode code;
    };

    /// How the texture of vertex-made triangles is read.
    enum class TextureMode { Picture = 0, Coverage = 1, None = 2 };

    struct Quads {
        const QuadVertex* vertices = nullptr;
        int count = 0;  ///< a multiple of 3: triangles
        Matrix4x4 matrix;  ///< vertex positions to clip space
        const Texture* texture = nullptr;
        TextureMode mode = TextureMode::None;
        bool depthTest = false;
        Rect viewport;  ///< pixels of the target
        /// Only pixels inside (target pixels) are drawn; a zero-size rectangle draws everywhere in the viewport.
        Rect clip;
        /// When its code is set, it draws in place of `texture` and `mode` (the vertices' colours still reach it).
        MaterialCode code;
        /// Added to what is there rather than blended by alpha (built-in look).
        bool additive = false;
    };

    /// `count` indices of the mesh's triangles from `first` (-1: all).
    static void DrawMesh(const Mesh& mesh, const Matrix4x4& localToWorld, const Surface& surface, const View& view,
                         RenderTexture& target, int first = 0, int count = -1);
    /// One-pixel lines, two vertices each, depth-tested.
    static void DrawLines(const QuadVertex* vertices, int count, const View& view, RenderTexture& target);
    /// Blended triangles made each frame.
    static void DrawQuads(const Quads& quads, RenderTexture& target);
    /// Clears the viewport's pixels and depth, as asked, of the bound target.
    static void Clear(const Rect& viewport, bool depth, bool color, Color value);
    static void Clear(RenderTexture& target, const Rect& viewport, bool depth, bool color, Color value);
    /// Each destination pixel is the mean of the source read at its own place shifted by each offset (in source
    /// texels, at most 16); no offsets is a plain (bilinear) copy. With shader code, the code writes each pixel
    /// instead, reading the source as "_MainTex" and the offsets as uTaps and uOffsets. A target may be blitted
    /// onto itself.
    static void Blit(const Texture& source, RenderTexture& destination, const Vector2* offsets, int offsetCount,
                     const MaterialCode& code = {});
};

}  // namespace engine
