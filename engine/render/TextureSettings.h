#pragma once

namespace engine {

/// Pixel formats of textures with pixels. The 8-bit formats store each channel clamped to [0, 1] and rounded to
/// 1/255; RGB24 stores no alpha (reads 1); RGBAFloat stores the floats as given.
enum class TextureFormat { RGBA32, ARGB32, RGB24, RGBAFloat };

/// Formats of render targets. Default is the platform's 8-bit four-channel format.
enum class RenderTextureFormat { Default, ARGB32, ARGBHalf, ARGBFloat, Depth };

enum class RenderTextureReadWrite { Default, Linear, sRGB };

/// How coordinates outside [0, 1] (or outside the pixel range) are read.
enum class TextureWrapMode { Repeat, Clamp, Mirror };

enum class FilterMode { Point, Bilinear, Trilinear };

}  // namespace engine
