/*
 * Renders the digits into a single strip texture and cuts ten sprites from it. Make clears the
 * strip, has Draw copy one glyph into each 40 by 56 cell, applies the pixels and then describes
 * each cell as a sprite. Cell order is digit order, so the result can be indexed by the digit's
 * value.
 */
#include "scenes/DigitSprites.h"

#include <algorithm>
#include <memory>
#include <string>

#include "engine/render/Font.h"
#include "engine/render/Texture2D.h"

using namespace engine;

namespace scenes {
namespace {

constexpr int kCellWidth = 40;
constexpr int kCellHeight = 56;
constexpr int kFontSize = 52;

/// Copies the glyph of `digit` out of the font's atlas into its cell of `sheet`, centred, its baseline a fifth of
/// the cell up.
void Draw(Font& font, char digit, Texture2D& sheet, int cell) {
    CharacterInfo info;
    // A glyph the font cannot supply leaves its cell clear; the sprite is still made, so the
    // indices hold.
    if (!font.GetCharacterInfo(static_cast<char32_t>(digit), info, kFontSize)) return;
    const GlyphAtlas& atlas = font.atlas();
    const std::vector<unsigned char>& coverage = *atlas.coverage();
    // The glyph's rectangle runs downwards from its top, so its height is negative and is negated
    // here.
    int w = static_cast<int>(info.vert.width), h = static_cast<int>(-info.vert.height);
    // Adding 0.5 rounds to the nearest texel; plain truncation could land one short after the
    // float division.
    int ax = static_cast<int>(info.uv.x * static_cast<float>(atlas.width()) + 0.5f);
    int ay = static_cast<int>(info.uv.y * static_cast<float>(atlas.height()) + 0.5f);
    // For digit 2 with a glyph 30 wide: 2 * 40 + (40 - 30) / 2 = 85.
    int left = cell * kCellWidth + (kCellWidth - w) / 2;
    int bottom = kCellHeight / 5 + static_cast<int>(info.vert.y) - h;  // the glyph's top stands vert.y above the line
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int sx = left + x, sy = bottom + y;
            // Pixels outside the cell are dropped, so a wide glyph cannot spill into its
            // neighbour's picture.
            if (sx < cell * kCellWidth || sx >= (cell + 1) * kCellWidth || sy < 0 || sy >= kCellHeight) continue;
            float a = coverage[static_cast<size_t>(ay + y) * atlas.width() + (ax + x)] / 255.0f;
            sheet.SetPixel(sx, sy, Color(1, 1, 1, a));
        }
}

std::vector<SpritePtr> Make() {
    auto sheet = std::make_shared<Texture2D>(10 * kCellWidth, kCellHeight);
    sheet->name = "digits";
    sheet->wrapMode = TextureWrapMode::Clamp;
    sheet->SetPixels(std::vector<Color>(static_cast<size_t>(10 * kCellWidth * kCellHeight), Color::clear));
    Font& font = *Font::DefaultBold();
    for (int d = 0; d < 10; ++d) Draw(font, static_cast<char>('0' + d), *sheet, d);
    sheet->Apply();
    std::vector<SpritePtr> digits;
    for (int d = 0; d < 10; ++d) {
        auto sprite = std::make_shared<Sprite>("digit" + std::to_string(d), Vector2(kCellWidth, kCellHeight), sheet);
        // In fractions of the strip: digit 3 covers x from 0.3 to 0.4 at full height.
        sprite->textureRect = Rect(static_cast<float>(d) / 10.0f, 0.0f, 0.1f, 1.0f);
        sprite->pixelsPerUnit = 1.0f;  // on a canvas: one canvas unit a pixel
        digits.push_back(std::move(sprite));
    }
    return digits;
}

}  // namespace

const std::vector<SpritePtr>& DigitSprites() {
    static const std::vector<SpritePtr> digits = Make();
    return digits;
}

}  // namespace scenes
