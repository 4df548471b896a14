#pragma once
#include <map>
#include <string>
#include <string_view>

#include "engine/math/Color.h"
#include "engine/math/Vector4.h"

namespace engine {

/// A material: a shader name and its property table. Shared between renderers through std::shared_ptr; a
/// renderer's own copy comes from Renderer::material(). Headless: nothing draws it, tests read the table.
class Material {
public:
    explicit Material(std::string name = "Material", std::string shader = "Standard");

    std::string name;
    std::string shader;

    void SetFloat(std::string_view property, float value);
    /// 0 when the material has no such float.
    float GetFloat(std::string_view property) const;
    void SetColor(std::string_view property, Color value);
    /// Clear (all zero) when the material has no such colour.
    Color GetColor(std::string_view property) const;
    void SetVector(std::string_view property, Vector4 value);
    Vector4 GetVector(std::string_view property) const;
    bool HasProperty(std::string_view property) const;

    /// The main colour, the property "_Color".
    Color color() const { return GetColor("_Color"); }
    void setColor(Color c) { SetColor("_Color", c); }

private:
    std::map<std::string, float, std::less<>> floats_;
    std::map<std::string, Color, std::less<>> colors_;
    std::map<std::string, Vector4, std::less<>> vectors_;
};

}  // namespace engine
