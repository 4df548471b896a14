#include "engine/core/Templates.h"

#include <map>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RuntimeState.h"

namespace engine {
namespace {

struct Entry {
    Templates::Builder build;
    Handle<GameObject> original;
};

std::map<std::string, Entry, std::less<>>& registry() {
    static std::map<std::string, Entry, std::less<>> r;
    return r;
}

Handle<GameObject>& holder() {
    static Handle<GameObject> h;
    return h;
}

GameObject* Holder() {
    if (!holder()) {
        auto& s = detail::state();
        int previous = s.buildingScene;
        s.buildingScene = detail::hiddenScene().handle;
        GameObject* go = GameObject::Create("Templates");
        go->SetActive(false);
        s.buildingScene = previous;
        holder() = go;
    }
    return holder().get();
}

}  // namespace

void Templates::Register(std::string name, Builder build) {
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

GameObject* Templates::Get(std::string_view name) {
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
        GameObject* root = GameObject::Create(it->first, Holder()->transform());
        s.buildingScene = previous;
        e.original = root;
        detail::SafeCall([&] { e.build(*root); });
    }
    return e.original.get();
}

GameObject* Templates::Instantiate(std::string_view name, Transform* parent) {
    GameObject* original = Get(name);
    if (!original) return nullptr;
    GameObject* copy = parent ? Object::Instantiate(original, parent, false) : Object::Instantiate(original);
    if (copy) copy->setName(std::string(name) + "(Clone)");
    return copy;
}

void Templates::ResetForTests() {
    for (auto& [name, e] : registry()) e.original = nullptr;
    holder() = nullptr;
}

}  // namespace engine
