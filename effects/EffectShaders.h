#pragma once

/// The names of the effects' own shaders, whose code the renderer runs (engine/render/ShaderLibrary.h). Naming a
/// shader through these constants links its code into the program.
struct EffectShaders {
    /// Blit: the mean of the multi-tap offsets, spread by "_BlurScale" (none at 0, as given at 0.5).
    static const char* const FourTapBlur;
    /// Replacement shaders of the shadow cameras: what they draw is shadow (black); see-through surfaces and
    /// renderers that cast no shadows are left out.
    static const char* const ShadowCaster;
    static const char* const ShadowCasterSmall;
    static const char* const ShadowCasterSmallTank;
    /// Blit: a 3 x 3 Gaussian over the shadow texture, texel size 1 / "_Resolution", softened over "dis" in
    /// texture coordinates (for the receivers, which read it once a pixel).
    static const char* const ShadowBlur;
    /// Surfaces that show the shadow texture "shad" where "projSH" maps them (its blur softens it over "dis"),
    /// weighted by "shadowmask" through "projM2" (everywhere without one), lit along "lightdir"; none while the quality
    /// keyword "MEBOSHAWDOWS_OFF" is on, nor on renderers that receive none. Their tag RenderType
    /// "ShadowReceiver" keeps them out of the shadow texture themselves.
    static const char* const ShadowReceiver;
    /// UI images over the screen: the ripple slopes "_NorTex" (read at the screen position) bend the screen
    /// texture "sc" when there is one and make glints, tinted by the image's colour; still water is clear.
    static const char* const Water;
    /// Blit: the image bent by the slopes of "_NorTex", with glints.
    static const char* const WaterEffect;
    /// Lines: the beam's colour "_Color" over its scrolling dust "_Mask" ("_Mask_ST"), brightest along its middle,
    /// added to what is behind.
    static const char* const LaserAdvanced;
};

