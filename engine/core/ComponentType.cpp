/*
 * Keeps the map from class names to type records and answers lookups along the chain of bases. The
 * map stores addresses, so a registered record must live as long as lookups can happen.
 */
#include "engine/core/ComponentType.h"

#include "engine/core/Component.h"

namespace engine {
namespace {

std::map<std::string, const ComponentType*, std::less<>>& registry() {
    static std::map<std::string, const ComponentType*, std::less<>> r;
    return r;
}

}  // namespace

const NamedMethod* ComponentType::FindMethod(std::string_view name) const {
    // Starts at the class itself, so its own entry hides a base's entry of the same name.
    for (const ComponentType* t = this; t; t = t->base) {
        auto it = t->methods.find(name);
        if (it != t->methods.end()) return &it->second;
    }
    return nullptr;
}

// Compares addresses, and a type counts as a subclass of itself.
bool ComponentType::IsSubclassOf(const ComponentType& other) const {
    for (const ComponentType* t = this; t; t = t->base)
        if (t == &other) return true;
    return false;
}

const ComponentType* ComponentType::Find(std::string_view name) {
    auto it = registry().find(name);
    return it == registry().end() ? nullptr : it->second;
}

void ComponentType::Register(const ComponentType& type) { registry()[type.name] = &type; }

const ComponentType& Component::StaticType() {
    // The root of the chain: its null base ends the walks above.
    static const ComponentType type = [] {
        ComponentType t;
        t.name = "Component";
        return t;
    }();
    return type;
}

}  // namespace engine
