/*
 * Draws 2D quads, circles and text over the screen by collecting triangles in one batch. A batch
 * has a single texture, material and clip, so a change of any of them first flushes what is
 * queued. BeginFrame resets the state and decides whether drawing is active; draw calls outside an
 * active frame do nothing. EndFrame runs the registered layers, flushes the rest and ends the
 * frame. Textures and materials are held as plain pointers, so they must outlive the flush that
 * draws them.
 */
#include "engine/render/Overlay.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Font.h"
#include "engine/render/GpuDraw.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/ShaderLibrary.h"

namespace engine {
namespace {

struct OverlayState {
    std::vector<QuadVertex> batch;
    const Texture* texture = nullptr;
    /// Drawn with its code in place of `texture`; may be null.
    const Material* material = nullptr;
    // A stack whose top is already intersected with the clips below it, so only the top is needed
    // when drawing.
    std::vector<Rect> clips;
    // Not cleared by BeginFrame or EndFrame: a layer added once runs at the end of every later
    // frame.
    std::vector<std::function<void()>> layers;
    bool active = false;
};

OverlayState& overlay() {
    static OverlayState s;
    return s;
}

/// GUI coordinates to clip space.
Matrix4x4 GuiToClip(float width, float height) {
    // Maps x from 0..width to -1..1 and y from 0..height to 1..-1, as GUI y grows downwards. With
    // a height of 600, y = 150 gives 1 - 300/600 = 0.5.
    Matrix4x4 m = Matrix4x4::identity;
    m.m[0][0] = 2.0f / width;
    m.m[0][3] = -1.0f;
    m.m[1][1] = -2.0f / height;
    m.m[1][3] = 1.0f;
    return m;
}

// Must be called before pushing vertices: it flushes those queued under the old texture or
// material, which would otherwise be drawn with the new one.
void Use(const Texture* texture, const Material* material = nullptr) {
    OverlayState& s = overlay();
    if ((s.texture != texture || s.material != material) && !s.batch.empty()) Overlay::Flush();
    s.texture = texture;
    s.material = material;
}

void Push(Vector3 p, float u, float v, Color c) {
    overlay().batch.push_back({p.x, p.y, p.z, u, v, c.r, c.g, c.b, c.a});
}

/// Two triangles over the corners (top-left, top-right, bottom-right, bottom-left) with their texture
/// coordinates.
void Quad(const Vector3 (&corners)[4], const Vector2 (&uv)[4], Color c) {
    for (int k : {0, 1, 2, 0, 2, 3}) Push(corners[k], uv[k].x, uv[k].y, c);
}

struct PlacedGlyph {
    CharacterInfo info;
    Font* font;
    Color color;
    // The pen position from the line's left edge, before the glyph's own offset is added.
    float x;
};

struct Line {
    std::vector<PlacedGlyph> glyphs;
    float width = 0.0f;
    float ascent = 0.0f;
    float height = 0.0f;
};

/// The lines of the text, laid out into room kept from call to call: valid until the next layout.
std::span<const Line> Layout(std::span<const Overlay::TextRun> runs, float maxWidth) {
    static std::vector<Line> lines;
    size_t used = 0;
    auto next = [&]() -> Line& {
        // Line objects are reused so their glyph storage keeps its capacity. Growing the vector
        // can move every Line, so pointers taken before next() are stale afterwards.
        if (used == lines.size()) lines.emplace_back();
        Line& line = lines[used++];
        line.glyphs.clear();
        line.width = line.ascent = line.height = 0.0f;
        return line;
    };
    next();
    size_t lastSpace = 0;  // glyph index after the last space of the line, 0 for none
    for (const Overlay::TextRun& run : runs) {
        Font* font = (run.bold ? Font::DefaultBold() : Font::Default()).get();
        int size = std::max(1, run.size);
        float ascent = font->Ascent(size), height = font->LineHeight(size);
        auto grow = [&](Line& line) {
            line.ascent = std::max(line.ascent, ascent);
            line.height = std::max(line.height, height);
        };
        // Applied before any character is read, so a run with no visible glyphs still gives its
        // line a height.
        grow(lines[used - 1]);
        for (size_t at = 0; at < run.text.size();) {
            char32_t ch = Font::NextCharacter(run.text, at);
            if (ch == '\n') {
                // The new line takes the current font's height at once, so a blank line between
                // two newlines still takes up space.
                grow(next());
                lastSpace = 0;
                continue;
            }
            CharacterInfo info;
            if (!font->GetCharacterInfo(ch, info, size)) continue;
            Line* line = &lines[used - 1];
            // Wraps only at a space already on the line: a single word wider than maxWidth
            // overflows instead of being split. A space never starts a wrap, and maxWidth 0 turns
            // wrapping off.
            if (maxWidth > 0 && line->width + info.advance > maxWidth && lastSpace > 0 && ch != ' ') {
                // Move the word after the last space to a new line.
                size_t from = used - 1;
                Line& fresh = next();
                // Fetched again by index because next() may have reallocated the lines.
                line = &lines[from];
                fresh.glyphs.assign(line->glyphs.begin() + static_cast<long>(lastSpace), line->glyphs.end());
                line->glyphs.resize(lastSpace);
                line->width = line->glyphs.empty() ? 0.0f : line->glyphs.back().x + line->glyphs.back().info.advance;
                // Slides the moved word to the left edge. With maxWidth 100 and advances of 20,
                // the second b of "aaa bbb" overflows: the first b moves from x = 80 to 0, and the
                // second lands at 20. If the word's first character overflows, there is nothing to
                // move and the new line starts empty.
                float shift = fresh.glyphs.empty() ? 0.0f : fresh.glyphs.front().x;
                for (PlacedGlyph& g : fresh.glyphs) g.x -= shift;
                fresh.width = fresh.glyphs.empty() ? 0.0f : fresh.glyphs.back().x + fresh.glyphs.back().info.advance;
                // The moved glyphs may come from an earlier, larger run, so the new line inherits
                // the old line's full ascent and height.
                fresh.ascent = line->ascent;
                fresh.height = line->height;
                line = &fresh;
                lastSpace = 0;
            }
            line->glyphs.push_back({info, font, run.color, line->width});
            line->width += info.advance;
            if (ch == ' ') lastSpace = line->glyphs.size();
        }
    }
    return std::span<const Line>(lines.data(), used);
}

}  // namespace

bool Overlay::active() { return overlay().active; }

void Overlay::DrawTexture(const Rect& rect, const Texture* texture, const Rect& uv, Color color,
                          const Matrix4x4& matrix) {
    if (!active()) return;
    Use(texture);
    Vector3 corners[4] = {matrix.MultiplyPoint3x4(Vector3(rect.xMin(), rect.yMin(), 0)),
                          matrix.MultiplyPoint3x4(Vector3(rect.xMax(), rect.yMin(), 0)),
                          matrix.MultiplyPoint3x4(Vector3(rect.xMax(), rect.yMax(), 0)),
                          matrix.MultiplyPoint3x4(Vector3(rect.xMin(), rect.yMax(), 0))};
    // The top corners take the upper v, because v grows upwards in the texture while GUI y grows
    // downwards.
    Vector2 coords[4] = {{uv.xMin(), uv.yMax()}, {uv.xMax(), uv.yMax()}, {uv.xMax(), uv.yMin()},
                         {uv.xMin(), uv.yMin()}};
    Quad(corners, coords, color);
}

void Overlay::DrawMaterial(const Rect& rect, const Material& material, Color color) {
    if (!active()) return;
    // Without a library shader of that name, the material is drawn as a plain picture of its main
    // texture.
    if (!ShaderLibrary::Find(material.shader)) {
        DrawTexture(rect, material.FindTexture("_MainTex"), Rect(0, 0, 1, 1), color);
        return;
    }
    Use(nullptr, &material);
    Vector3 corners[4] = {Vector3(rect.xMin(), rect.yMin(), 0), Vector3(rect.xMax(), rect.yMin(), 0),
                          Vector3(rect.xMax(), rect.yMax(), 0), Vector3(rect.xMin(), rect.yMax(), 0)};
    Vector2 coords[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    Quad(corners, coords, color);
}

void Overlay::DrawCircle(Vector2 centre, float radius, Color color) {
    if (!active()) return;
    Use(nullptr);
    constexpr int kSegments = 40;
    for (int i = 0; i < kSegments; ++i) {
        // Each step covers 9 degrees, and a1 of one segment is computed like a0 of the next, so
        // neighbouring triangles share an edge.
        float a0 = 6.2831853f * i / kSegments, a1 = 6.2831853f * (i + 1) / kSegments;
        Push(Vector3(centre.x, centre.y, 0), 0, 0, color);
        Push(Vector3(centre.x + radius * std::cos(a0), centre.y + radius * std::sin(a0), 0), 0, 0, color);
        Push(Vector3(centre.x + radius * std::cos(a1), centre.y + radius * std::sin(a1), 0), 0, 0, color);
    }
}

// Does not check active(), so text can be measured outside a frame. The result is the widest line
// by the sum of line heights.
Vector2 Overlay::MeasureText(std::span<const TextRun> runs, float maxWidth) {
    Vector2 size;
    for (const Line& line : Layout(runs, maxWidth)) {
        size.x = std::max(size.x, line.width);
        size.y += line.height;
    }
    return size;
}

Vector2 Overlay::DrawText(const Rect& rect, std::span<const TextRun> runs, Anchor anchor, bool wrap,
                          const Matrix4x4& matrix) {
    if (!active()) return Vector2::zero;
    std::span<const Line> lines = Layout(runs, wrap ? rect.width : 0.0f);
    Vector2 size;
    for (const Line& line : lines) {
        size.x = std::max(size.x, line.width);
        size.y += line.height;
    }
    // The anchor value counts row by row, three to a row: 5 gives column 2 and row 1, which is
    // right-aligned and vertically centred.
    int column = static_cast<int>(anchor) % 3, row = static_cast<int>(anchor) / 3;
    float top = row == 0 ? rect.yMin() : row == 1 ? rect.yMin() + (rect.height - size.y) * 0.5f : rect.yMax() - size.y;
    for (const Line& line : lines) {
        float left = column == 0   ? rect.xMin()
                     : column == 1 ? rect.xMin() + (rect.width - line.width) * 0.5f
                                   : rect.xMax() - line.width;
        // Whole pixels keep the glyphs sharp.
        float baseline = std::round(top + line.ascent);
        left = std::round(left);
        for (const PlacedGlyph& g : line.glyphs) {
            // Glyphs without a picture are skipped; their advance is already part of the positions
            // of those that follow.
            if (g.info.vert.width <= 0) continue;
            // vert.y is the top edge above the baseline and vert.height is negative. With baseline
            // 100, vert.y 12 and height -15, the box runs from y = 88 to 103.
            Rect box(left + g.x + g.info.vert.x, baseline - g.info.vert.y, g.info.vert.width, -g.info.vert.height);
            DrawTexture(box, &g.font->atlas(), g.info.uv, g.color, matrix);
        }
        // `top` itself is never rounded, so rounding errors do not add up from line to line.
        top += line.height;
    }
    return size;
}

void Overlay::PushClip(const Rect& rect) {
    OverlayState& s = overlay();
    // What is queued belongs to the previous clip and has to be drawn before the stack changes.
    if (!s.batch.empty()) Flush();
    Rect clip = rect;
    if (!s.clips.empty()) {
        const Rect& outer = s.clips.back();
        float x0 = std::max(clip.xMin(), outer.xMin()), y0 = std::max(clip.yMin(), outer.yMin());
        float x1 = std::min(clip.xMax(), outer.xMax()), y1 = std::min(clip.yMax(), outer.yMax());
        // Nested clips can only shrink: 50..150 inside 0..100 becomes 50..100. Clips that do not
        // overlap get size 0 instead of a negative one.
        clip = Rect(x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0));
    }
    s.clips.push_back(clip);
}

void Overlay::PopClip() {
    OverlayState& s = overlay();
    if (!s.batch.empty()) Flush();
    // A pop on an empty stack is ignored.
    if (!s.clips.empty()) s.clips.pop_back();
}

void Overlay::AddLayer(std::function<void()> draw) { overlay().layers.push_back(std::move(draw)); }

void Overlay::BeginFrame() {
    OverlayState& s = overlay();
    s.active = Graphics::screenWanted();
    s.batch.clear();
    s.clips.clear();
    s.texture = nullptr;
    s.material = nullptr;
}

void Overlay::EndFrame() {
    OverlayState& s = overlay();
    // Layers run before the final flush and while the overlay is still active, so their drawing
    // lands on top of the frame's.
    for (auto& layer : s.layers) layer();
    Flush();
    s.active = false;
}

void Overlay::Flush() {
    OverlayState& s = overlay();
    if (s.batch.empty()) return;
    RenderTexture& screen = Graphics::screen();
    float w = static_cast<float>(screen.width()), h = static_cast<float>(screen.height());
    GpuDraw::Quads quads;
    quads.vertices = s.batch.data();
    quads.count = static_cast<int>(s.batch.size());
    quads.matrix = GuiToClip(w, h);
    quads.texture = s.texture;
    quads.mode = GpuDraw::TextureMode::Picture;
    quads.viewport = Rect(0, 0, w, h);
    if (s.material) {
        quads.code.code = ShaderLibrary::Find(s.material->shader);
        quads.code.material = s.material;
    }
    if (!s.clips.empty()) {
        // The clip is flipped to count y from the bottom: on a screen 600 high, a clip from y =
        // 100 to 150 starts at 600 - 150 = 450.
        const Rect& c = s.clips.back();
        // An empty clip would mean "no clip" to the draw: keep one pixel off screen instead.
        quads.clip = c.width > 0 && c.height > 0 ? Rect(c.x, h - c.yMax(), c.width, c.height) : Rect(-2, -2, 1, 1);
    }
    GpuDraw::DrawQuads(quads, screen);
    // Cleared only after the draw, since quads.vertices points into the batch.
    s.batch.clear();
}

}  // namespace engine
