#pragma once
#include <string_view>

namespace GV {

/// The one-line help of the tools and demos: a box 25 pixels high across the bottom of the screen.
struct HelpBar {
    static void Draw(std::string_view text);
};

}  // namespace GV
