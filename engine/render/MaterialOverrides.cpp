/*
 * Keeps float and colour values by property name in two independent maps, where setting a name
 * again replaces its value. Get methods turn a missing name into zero or the clear colour; Find
 * methods tell a missing value from a stored zero.
 */
#include "engine/render/MaterialOverrides.h"

namespace engine {

void MaterialOverrides::SetFloat(std::string_view property, float value) {
    floats_.insert_or_assign(std::string(property), value);
}

float MaterialOverrides::GetFloat(std::string_view property) const {
    auto it = floats_.find(property);
    return it == floats_.end() ? 0.0f : it->second;
}

void MaterialOverrides::SetColor(std::string_view property, Color value) {
    colors_.insert_or_assign(std::string(property), value);
}

Color MaterialOverrides::GetColor(std::string_view property) const {
    auto it = colors_.find(property);
    return it == colors_.end() ? Color::clear : it->second;
}

// Leaves `out` untouched on a miss, so a value read beforehand survives when there is no override.
bool MaterialOverrides::FindFloat(std::string_view property, float& out) const {
    auto it = floats_.find(property);
    if (it == floats_.end()) return false;
    out = it->second;
    return true;
}

bool MaterialOverrides::FindColor(std::string_view property, Color& out) const {
    auto it = colors_.find(property);
    if (it == colors_.end()) return false;
    out = it->second;
    return true;
}

void MaterialOverrides::Clear() {
    floats_.clear();
    colors_.clear();
}

}  // namespace engine
