#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"

namespace engine {

/// Rich-text markup: <color=#RRGGBB[AA]> or <color=name>, <b>, <i>, <u> and <size=N>, each closed by its
/// </tag>. Anything else that looks like a tag (an unknown or malformed one) is shown as written.
class RichText {
public:
    /// One piece of text with one look.
    struct Run {
        std::string text;
        std::optional<Color> color;  ///< none: the label's own colour
        bool bold = false;
        bool italic = false;
        bool underline = false;
        std::optional<float> size;
    };

    static std::vector<Run> Parse(std::string_view markup);
    /// The text a reader sees, without the markup.
    static std::string PlainText(std::string_view markup);
    /// "#RRGGBB" or "#RRGGBBAA" (hex, either case), or a colour name ("red", "white", ...).
    static std::optional<Color> ParseColor(std::string_view value);
};

}  // namespace engine
