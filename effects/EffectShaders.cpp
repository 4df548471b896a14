/*
 * Pairs each effect shader's name with its fragment code in Definition objects built during static
 * initialization. The shadow shaders work as a chain: a caster draws black shapes, the blur
 * softens them, and the receiver reads the result through the global "shad" to darken its surface.
 * Several shaders test the z of a texture's _TexelSize to learn whether that texture is there, and
 * fall back to a plainer look if not.
 */
#include "effects/EffectShaders.h"

#include "engine/render/ShaderLibrary.h"

using engine::ShaderCode;
using engine::ShaderLibrary;

// These pointers are constant-initialized, so they already hold their names when the Definition
// objects below, or static objects in other files, read them.
const char* const EffectShaders::FourTapBlur = "mebo/FourTapBlur";
const char* const EffectShaders::ShadowCaster = "mebo/mebo_shadow";
const char* const EffectShaders::ShadowCasterSmall = "mebo/mebo_shadow_small";
const char* const EffectShaders::ShadowCasterSmallTank = "mebo/mebo_shadow_small_tank";
const char* const EffectShaders::ShadowBlur = "mebo/ShadowBlur";
const char* const EffectShaders::ShadowReceiver = "mebo/ShadowReceiver";
const char* const EffectShaders::Water = "mebo/Water";
const char* const EffectShaders::WaterEffect = "mebo/WaterEffect";
const char* const EffectShaders::LaserAdvanced = "LaserAdvanced";

namespace {

// Averages uTaps samples, so overall brightness is kept. With no taps it copies the image, which
// also avoids dividing by zero. The offsets are scaled in texels: a _BlurScale of 0.5 gives a
// factor of 1, and from 1 upwards the factor stays at 2.
const ShaderLibrary::Definition kFourTapBlur(EffectShaders::FourTapBlur, {.fragment = R"(
uniform sampler2D _MainTex;
uniform vec4 _MainTex_TexelSize;
uniform float _BlurScale;
void main() {
    if (uTaps == 0) {
        fragColor = texture(_MainTex, vUV);
        return;
    }
    vec2 spread = _MainTex_TexelSize.xy * clamp(2.0 * _BlurScale, 0.0, 2.0);
    vec4 sum = vec4(0.0);
    for (int i = 0; i < uTaps; ++i) sum += texture(_MainTex, vUV + uOffsets[i].xy * spread);
    fragColor = sum / float(uTaps);
}
)"});

// See-through surfaces (glass) cast no shadow.
constexpr const char* kCaster = R"(
uniform vec4 _Color;
void main() {
    if (_Color.a < 0.5) discard;
    fragColor = vec4(0.0, 0.0, 0.0, 1.0);
}
)";
// The three casters share kCaster, so an edit there changes them all. Black matters because the
// receiver takes the red channel as the amount of light let through, with 0 as full shadow. An
// alpha of exactly 0.5 still casts.
const ShaderLibrary::Definition kShadowCaster(EffectShaders::ShadowCaster, {.fragment = kCaster, .drawsShadows = true});
const ShaderLibrary::Definition kShadowCasterSmall(EffectShaders::ShadowCasterSmall,
                                                   {.fragment = kCaster, .drawsShadows = true});
const ShaderLibrary::Definition kShadowCasterSmallTank(EffectShaders::ShadowCasterSmallTank,
                                                       {.fragment = kCaster, .drawsShadows = true});

// A 3x3 tent (1 2 1 by 1 2 1) is four bilinear taps half a texel off the centre. The felt's softening by "dis"
// (four taps that far off diagonally) is done here too, once a shadow texel instead of once a screen pixel. Four
// such taps about a point within one texel cell average to the tap at the point (bilinear is linear there), so
// they are only taken once "dis" reaches half a texel.
const ShaderLibrary::Definition kShadowBlur(EffectShaders::ShadowBlur, {.fragment = R"(
uniform sampler2D _MainTex;
uniform vec4 _Resolution;
uniform float dis;
void main() {
    vec2 texel = 1.0 / max(_Resolution.xy, vec2(1.0));
    int spread = dis * max(_Resolution.x, _Resolution.y) >= 0.5 ? 4 : 1;
    vec4 sum = vec4(0.0);
    for (int t = 0; t < 4; ++t) {
        vec2 tent = vec2(t % 2 == 0 ? -0.5 : 0.5, t < 2 ? -0.5 : 0.5) * texel;
        if (spread == 1) {
            sum += 4.0 * texture(_MainTex, vUV + tent);
            continue;
        }
        for (int d = 0; d < 4; ++d)
            sum += texture(_MainTex, vUV + tent + vec2(d % 2 == 0 ? -dis : dis, d < 2 ? -dis : dis));
    }
    fragColor = sum / 16.0;
}
)"});

// Diffuse light runs from 0.35 facing away to 1 facing the light, and shadow multiplies it. With
// lit 0 the factor is 0.35 under a mask of 1, and 0.675 under a mask of 0.5. Points outside the
// shadow projection, or with p.w not above 0, keep their full light. A zero lightdir falls back to
// uToLight and a zero normal to straight up, since normalizing a zero vector is undefined. projM2
// is applied without dividing by w, so it suits only matrices that leave w at 1.
const ShaderLibrary::Definition kShadowReceiver(EffectShaders::ShadowReceiver, {.fragment = R"(
uniform vec4 _Color;
uniform sampler2D _MainTex;
uniform vec4 _MainTex_ST;
uniform vec4 _MainTex_TexelSize;
uniform sampler2D shad;
uniform vec4 shad_TexelSize;
uniform sampler2D shadowmask;
uniform vec4 shadowmask_TexelSize;
uniform mat4 projSH;
uniform mat4 projM2;
uniform vec4 lightdir;
uniform float MEBOSHAWDOWS_OFF;
void main() {
    vec4 c = _Color * vColor;
    if (_MainTex_TexelSize.z > 0.0) c *= texture(_MainTex, vUV * _MainTex_ST.xy + _MainTex_ST.zw);
    vec3 toLight = length(lightdir.xyz) > 0.0 ? -normalize(lightdir.xyz) : uToLight;
    vec3 n = length(vNormal) > 0.0 ? normalize(vNormal) : vec3(0.0, 1.0, 0.0);
    float light = 0.35 + 0.65 * max(0.0, dot(n, toLight));
    vec4 p = projSH * vec4(vWorld, 1.0);
    vec2 s = p.xy / p.w * 0.5 + 0.5;
    if (uReceiveShadows > 0.0 && MEBOSHAWDOWS_OFF == 0.0 && shad_TexelSize.z > 0.0 && p.w > 0.0 && all(greaterThanEqual(s, vec2(0.0))) &&
        all(lessThanEqual(s, vec2(1.0)))) {
        float lit = texture(shad, s).r;  // softened by "dis" in the shadow's blur
        float mask = 1.0;  // without a mask, shadow everywhere in the box
        if (shadowmask_TexelSize.z > 0.0) mask = texture(shadowmask, (projM2 * vec4(vWorld, 1.0)).xy * 0.5 + 0.5).r;
        light *= mix(1.0, mix(0.35, 1.0, lit), mask);
    }
    fragColor = vec4(c.rgb * light, c.a);
}
)", .tags = {{"RenderType", "ShadowReceiver"}}});

// Both textures are read at the pixel's place on screen, not at the mesh's UVs. A slope shorter
// than 0.02 gives alpha 0, so still water adds nothing of its own. A length of 0.06 gives a bend
// of 0.5, hence alpha 0.5 with the screen's picture and 0.25 without. The max keeps a glint
// visible where the bend alone would be too faint.
const ShaderLibrary::Definition kWater(EffectShaders::Water, {.fragment = R"(
uniform sampler2D _NorTex;
uniform sampler2D sc;
uniform vec4 sc_TexelSize;
void main() {
    vec2 at = gl_FragCoord.xy * uScreen.zw;
    vec2 slope = texture(_NorTex, at).rg;
    float bend = smoothstep(0.02, 0.1, length(slope));
    vec3 c = vColor.rgb;
    float a = bend * 0.5;  // without the screen's picture, a tint where it ripples
    if (sc_TexelSize.z > 0.0) {
        c = texture(sc, at + slope * 0.08).rgb * mix(vec3(1.0), vColor.rgb, 0.35);
        a = bend;
    }
    float glint = smoothstep(0.15, 0.7, slope.x + slope.y);
    fragColor = vec4(c + vec3(0.85) * glint, max(a, glint * 0.8));
}
)"});

// Applies the ripple to a whole image and keeps its alpha. The 0.08 shift and the glint thresholds
// equal those in Water, so change both to keep them alike. A slope of 0.5 along x moves the sample
// by 0.04 of the image's width.
const ShaderLibrary::Definition kWaterEffect(EffectShaders::WaterEffect, {.fragment = R"(
uniform sampler2D _MainTex;
uniform sampler2D _NorTex;
void main() {
    vec2 slope = texture(_NorTex, vUV).rg;
    vec4 c = texture(_MainTex, vUV + slope * 0.08);
    c.rgb += vec3(0.85) * smoothstep(0.15, 0.7, slope.x + slope.y);
    fragColor = c;
}
)"});

// The beam runs along U and fades across V: core is 1 at V 0.5, 0.5 at V 0.25 and 0 at either
// edge. At V 0.25 the alpha is therefore halved and the white added is 0.0625. Dust dims the
// colour to no less than 0.55 of itself, so the beam never breaks up where the mask is black.
const ShaderLibrary::Definition kLaserAdvanced(EffectShaders::LaserAdvanced, {.fragment = R"(
uniform vec4 _Color;
uniform sampler2D _Mask;
uniform vec4 _Mask_ST;
void main() {
    float dust = texture(_Mask, vUV * _Mask_ST.xy + _Mask_ST.zw).r;
    float core = 1.0 - abs(vUV.y * 2.0 - 1.0);
    vec4 c = vColor * _Color;
    fragColor = vec4(c.rgb * (0.55 + 0.45 * dust) + vec3(core * core * 0.25), c.a * core);
}
)", .additive = true});

}  // namespace
