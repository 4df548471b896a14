#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector4.h"

namespace engine {

class Texture;

/// A shader: its name and its tags (such as "RenderType"), and the table of global shader values every shader
/// can read. The project's own shaders carry their code and tags in the ShaderLibrary; any other name is drawn by
/// the renderer's built-in look.
class Shader {
public:
    explicit Shader(std::string name);

    std::string name;
    /// Tags of the shader, "RenderType" = "Opaque" unless changed.
    std::map<std::string, std::string, std::less<>> tags;
    /// The tag's value, or "" when the shader has no such tag.
    std::string GetTag(std::string_view tag) const;

    /// The shader named `name`, with the tags its code gives; every name finds one, the same object each time.
    static std::shared_ptr<Shader> Find(std::string_view name);

    /// A stable number for a property name (the same name gives the same number).
    static int PropertyToID(std::string_view name);
    /// The name of a number from PropertyToID; "" when unknown.
    static const std::string& IDToName(int id);

    static void SetGlobalFloat(std::string_view name, float value);
    static void SetGlobalInt(std::string_view name, int value) { SetGlobalFloat(name, static_cast<float>(value)); }
    static void SetGlobalVector(std::string_view name, Vector4 value);
    static void SetGlobalColor(std::string_view name, Color value);
    static void SetGlobalMatrix(std::string_view name, const Matrix4x4& value);
    static void SetGlobalTexture(std::string_view name, std::shared_ptr<Texture> value);
    /// 0, zero, clear, identity or null when never set.
    static float GetGlobalFloat(std::string_view name);
    /// The global float into `out` when it was set.
    static bool FindGlobalFloat(std::string_view name, float& out);
    static Vector4 GetGlobalVector(std::string_view name);
    static Color GetGlobalColor(std::string_view name);
    static Matrix4x4 GetGlobalMatrix(std::string_view name);
    static std::shared_ptr<Texture> GetGlobalTexture(std::string_view name);
    /// The global texture without a copy of its owner (the renderer's read); null when never set.
    static const Texture* FindGlobalTexture(std::string_view name);
    /// How often the global `name` was written, of any kind (tests).
    static int GlobalWrites(std::string_view name);

    static void EnableKeyword(std::string_view keyword);
    static void DisableKeyword(std::string_view keyword);
    static bool IsKeywordEnabled(std::string_view keyword);

    /// Forgets every global value, keyword and found shader (the runtime's reset).
    static void ResetGlobals();
};

}  // namespace engine
