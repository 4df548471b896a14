#pragma once
#include <string_view>

#include "engine/math/Rect.h"

namespace engine {
class Font;
}

/// Draws a string in the immediate-mode GUI straight from its font's texture, glyph by glyph, the baseline at
/// the top of `r1` and the first glyph at its left edge (meant to be made during a GUI pass). A font whose
/// material has no main texture draws nothing; characters the font lacks are skipped.
class TexturedGUILabel {
public:
    TexturedGUILabel(engine::Rect r1, std::string_view s, engine::Font& f);
};
