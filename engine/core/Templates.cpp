/*
 * Keeps builders by name and, beside each, a handle to the object it built. Get builds that object
 * on the first request, under one inactive holder in the hidden scene, and Instantiate copies it.
 * A null handle means not built yet, which is how Register and ResetForTests force a rebuild.
 */
#include "engine/core/Templates.h"

#include <map>

#include "engine/core/Log.h"
#include "engine/core/RuntimeState.h"
#include "engine/core/SceneObject.h"

namespace engine {
namespace {

struct Entry {
    Templates::Builder build;
    Handle<SceneObject> original;
};

std::map<std::string, Entry, std::less<>>& registry() {
    static std::map<std::string, Entry, std::less<>> r;
    return r;
}

Handle<SceneObject>& holder() {
    static Handle<SceneObject> h;
    return h;
}

SceneObject* Holder() {
    if (!holder()) {
        auto& s = detail::state();
        // The previous value is saved and put back because Get calls this while its own switch of
        // buildingScene is in effect.
        int previous = s.buildingScene;
        s.buildingScene = detail::hiddenScene().handle;
        SceneObject* go = SceneObject::Create("Templates");
        go->SetActive(false);
        s.buildingScene = previous;
        holder() = go;
    }
    return holder().get();
}

}  // namespace

void Templates::Register(std::string name, Builder build) {
    // Registering a name again replaces its builder and drops the old handle, so the next Get
    // builds afresh.
    auto& e = registry()[std::move(name)];
    e.build = std::move(build);
    e.original = nullptr;
}

bool Templates::Has(std::string_view name) { return registry().find(name) != registry().end(); }

std::vector<std::string> Templates::Names() {
    std::vector<std::string> out;
    for (auto& [name, e] : registry()) out.push_back(name);
    return out;
}

SceneObject* Templates::Get(std::string_view name) {
    auto it = registry().find(name);
    if (it == registry().end()) {
        Log::Error("No object template named '" + std::string(name) + "' is registered.");
        return nullptr;
    }
    Entry& e = it->second;
    if (!e.original) {
        auto& s = detail::state();
        int previous = s.buildingScene;
        s.buildingScene = detail::hiddenScene().handle;
        SceneObject* root = SceneObject::Create(it->first, Holder()->transform());
        s.buildingScene = previous;
        // Stored before the builder runs, so a builder that asks for its own template gets the
        // unfinished root instead of recursing without end.
        e.original = root;
        detail::SafeCall([&] { e.build(*root); });
    }
    return e.original.get();
}

SceneObject* Templates::Instantiate(std::string_view name, Transform* parent) {
    SceneObject* original = Get(name);
    if (!original) return nullptr;
    SceneObject* copy = parent ? Object::Instantiate(original, parent, false) : Object::Instantiate(original);
    // The suffix goes on the registered name: "Crate" yields "Crate(Clone)".
    if (copy) copy->setName(std::string(name) + "(Clone)");
    return copy;
}

void Templates::ResetForTests() {
    for (auto& [name, e] : registry()) e.original = nullptr;
    holder() = nullptr;
}

}  // namespace engine
