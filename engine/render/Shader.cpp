/*
 * Backs the static side of Shader with one lazily created set of tables: global values by kind,
 * keywords, shaders found by name, and property ids. Setters go through Write, which also counts
 * the write, and getters through Read, which supplies a fallback for a name never set. Find takes
 * a shader's tags from the ShaderLibrary the first time a name is asked for and hands out that
 * object from then on. A reset empties everything except the property ids.
 */
#include "engine/render/Shader.h"

#include <set>
#include <vector>

#include "engine/core/FrameHooks.h"
#include "engine/render/ShaderLibrary.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {

// The transparent comparator lets a string_view be looked up without building a string.
template <class T>
using Table = std::map<std::string, T, std::less<>>;

struct Globals {
    Table<float> floats;
    Table<Vector4> vectors;
    Table<Matrix4x4> matrices;
    Table<std::shared_ptr<Texture>> textures;
    // One count per name across all kinds: a float and then a matrix written to the same name give
    // 2, and both values stay, each in its own table.
    Table<int> writes;
    std::set<std::string, std::less<>> keywords;
    Table<std::shared_ptr<Shader>> shaders;
    Table<int> ids;
    // Inverse of `ids`: the name with id n stands at index n, so the two must change together.
    std::vector<std::string> names;
};

Globals& globals() {
    static Globals g;
    // Runs once, on the first use of the tables, so the reset hook is registered a single time.
    static const bool hooked = (FrameHooks::Add(FrameHooks::Point::Reset, [] { Shader::ResetGlobals(); }), true);
    (void)hooked;
    return g;
}

template <class T>
void Write(Table<T>& table, std::string_view name, T value) {
    table.insert_or_assign(std::string(name), std::move(value));
    ++globals().writes[std::string(name)];
}

template <class T>
T Read(const Table<T>& table, std::string_view name, T fallback) {
    auto it = table.find(name);
    return it == table.end() ? fallback : it->second;
}

}  // namespace

Shader::Shader(std::string name_) : name(std::move(name_)) { tags["RenderType"] = "Opaque"; }

std::string Shader::GetTag(std::string_view tag) const { return Read(tags, tag, std::string()); }

std::shared_ptr<Shader> Shader::Find(std::string_view name) {
    auto& shaders = globals().shaders;
    auto it = shaders.find(name);
    // A found shader keeps the tags copied at its first lookup; code defined later under that name
    // shows only after a reset.
    if (it != shaders.end()) return it->second;
    auto shader = std::make_shared<Shader>(std::string(name));
    if (const ShaderCode* code = ShaderLibrary::Find(name))
        for (const auto& [tag, value] : code->tags) shader->tags[tag] = value;
    shaders.emplace(std::string(name), shader);
    return shader;
}

int Shader::PropertyToID(std::string_view name) {
    auto& g = globals();
    auto it = g.ids.find(name);
    if (it != g.ids.end()) return it->second;
    // The next free index is the id: the first name gets 0, the second 1.
    int id = static_cast<int>(g.names.size());
    g.names.emplace_back(name);
    g.ids.emplace(std::string(name), id);
    return id;
}

const std::string& Shader::IDToName(int id) {
    static const std::string none;
    auto& names = globals().names;
    return id >= 0 && id < static_cast<int>(names.size()) ? names[static_cast<size_t>(id)] : none;
}

void Shader::SetGlobalFloat(std::string_view name, float value) { Write(globals().floats, name, value); }
void Shader::SetGlobalVector(std::string_view name, Vector4 value) { Write(globals().vectors, name, value); }
// Colours share the vector table, so a colour and a vector of the same name overwrite each other.
void Shader::SetGlobalColor(std::string_view name, Color value) { SetGlobalVector(name, static_cast<Vector4>(value)); }
void Shader::SetGlobalMatrix(std::string_view name, const Matrix4x4& value) { Write(globals().matrices, name, value); }
void Shader::SetGlobalTexture(std::string_view name, std::shared_ptr<Texture> value) {
    Write(globals().textures, name, std::move(value));
}

float Shader::GetGlobalFloat(std::string_view name) { return Read(globals().floats, name, 0.0f); }
// Tells a global set to 0 from one never set; `out` is left untouched in the second case.
bool Shader::FindGlobalFloat(std::string_view name, float& out) {
    auto& floats = globals().floats;
    auto it = floats.find(name);
    if (it == floats.end()) return false;
    out = it->second;
    return true;
}
Vector4 Shader::GetGlobalVector(std::string_view name) { return Read(globals().vectors, name, Vector4::zero); }
Color Shader::GetGlobalColor(std::string_view name) { return static_cast<Color>(GetGlobalVector(name)); }
Matrix4x4 Shader::GetGlobalMatrix(std::string_view name) {
    return Read(globals().matrices, name, Matrix4x4::identity);
}
std::shared_ptr<Texture> Shader::GetGlobalTexture(std::string_view name) {
    return Read(globals().textures, name, std::shared_ptr<Texture>());
}
const Texture* Shader::FindGlobalTexture(std::string_view name) {
    auto& textures = globals().textures;
    auto it = textures.find(name);
    return it == textures.end() ? nullptr : it->second.get();
}
int Shader::GlobalWrites(std::string_view name) { return Read(globals().writes, name, 0); }

void Shader::EnableKeyword(std::string_view keyword) { globals().keywords.emplace(keyword); }
void Shader::DisableKeyword(std::string_view keyword) {
    auto& k = globals().keywords;
    auto it = k.find(keyword);
    // Erased through the iterator, since erasing by a string_view key needs C++23.
    if (it != k.end()) k.erase(it);
}
bool Shader::IsKeywordEnabled(std::string_view keyword) { return globals().keywords.contains(keyword); }

void Shader::ResetGlobals() {
    // Ids stay: code may keep the numbers it got in statics.
    Globals& g = globals();
    // Moved aside first, because assigning a fresh Globals drops all the tables. Shaders still
    // held elsewhere live on, but the next Find of their name makes a new object.
    auto ids = std::move(g.ids);
    auto names = std::move(g.names);
    g = Globals{};
    g.ids = std::move(ids);
    g.names = std::move(names);
}

}  // namespace engine
