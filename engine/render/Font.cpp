/*
 * Turns UTF-8 text into glyph pictures and pen movements. GetCharacterInfo answers from the
 * glyphs_ cache or calls Render, which takes the first face that has the character, draws it with
 * FreeType and packs the picture into the shared atlas. The cached texture coordinates refer to
 * places in that atlas, so the atlas and glyphs_ have to be emptied together. Line metrics are
 * cached separately and do not depend on the atlas.
 */
#include "engine/render/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>

#include "engine/core/Log.h"

namespace engine {
namespace {

// Used both to create the atlas and to scale texture coordinates, so the two agree.
constexpr int kAtlasSize = 1024;

FT_Library Library() {
    // Shared by every font for the whole run (fonts are made and used on the main thread).
    static FT_Library library = [] {
        // The initialiser runs once, so a failed start is remembered as null and not tried again;
        // every font then ends up without faces.
        FT_Library l = nullptr;
        if (FT_Init_FreeType(&l) != 0) {
            Log::Error("Font: FreeType does not start; no text is drawn.");
            return static_cast<FT_Library>(nullptr);
        }
        return l;
    }();
    return library;
}

}  // namespace

GlyphAtlas::GlyphAtlas(int width, int height) : Texture(0, 0, true) {
    width_ = width;
    height_ = height;
    coverage_.assign(static_cast<size_t>(width) * height, 0);
    wrapMode = TextureWrapMode::Clamp;
    name = "Font Texture";
}

// Fills rows from left to right and starts a new one when the width runs out. A first picture of
// 10 x 12 lands at (1, 1) and moves rowX_ to 12; if it stays the tallest, the next row starts at 1
// + 12 + 1 = 14.
bool GlyphAtlas::Place(int w, int h, int& x, int& y) {
    if (w + 2 > width_ || h + 2 > height_) return false;
    if (rowX_ + w + 1 > width_) {
        rowY_ += rowHeight_ + 1;
        rowX_ = 1;
        rowHeight_ = 0;
    }
    if (rowY_ + h + 1 > height_) return false;
    x = rowX_;
    y = rowY_;
    rowX_ += w + 1;
    rowHeight_ = std::max(rowHeight_, h);
    return true;
}

// Flips the picture vertically: with y = 1 and h = 12, source row 0 goes to atlas row 12 and
// source row 11 to row 1. The pitch is the byte distance between source rows and may be larger
// than w.
void GlyphAtlas::Store(int x, int y, int w, int h, const unsigned char* rows, int pitch) {
    for (int r = 0; r < h; ++r)
        std::memcpy(&coverage_[static_cast<size_t>(y + h - 1 - r) * width_ + x], rows + static_cast<long>(r) * pitch,
                    static_cast<size_t>(w));
    revision_ = NextContentRevision();
}

void GlyphAtlas::Clear() {
    std::fill(coverage_.begin(), coverage_.end(), 0);
    rowX_ = rowY_ = 1;
    rowHeight_ = 0;
    revision_ = NextContentRevision();
}

// Owns one FreeType face. The remembered size lets Render skip setting it again, so whoever
// changes the pixel size must update it too.
struct Font::Face {
    FT_Face face = nullptr;
    int size = 0;  ///< pixel size set last
    ~Face() {
        if (face) FT_Done_Face(face);
    }
};

const std::shared_ptr<Font>& Font::Default() {
    static const std::shared_ptr<Font> font = std::make_shared<Font>(
        "DejaVu Sans", std::vector<std::string>{"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                                                "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"});
    return font;
}

const std::shared_ptr<Font>& Font::DefaultBold() {
    static const std::shared_ptr<Font> font = std::make_shared<Font>(
        "DejaVu Sans Bold", std::vector<std::string>{"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
                                                     "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"});
    return font;
}

Font::Font(std::string fontName, const std::vector<std::string>& files, int size)
    : name(std::move(fontName)), fontSize(size), atlas_(std::make_shared<GlyphAtlas>(kAtlasSize, kAtlasSize)) {
    material = std::make_shared<Material>(name, "GUI/Text Shader");
    material->setMainTexture(atlas_);
    FT_Library library = Library();
    for (const std::string& file : files) {
        auto face = std::make_unique<Face>();
        if (!library || FT_New_Face(library, file.c_str(), 0, &face->face) != 0) {
            // Keeps the Face destructor from closing a face that was never opened.
            face->face = nullptr;
            Log::Error("Font \"" + name + "\": cannot open " + file + ".");
            continue;
        }
        faces_.push_back(std::move(face));
    }
}

// Defined here because destroying faces_ needs the complete Face type, which the header only
// declares.
Font::~Font() = default;

// Needs at to be inside the text, and moves it by at least one byte, so loops over malformed text
// still end. The bytes E2 82 AC give 2, then 0x82, then 0x20AC.
char32_t Font::NextCharacter(std::string_view text, size_t& at) {
    auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char first = byte(at++);
    if (first < 0x80) return first;
    int extra = first >= 0xF0 ? 3 : first >= 0xE0 ? 2 : first >= 0xC0 ? 1 : -1;
    // Rejects a continuation byte without a lead byte, and lead bytes whose values would lie
    // beyond U+10FFFF.
    if (extra < 0 || first > 0xF4) return 0xFFFD;
    char32_t c = first & (0x3F >> extra);
    for (int i = 0; i < extra; ++i) {
        // The offending byte is not consumed, so decoding resumes with it.
        if (at >= text.size() || (byte(at) & 0xC0) != 0x80) return 0xFFFD;
        c = (c << 6) | (byte(at++) & 0x3F);
    }
    return c;
}

bool Font::Render(char32_t ch, int size, CharacterInfo& info) {
    for (auto& face : faces_) {
        FT_UInt glyph = FT_Get_Char_Index(face->face, ch);
        // Index 0 is FreeType's missing glyph, so the next face is tried.
        if (glyph == 0) continue;
        if (face->size != size) {
            FT_Set_Pixel_Sizes(face->face, 0, static_cast<FT_UInt>(size));
            face->size = size;
        }
        if (FT_Load_Glyph(face->face, glyph, FT_LOAD_RENDER) != 0) continue;
        FT_GlyphSlot slot = face->face->glyph;
        int w = static_cast<int>(slot->bitmap.width), h = static_cast<int>(slot->bitmap.rows);
        int x = 0, y = 0;
        // Blank characters such as the space have no picture: they take no room and only carry an
        // advance.
        if (w > 0 && h > 0 && !atlas_->Place(w, h, x, y)) {
            // Full: start over with the characters asked for from now on.
            atlas_->Clear();
            glyphs_.clear();
            // Fails even in the empty atlas when the picture is wider or higher than 1022 pixels.
            if (!atlas_->Place(w, h, x, y)) return false;
        }
        if (w > 0 && h > 0) atlas_->Store(x, y, w, h, slot->bitmap.buffer, slot->bitmap.pitch);
        info.index = ch;
        info.uv = Rect(static_cast<float>(x) / kAtlasSize, static_cast<float>(y) / kAtlasSize,
                       static_cast<float>(w) / kAtlasSize, static_cast<float>(h) / kAtlasSize);
        info.vert = Rect(static_cast<float>(slot->bitmap_left), static_cast<float>(slot->bitmap_top),
                         static_cast<float>(w), -static_cast<float>(h));
        // FreeType gives the advance in 64ths of a pixel, so 640 means 10 pixels.
        info.advance = static_cast<float>(slot->advance.x) / 64.0f;
        info.flipped = false;
        return true;
    }
    return false;
}

bool Font::GetCharacterInfo(char32_t ch, CharacterInfo& info, int size) {
    if (size <= 0) size = fontSize;
    // Size 16 and 'A' (0x41) give the key 0x1000000041.
    uint64_t key = static_cast<uint64_t>(size) << 32 | ch;
    if (auto it = glyphs_.find(key); it != glyphs_.end()) {
        info = it->second;
        return true;
    }
    if (!Render(ch, size, info)) return false;
    // Stored only after Render returns, because Render may have emptied glyphs_.
    glyphs_[key] = info;
    return true;
}

void Font::RequestCharacters(std::string_view utf8, int size) {
    CharacterInfo info;
    for (size_t at = 0; at < utf8.size();) GetCharacterInfo(NextCharacter(utf8, at), info, size);
}

std::vector<int> Font::sizesInUse() const {
    std::vector<int> sizes;
    for (const auto& [key, glyph] : glyphs_) {
        int size = static_cast<int>(key >> 32);
        // Comparing with the last entry is enough, because the map is sorted by key and the size
        // fills the upper bits. Sizes used only before the atlas was last emptied are not listed.
        if (sizes.empty() || sizes.back() != size) sizes.push_back(size);
    }
    return sizes;
}

float Font::LineHeight(int size) {
    if (size <= 0) size = fontSize;
    // Called for its side effect of filling metrics_ for this size.
    Ascent(size);
    return metrics_[size].first;
}

float Font::Ascent(int size) {
    if (size <= 0) size = fontSize;
    if (auto it = metrics_.find(size); it != metrics_.end()) return it->second.second;
    // Estimates for a font without faces: at size 16 the line is 18.72 and the ascent 14.88.
    // Otherwise the first face alone sets the metrics, even for characters drawn from later ones.
    float line = 1.17f * size, ascent = 0.93f * size;
    if (!faces_.empty()) {
        Face& face = *faces_.front();
        FT_Set_Pixel_Sizes(face.face, 0, static_cast<FT_UInt>(size));
        // Without this, Render could take the face to be at its earlier size and draw glyphs at
        // the wrong one.
        face.size = size;
        line = static_cast<float>(face.face->size->metrics.height) / 64.0f;
        ascent = static_cast<float>(face.face->size->metrics.ascender) / 64.0f;
    }
    metrics_[size] = {line, ascent};
    return ascent;
}

// Sums the advances without kerning; characters that cannot be rendered add nothing. Measuring
// also puts new glyphs into the atlas.
float Font::Width(std::string_view utf8, int size) {
    float width = 0.0f;
    CharacterInfo info;
    for (size_t at = 0; at < utf8.size();)
        if (GetCharacterInfo(NextCharacter(utf8, at), info, size)) width += info.advance;
    return width;
}

}  // namespace engine
