#pragma once
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

namespace engine {

class Font;
class Material;
class Texture;

/// What is drawn over the cameras' image in screen space: the immediate-mode GUI during its pass, then the UI
/// canvas. Positions are GUI coordinates: pixels of the screen, y down from its top edge. Nothing is drawn in
/// frames whose screen image nobody reads (see Camera); calls then cost nothing but their layout.
class Overlay {
public:
    /// One piece of text with one look; the text stays the caller's.
    struct TextRun {
        std::string_view text;
        Color color = Color::white;
        int size = 16;  ///< pixels
        bool bold = false;
    };
    /// Where text sits in its rectangle.
    enum class Anchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft,
                        LowerCenter, LowerRight };

    /// The screen image is drawn this frame.
    static bool active();
    /// `uv` is the part of the texture shown (bottom-left corner and size in texture coordinates); a null
    /// texture fills the rectangle with `color`. `matrix` turns GUI coordinates (rotations about a point).
    static void DrawTexture(const Rect& rect, const Texture* texture, const Rect& uv, Color color,
                            const Matrix4x4& matrix = Matrix4x4::identity);
    static void DrawRect(const Rect& rect, Color color) { DrawTexture(rect, nullptr, Rect(0, 0, 1, 1), color); }
    /// The rectangle drawn by the material's shader code (ShaderLibrary), its texture coordinates running over
    /// it and `color` as its vertex colour; without code, its main texture tinted by `color`.
    static void DrawMaterial(const Rect& rect, const Material& material, Color color);
    /// A filled circle (the joystick's ring and knob).
    static void DrawCircle(Vector2 centre, float radius, Color color);
    /// Text laid out in `rect`: lines break at "\n" and, with `wrap`, between words that would pass its right
    /// edge. Returns the size of the laid-out text.
    static Vector2 DrawText(const Rect& rect, std::span<const TextRun> runs, Anchor anchor, bool wrap = true,
                            const Matrix4x4& matrix = Matrix4x4::identity);
    static Vector2 DrawText(const Rect& rect, const TextRun& run, Anchor anchor, bool wrap = true,
                            const Matrix4x4& matrix = Matrix4x4::identity) {
        return DrawText(rect, std::span<const TextRun>(&run, 1), anchor, wrap, matrix);
    }
    /// The size the text would take (nothing drawn).
    static Vector2 MeasureText(std::span<const TextRun> runs, float maxWidth);

    /// Draws only inside `rect` until the matching PopClip (clips nest by intersection).
    static void PushClip(const Rect& rect);
    static void PopClip();

    /// Adds a pass drawn at the end of every frame's GUI pass, before the screen image is finished (the UI
    /// canvas).
    static void AddLayer(std::function<void()> draw);
    /// The frame's GUI pass begins / has ended: the layers draw and everything is handed to the screen.
    static void BeginFrame();
    static void EndFrame();
    /// Draws what is queued.
    static void Flush();
};

}  // namespace engine
