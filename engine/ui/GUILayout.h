#pragma once
#include <string_view>

namespace engine {

/// Automatic layout for the immediate-mode GUI: controls are placed one under the other.
class GUILayout {
public:
    static void Label(std::string_view text);
};

}  // namespace engine
