#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Rect.h"

namespace engine {

/// The immediate-mode GUI, called from OnGuiPass. Headless: every label drawn in a GUI pass is recorded with the
/// colour it was drawn in; the record of a pass is kept until the next pass begins, so tests read what the last
/// frame showed. The colour returns to white at the start of every pass.
class GUI {
public:
    struct LabelRecord {
        std::string text;
        Color color;
        Rect position;  ///< zero for labels laid out by GUILayout
    };

    static Color color;

    static void Label(Rect position, std::string_view text);
    /// The labels of the last GUI pass, in the order drawn.
    static const std::vector<LabelRecord>& labels();
    /// True when a label of the last pass is exactly `text`.
    static bool Shows(std::string_view text);

    /// Records a label (used by GUILayout).
    static void Record(std::string_view text, Rect position);

    /// A push button: its caption is recorded like a label; true in the GUI pass in which the player pressed it.
    static bool Button(Rect position, std::string_view text);
    /// Headless: the player presses the button captioned `text` in the next GUI pass that draws it.
    static void PressButton(std::string_view text);
};

}  // namespace engine
