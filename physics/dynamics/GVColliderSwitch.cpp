/*
 * Picks a handler by a collider's exact runtime type, scanning the table's entries in order.
 * Adding uses the same scan to keep types unique, and a type without an entry, even a subclass of
 * a listed one, gets the default.
 */
#include "physics/dynamics/GVColliderSwitch.h"

#include "physics/dynamics/GVCollider.h"

namespace GV {

namespace {
template <class Table>
auto Find(Table& matches, const std::type_info& type) {
    const std::type_index key(type);
    auto it = matches.begin();
    while (it != matches.end() && it->first != key) ++it;
    return it;
}

template <class Table, class Value>
void AddUnique(Table& matches, const std::type_info& type, Value value) {
    // Checked before the append, so a throw leaves the table as it was.
    if (Find(matches, type) != matches.end())
        throw std::invalid_argument(std::string("An item with the same key has already been added: ") + type.name());
    matches.emplace_back(std::type_index(type), std::move(value));
}
}  // namespace

void CanHandleCollisionSwitch::Add(const std::type_info& type, Test test) { AddUnique(matches, type, std::move(test)); }

bool CanHandleCollisionSwitch::Switch(GVCollider* x) const {
    // Dereferencing gives the object's dynamic type; a null x throws std::bad_typeid.
    auto it = Find(matches, typeid(*x));
    return it == matches.end() ? defaultValue : it->second(x);
}

void CollideSwitch::Add(const std::type_info& type, Generator generator) {
    AddUnique(matches, type, std::move(generator));
}

int CollideSwitch::Switch(GVCollider* a, GVCollider* b, std::vector<GVContactGeom>& contactGeoms) const {
    // Only b selects the generator; a is passed on as it is and must suit the generators in this
    // table.
    auto it = Find(matches, typeid(*b));
    return it == matches.end() ? defaultValue : it->second(a, b, contactGeoms);
}

}  // namespace GV
