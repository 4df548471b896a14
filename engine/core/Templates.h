#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class SceneObject;
class Transform;

/// Object templates: what an editor would author as a reusable object, here a builder registered by name. The
/// first Get builds the template's original once, kept out of every scene (inactive, never found by searches);
/// Object::Instantiate copies it.
class Templates {
public:
    /// `build` fills the given root object (its name is the template's name).
    using Builder = std::function<void(SceneObject& root)>;

    static void Register(std::string name, Builder build);
    static bool Has(std::string_view name);
    static std::vector<std::string> Names();
    /// The original of template `name`, or null (and an error logged) when no such template is registered.
    static SceneObject* Get(std::string_view name);
    /// A new copy of template `name` at the root of the active scene, or under `parent`.
    static SceneObject* Instantiate(std::string_view name, Transform* parent = nullptr);
    /// Forgets the built originals (they are rebuilt on the next Get); builders stay registered.
    static void ResetForTests();
};

}  // namespace engine
