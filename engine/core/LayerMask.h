#pragma once
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

/// The 32 layers: names are project settings (0 "Default", 1 "TransparentFX", 2 "Ignore Raycast", 4 "Water",
/// 5 "UI" unless renamed); a mask has bit n set for layer n.
struct LayerMask {
    int value = 0;

    constexpr LayerMask() = default;
    constexpr LayerMask(int v) : value(v) {}
    constexpr operator int() const { return value; }

    /// The layer named `name`, or -1.
    static int NameToLayer(std::string_view name);
    /// The name of `layer`, or "" when unnamed or out of range.
    static std::string LayerToName(int layer);
    static int GetMask(std::initializer_list<std::string_view> names);
    /// Names a layer (the project's layer settings); an empty name clears it.
    static void SetLayerName(int layer, std::string name);
    static void ResetNames();
};

}  // namespace engine
