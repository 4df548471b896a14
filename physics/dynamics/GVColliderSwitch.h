#pragma once
#include <functional>
#include <stdexcept>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

#include "physics/dynamics/GVContactGeom.h"

namespace GV {

class GVCollider;

/// Class-wide table of a concrete collider: can it handle a pair with a collider of the exact type given.
class CanHandleCollisionSwitch {
public:
    using Test = std::function<bool(GVCollider* other)>;

    /// Adds the entry for T; a second entry for the same type throws std::invalid_argument, keeping the first.
    template <class T>
    CanHandleCollisionSwitch& Case(std::function<bool(T*)> test) {
        Add(typeid(T), [test](GVCollider* other) { return test(static_cast<T*>(other)); });
        return *this;
    }
    CanHandleCollisionSwitch& Default(bool value) {
        defaultValue = value;
        return *this;
    }
    /// The entry of x's exact runtime type applied to x, or the default.
    bool Switch(GVCollider* x) const;

    /// In the order added; a table holds a handful of types, so a scan beats hashing the type's name.
    std::vector<std::pair<std::type_index, Test>> matches;
    bool defaultValue = false;

private:
    void Add(const std::type_info& type, Test test);
};

/// Class-wide table of a concrete collider: the contact generator for a pair with a collider of the exact type
/// given. A generator appends points for (handling collider, other collider) and returns how many it appended.
class CollideSwitch {
public:
    using Generator = std::function<int(GVCollider* a, GVCollider* b, std::vector<GVContactGeom>& contactGeoms)>;

    /// Adds the generator for T; a second entry for the same type throws std::invalid_argument.
    template <class T>
    CollideSwitch& Case(std::function<int(GVCollider*, T*, std::vector<GVContactGeom>&)> generator) {
        Add(typeid(T), [generator](GVCollider* a, GVCollider* b, std::vector<GVContactGeom>& contactGeoms) {
            return generator(a, static_cast<T*>(b), contactGeoms);
        });
        return *this;
    }
    CollideSwitch& Default(int value) {
        defaultValue = value;
        return *this;
    }
    /// The generator of b's exact runtime type applied to (a, b, contactGeoms), or the default.
    int Switch(GVCollider* a, GVCollider* b, std::vector<GVContactGeom>& contactGeoms) const;

    /// In the order added, scanned as CanHandleCollisionSwitch's.
    std::vector<std::pair<std::type_index, Generator>> matches;
    int defaultValue = 0;

private:
    void Add(const std::type_info& type, Generator generator);
};

}  // namespace GV
