#pragma once
// The renderer's own GLSL (3.30 core) programs. Attribute slots: 0 position, 1 normal, 2 texture coordinate,
// 3 colour. Every vertex stage hands on the same four values, so that any fragment stage (the built-in ones and
// the project's shaders of the ShaderLibrary) can follow any of them.

namespace engine::shaders {

/// Meshes and everything made of vertices each frame: positions through uModel and uViewProjection.
inline constexpr const char* kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
layout(location = 2) in vec2 uv;
layout(location = 3) in vec4 color;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform mat3 uNormalMatrix;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUV;
out vec4 vColor;
void main() {
    vec4 world = uModel * vec4(position, 1.0);
    vWorld = world.xyz;
    vNormal = uNormalMatrix * normal;
    vUV = uv;
    vColor = color;
    gl_Position = uViewProjection * world;
}
)";

/// The built-in look of meshes: tint × vertex colour × main texture (with its tiling and offset), lit by the
/// scene's directional light with an ambient floor (0.35 + 0.65 max(0, n·l)); unlit shaders leave the light out.
/// Faces without normals are lit flat by the normal of the face seen.
inline constexpr const char* kMeshFragment = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUV;
in vec4 vColor;
uniform vec4 uColor;
uniform vec4 uTextureST;
uniform sampler2D uMainTex;
uniform bool uHasTexture;
uniform bool uLit;
uniform bool uHasNormals;
uniform vec3 uToLight;
uniform vec3 uEye;
uniform vec3 uForward;
uniform bool uOrthographic;
uniform sampler2D uProjected;
uniform bool uHasProjection;
uniform mat4 uProjection;
uniform vec4 uProjectedColor;
out vec4 fragColor;
void main() {
    vec4 c = uColor * vColor;
    if (uHasTexture) c *= texture(uMainTex, vUV * uTextureST.xy + uTextureST.zw);
    if (uLit) {
        vec3 toEye = uOrthographic ? -uForward : uEye - vWorld;
        vec3 n = uHasNormals ? vNormal : cross(dFdx(vWorld), dFdy(vWorld));
        n = length(n) > 0.0 ? normalize(n) : vec3(0.0);
        if (!uHasNormals && dot(n, toEye) < 0.0) n = -n;
        c.rgb *= 0.35 + 0.65 * max(0.0, dot(n, uToLight));
    }
    if (uHasProjection) {
        vec4 p = uProjection * vec4(vWorld, 1.0);
        vec3 q = p.xyz / p.w;
        if (p.w > 0.0 && all(greaterThanEqual(q, vec3(-1.0))) && all(lessThanEqual(q, vec3(1.0)))) {
            vec4 s = texture(uProjected, q.xy * 0.5 + 0.5) * uProjectedColor;
            c.rgb = mix(c.rgb, s.rgb, s.a);
        }
    }
    fragColor = c;
}
)";

/// Everything drawn from vertices made each frame (UI, text, GUI, lines, trails, particles, sprites), after the
/// mesh vertex stage: the vertex colour × the texture, which is an RGBA picture (mode 0), a glyph atlas whose red
/// channel is the coverage (mode 1), or none (mode 2).
inline constexpr const char* kQuadFragment = R"(#version 330 core
in vec2 vUV;
in vec4 vColor;
uniform sampler2D uTexture;
uniform int uMode;
out vec4 fragColor;
void main() {
    if (uMode == 0) fragColor = vColor * texture(uTexture, vUV);
    else if (uMode == 1) fragColor = vec4(vColor.rgb, vColor.a * texture(uTexture, vUV).r);
    else fragColor = vColor;
}
)";

/// Copies between targets: each destination pixel is the mean of the source read at its own place shifted by
/// each tap offset (in source texels); one tap at (0, 0) is a plain copy.
inline constexpr const char* kBlitVertex = R"(#version 330 core
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUV;
out vec4 vColor;
void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUV = corner;
    vWorld = vec3(corner, 0.0);
    vNormal = vec3(0.0);
    vColor = vec4(1.0);
    gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)";

inline constexpr const char* kBlitFragment = R"(#version 330 core
in vec2 vUV;
uniform sampler2D uSource;
uniform vec2 uTexel;
uniform int uTaps;
uniform vec4 uOffsets[16];
out vec4 fragColor;
void main() {
    vec4 sum = vec4(0.0);
    for (int i = 0; i < uTaps; ++i) sum += texture(uSource, vUV + uOffsets[i].xy * uTexel);
    fragColor = sum / float(uTaps);
}
)";

/// Put in front of the fragment code of the project's shaders (see ShaderLibrary).
inline constexpr const char* kCodePrelude = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUV;
in vec4 vColor;
out vec4 fragColor;
uniform vec3 uToLight;
uniform vec3 uEye;
uniform vec4 uScreen;
uniform float uTime;
uniform int uTaps;
uniform vec4 uOffsets[16];
uniform float uReceiveShadows;
#line 1
)";

}  // namespace engine::shaders
