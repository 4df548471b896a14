#pragma once
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector4.h"

namespace engine {

class Shader;
class Texture;

/// A material: a shader name and its property table. Shared between renderers through std::shared_ptr; a
/// renderer's own copy comes from Renderer::material(). The renderer's built-in look reads its colour "_Color",
/// its main texture and its render queue; the project's own shaders read whatever they name (ShaderLibrary).
class Material {
public:
    explicit Material(std::string name = "Material", std::string shader = "Standard");
    /// A material of `shader` named after it.
    explicit Material(const Shader& shader);

    std::string name;
    std::string shader;
    /// Drawing order: below 2500 opaque (drawn before the sky), from 2500 on transparent (after it, blended).
    int renderQueue = 2000;

    void SetFloat(std::string_view property, float value);
    /// 0 when the material has no such float.
    float GetFloat(std::string_view property) const;
    void SetInt(std::string_view property, int value) { SetFloat(property, static_cast<float>(value)); }
    void SetColor(std::string_view property, Color value);
    /// Clear (all zero) when the material has no such colour.
    Color GetColor(std::string_view property) const;
    void SetVector(std::string_view property, Vector4 value);
    Vector4 GetVector(std::string_view property) const;
    void SetMatrix(std::string_view property, const Matrix4x4& value);
    /// Identity when the material has no such matrix.
    Matrix4x4 GetMatrix(std::string_view property) const;
    void SetTexture(std::string_view property, std::shared_ptr<Texture> texture);
    /// Null when the material has no such texture.
    std::shared_ptr<Texture> GetTexture(std::string_view property) const;
    bool HasTexture(std::string_view property) const;
    /// Tiling and offset of a texture property: (1, 1) and (0, 0) until set.
    void SetTextureScale(std::string_view property, Vector2 scale);
    Vector2 GetTextureScale(std::string_view property) const;
    void SetTextureOffset(std::string_view property, Vector2 offset);
    Vector2 GetTextureOffset(std::string_view property) const;
    bool HasProperty(std::string_view property) const;
    /// The value into `out` when the material has it (what the renderer reads, without copies).
    bool FindFloat(std::string_view property, float& out) const;
    bool FindColor(std::string_view property, Color& out) const;
    bool FindVector(std::string_view property, Vector4& out) const;
    bool FindMatrix(std::string_view property, Matrix4x4& out) const;
    /// Null when the material has no such texture.
    const Texture* FindTexture(std::string_view property) const;

    void EnableKeyword(std::string_view keyword);
    void DisableKeyword(std::string_view keyword);
    bool IsKeywordEnabled(std::string_view keyword) const { return keywords_.contains(keyword); }

    /// The main colour, the property "_Color".
    Color color() const { return GetColor("_Color"); }
    void setColor(Color c) { SetColor("_Color", c); }
    /// The main texture, the property "_MainTex".
    std::shared_ptr<Texture> mainTexture() const { return GetTexture("_MainTex"); }
    void setMainTexture(std::shared_ptr<Texture> texture) { SetTexture("_MainTex", std::move(texture)); }

private:
    std::map<std::string, float, std::less<>> floats_;
    std::map<std::string, Color, std::less<>> colors_;
    std::map<std::string, Vector4, std::less<>> vectors_;
    std::map<std::string, Matrix4x4, std::less<>> matrices_;
    std::map<std::string, std::shared_ptr<Texture>, std::less<>> textures_;
    std::map<std::string, Vector2, std::less<>> textureScales_;
    std::map<std::string, Vector2, std::less<>> textureOffsets_;
    std::set<std::string, std::less<>> keywords_;
};

}  // namespace engine
