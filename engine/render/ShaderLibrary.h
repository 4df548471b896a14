#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

/// The GLSL of one of the project's own shaders: the fragment stage only (GLSL 3.30 core), which the renderer
/// runs for every draw of a material, replacement or blit that names the shader. The renderer puts its prelude in
/// front of it:
///
///     in vec3 vWorld;    // world position; blits: (texture coordinate, 0); GUI and canvas: GUI pixels
///     in vec3 vNormal;   // world normal, zero where the geometry has none
///     in vec2 vUV;       // the vertex's texture coordinate, untouched (apply `<texture>_ST` yourself)
///     in vec4 vColor;    // vertex colour (white where none)
///     out vec4 fragColor;
///     uniform vec3 uToLight;   // towards the scene's light (its direction reversed)
///     uniform vec3 uEye;       // the camera's position
///     uniform vec4 uScreen;    // size of the target drawn into: (width, height, 1 / width, 1 / height)
///     uniform float uTime;     // scaled seconds since start
///     uniform int uTaps;       // multi-tap blits: the tap count and offsets (source texels) in xy
///     uniform vec4 uOffsets[16];
///     uniform float uReceiveShadows;  // 1, or 0 for a renderer that shows no shadows cast on it
///
/// Every other uniform the code declares is read by name: from the renderer's property overrides, then from the
/// material, then from the global shader values. A float reads a float, else 1 for a keyword enabled on the
/// material or globally, else 0; a vec4 a colour or vector (a missing
/// "_Color" reads white); a mat4 a matrix (identity when missing); a sampler2D a texture (white when missing,
/// a blit's source for "_MainTex"); `<name>_ST` the tiling and offset of texture `<name>`, `<name>_TexelSize`
/// (1 / width, 1 / height, width, height) of it, zero when it is missing.
struct ShaderCode {
    const char* fragment = nullptr;
    /// The shader's tags; "RenderType" is "Opaque" unless given.
    std::vector<std::pair<std::string, std::string>> tags{};
    /// Adds what it draws to what is there (else it blends by alpha from the transparent queue on, and
    /// replaces below it).
    bool additive = false;
    /// What it draws is shadow (a replacement shader of a shadow camera): renderers that cast no shadows are
    /// left out.
    bool drawsShadows = false;
};

/// The project's own shaders by name, defined once each at start-up and kept for the whole run (the runtime's
/// reset leaves them). A material whose shader has no code here is drawn by the renderer's built-in look. Main
/// thread only (static initialisers included).
class ShaderLibrary {
public:
    /// A name defined again keeps its first code (what the renderer built from it stays valid).
    static void Define(std::string name, ShaderCode code);
    /// Null when the project has no code for `name`.
    static const ShaderCode* Find(std::string_view name);

    /// Defines a shader where it is declared (a static of the file whose code uses the shader).
    struct Definition {
        Definition(std::string name, ShaderCode code) { Define(std::move(name), std::move(code)); }
    };
};

}  // namespace engine
