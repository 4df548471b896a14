#pragma once
#include <map>
#include <string>
#include <string_view>

#include "engine/math/Color.h"

namespace engine {

/// Per-renderer overrides of material properties: applying a block to one renderer changes neither the shared
/// material nor any other renderer. A plain value, copied into the renderer by Renderer::SetPropertyBlock.
class MaterialOverrides {
public:
    void SetFloat(std::string_view property, float value);
    /// 0 when the block has no such float.
    float GetFloat(std::string_view property) const;
    bool HasFloat(std::string_view property) const { return floats_.contains(property); }
    void SetColor(std::string_view property, Color value);
    Color GetColor(std::string_view property) const;
    bool HasColor(std::string_view property) const { return colors_.contains(property); }
    /// The value into `out` when the block has it.
    bool FindFloat(std::string_view property, float& out) const;
    bool FindColor(std::string_view property, Color& out) const;
    void Clear();
    bool isEmpty() const { return floats_.empty() && colors_.empty(); }

private:
    std::map<std::string, float, std::less<>> floats_;
    std::map<std::string, Color, std::less<>> colors_;
};

}  // namespace engine
