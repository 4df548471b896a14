#include "physics/dynamics/GVColliderSwitch.h"

#include "physics/dynamics/GVCollider.h"

namespace GV {

namespace {
template <class Map, class Value>
void AddUnique(Map& matches, const std::type_info& type, Value value) {
    if (!matches.emplace(std::type_index(type), std::move(value)).second)
        throw std::invalid_argument(std::string("An item with the same key has already been added: ") + type.name());
}
}  // namespace

void CanHandleCollisionSwitch::Add(const std::type_info& type, Test test) { AddUnique(matches, type, std::move(test)); }

bool CanHandleCollisionSwitch::Switch(GVCollider* x) const {
    auto it = matches.find(std::type_index(typeid(*x)));
    return it == matches.end() ? defaultValue : it->second(x);
}

void CollideSwitch::Add(const std::type_info& type, Generator generator) {
    AddUnique(matches, type, std::move(generator));
}

int CollideSwitch::Switch(GVCollider* a, GVCollider* b, std::vector<GVContactGeom>& contactGeoms) const {
    auto it = matches.find(std::type_index(typeid(*b)));
    return it == matches.end() ? defaultValue : it->second(a, b, contactGeoms);
}

}  // namespace GV
