#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Rect.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"

namespace engine {

/// Where a character sits in its font's texture and how it stands on the line.
struct CharacterInfo {
    char32_t index = 0;
    /// Texture coordinates of the glyph's picture (bottom-left corner, size).
    Rect uv;
    /// The glyph's box relative to the pen on the baseline, y up: x and y are its left and top, height runs
    /// downward (negative).
    Rect vert;
    /// How far the pen moves on, in pixels.
    float advance = 0.0f;
    /// The picture is stored turned by 90 degrees (never so in this renderer's atlas).
    bool flipped = false;
};

/// The glyph pictures of a font's characters, rendered on demand and packed into rows; each pixel is the glyph's
/// coverage, which the renderer reads as white with that alpha.
class GlyphAtlas final : public Texture {
public:
    GlyphAtlas(int width, int height);
    const std::vector<unsigned char>* coverage() const override { return &coverage_; }
    /// Room for a w x h picture (with a pixel of space around it); false when the atlas is full.
    bool Place(int w, int h, int& x, int& y);
    /// Copies the picture's rows, the top row first, so that its top row lies at y + h - 1.
    void Store(int x, int y, int w, int h, const unsigned char* rows, int pitch);
    /// Empties the atlas.
    void Clear();

private:
    std::vector<unsigned char> coverage_;
    int rowX_ = 1, rowY_ = 1, rowHeight_ = 0;
};

/// A font: its faces (TrueType files; later ones supply the characters earlier ones lack) drawn with FreeType,
/// and its material, whose main texture is the glyph atlas. Text is UTF-8 throughout.
class Font {
public:
    /// DejaVu Sans for Latin text, WenQuanYi Micro Hei for Chinese, as Debian installs them.
    static const std::shared_ptr<Font>& Default();
    /// The bold face of the default font.
    static const std::shared_ptr<Font>& DefaultBold();

    /// A face that cannot be opened is logged and left out.
    Font(std::string name, const std::vector<std::string>& files, int fontSize = 16);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    std::string name;
    /// Size in pixels used when none is given.
    int fontSize;
    std::shared_ptr<Material> material;

    /// False when no face has the character. `size` 0 is the font's own size.
    bool GetCharacterInfo(char32_t ch, CharacterInfo& info, int size = 0);
    /// Puts the characters of `utf8` at `size` into the atlas ahead of drawing them (texts whose characters
    /// change, counters, would otherwise add a glyph in whichever frame first shows it).
    void RequestCharacters(std::string_view utf8, int size = 0);
    /// The pixel sizes text has been measured or drawn at so far.
    std::vector<int> sizesInUse() const;
    /// Distance between baselines, and from the top of a line to its baseline, in pixels.
    float LineHeight(int size);
    float Ascent(int size);
    /// Width in pixels of one line of text.
    float Width(std::string_view utf8, int size);
    const GlyphAtlas& atlas() const { return *atlas_; }

    /// The next character of UTF-8 text at `at` (advanced past it); U+FFFD for a malformed sequence.
    static char32_t NextCharacter(std::string_view text, size_t& at);

private:
    struct Face;
    bool Render(char32_t ch, int size, CharacterInfo& info);

    std::vector<std::unique_ptr<Face>> faces_;
    std::shared_ptr<GlyphAtlas> atlas_;
    std::map<uint64_t, CharacterInfo> glyphs_;  ///< by size << 32 | character
    std::map<int, std::pair<float, float>> metrics_;  ///< by size: line height, ascent
};

}  // namespace engine
