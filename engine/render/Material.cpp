/*
 * Stores a material's properties in a separate map per value type, keyed by property name. Setters
 * insert or overwrite. Getters go through Lookup and return a fallback for a missing name, while
 * the Find methods report whether the name was there. The tables are independent, so one name can
 * hold a float and a colour at the same time.
 */
#include "engine/render/Material.h"

#include "engine/render/Shader.h"
#include "engine/render/Texture.h"

namespace engine {

namespace {
template <class Map, class T>
T Lookup(const Map& map, std::string_view key, T fallback) {
    // The maps compare with std::less<>, so find takes the string_view directly and a read builds
    // no temporary std::string. Only the setters allocate a key.
    auto it = map.find(key);
    return it == map.end() ? fallback : it->second;
}
template <class Map, class T>
bool Find(const Map& map, std::string_view key, T& out) {
    // `out` is written only on a hit, so a caller can preload it with a default and ignore the
    // result.
    auto it = map.find(key);
    if (it == map.end()) return false;
    out = it->second;
    return true;
}
}  // namespace

Material::Material(std::string name_, std::string shader_) : name(std::move(name_)), shader(std::move(shader_)) {}

Material::Material(const Shader& s) : name(s.name), shader(s.name) {}

void Material::SetFloat(std::string_view property, float value) {
    floats_.insert_or_assign(std::string(property), value);
}

float Material::GetFloat(std::string_view property) const { return Lookup(floats_, property, 0.0f); }

void Material::SetColor(std::string_view property, Color value) {
    colors_.insert_or_assign(std::string(property), value);
}

Color Material::GetColor(std::string_view property) const { return Lookup(colors_, property, Color::clear); }

void Material::SetVector(std::string_view property, Vector4 value) {
    vectors_.insert_or_assign(std::string(property), value);
}

Vector4 Material::GetVector(std::string_view property) const { return Lookup(vectors_, property, Vector4{}); }

void Material::SetMatrix(std::string_view property, const Matrix4x4& value) {
    matrices_.insert_or_assign(std::string(property), value);
}

Matrix4x4 Material::GetMatrix(std::string_view property) const {
    return Lookup(matrices_, property, Matrix4x4::identity);
}

void Material::SetTexture(std::string_view property, std::shared_ptr<Texture> texture) {
    textures_.insert_or_assign(std::string(property), std::move(texture));
}

std::shared_ptr<Texture> Material::GetTexture(std::string_view property) const {
    return Lookup(textures_, property, std::shared_ptr<Texture>());
}

// Looks at the pointer, not the entry: after SetTexture(name, nullptr) this is false, while
// HasProperty(name) is true.
bool Material::HasTexture(std::string_view property) const { return GetTexture(property) != nullptr; }

void Material::SetTextureScale(std::string_view property, Vector2 scale) {
    textureScales_.insert_or_assign(std::string(property), scale);
}

Vector2 Material::GetTextureScale(std::string_view property) const {
    return Lookup(textureScales_, property, Vector2{1.0f, 1.0f});
}

void Material::SetTextureOffset(std::string_view property, Vector2 offset) {
    textureOffsets_.insert_or_assign(std::string(property), offset);
}

Vector2 Material::GetTextureOffset(std::string_view property) const {
    return Lookup(textureOffsets_, property, Vector2{});
}

// Texture scales, offsets and keywords do not count: a name given only a tiling is still reported
// as absent.
bool Material::HasProperty(std::string_view property) const {
    return floats_.contains(property) || colors_.contains(property) || vectors_.contains(property) ||
           matrices_.contains(property) || textures_.contains(property);
}

bool Material::FindFloat(std::string_view property, float& out) const { return Find(floats_, property, out); }
bool Material::FindColor(std::string_view property, Color& out) const { return Find(colors_, property, out); }
bool Material::FindVector(std::string_view property, Vector4& out) const { return Find(vectors_, property, out); }
bool Material::FindMatrix(std::string_view property, Matrix4x4& out) const { return Find(matrices_, property, out); }

// Returns a borrowed pointer without touching the reference count. It stays valid only while
// something, such as this entry, still owns the texture.
const Texture* Material::FindTexture(std::string_view property) const {
    auto it = textures_.find(property);
    return it == textures_.end() ? nullptr : it->second.get();
}

void Material::EnableKeyword(std::string_view keyword) { keywords_.emplace(keyword); }

// Disabling a keyword that is not enabled does nothing, and enabling one twice stores it once, so
// calls need no pairing.
void Material::DisableKeyword(std::string_view keyword) {
    auto it = keywords_.find(keyword);
    if (it != keywords_.end()) keywords_.erase(it);
}

}  // namespace engine
