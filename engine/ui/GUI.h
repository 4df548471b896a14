#pragma once
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

namespace engine {

class Texture;

/// The immediate-mode GUI, called from OnGuiPass. Positions are screen pixels, y down from the top edge; each
/// call draws at once over the cameras' image (when the frame's screen image is drawn). Every label, box and
/// button caption drawn in a GUI pass is also recorded with the colour it was drawn in; the record of a pass is
/// kept until the next pass begins, so tests read what the last frame showed. The colour returns to white and
/// the matrix to the identity at the start of every pass.
class GUI {
public:
    struct LabelRecord {
        std::string text;
        Color color;
        Rect position;  ///< zero for labels laid out by GUILayout
    };

    /// How a control's text is set.
    struct Style {
        int fontSize = 14;
        bool bold = false;
        bool wordWrap = true;
        /// 0 upper left ... 4 middle centre ... 8 lower right (rows first).
        int alignment = 0;
    };

    /// Tints everything drawn (text, boxes, textures).
    static Color color;
    /// Turns GUI positions before they are drawn (Rotate, TexturedGUILabel).
    static Matrix4x4 matrix;

    static void Label(Rect position, std::string_view text);
    static void Label(Rect position, std::string_view text, const Style& style);
    /// A dark box with its caption centred in it.
    static void Box(Rect position, std::string_view text);
    /// Draws `texture` stretched over `position`; nothing for a null texture.
    static void DrawTexture(Rect position, const std::shared_ptr<Texture>& texture);
    /// Draws the part `texCoords` of `texture` (bottom-left corner and size, in texture coordinates; a negative
    /// size reads it mirrored) into `position`.
    static void DrawTextureWithTexCoords(Rect position, const Texture* texture, Rect texCoords);
    /// Turns `matrix` by `angle` degrees (clockwise on screen) about `pivot`.
    static void Rotate(float angle, Vector2 pivot);

    /// The labels of the last GUI pass, in the order drawn.
    static std::span<const LabelRecord> labels();
    /// True when a label of the last pass is exactly `text`.
    static bool Shows(std::string_view text);

    /// Records a label (used by GUILayout).
    static void Record(std::string_view text, Rect position);

    /// A push button drawn as a box with its caption: true in the GUI pass in which the player pressed it.
    static bool Button(Rect position, std::string_view text);
    /// Headless: the player presses the button captioned `text` in the next GUI pass that draws it.
    static void PressButton(std::string_view text);
};

}  // namespace engine
