#pragma once
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Transform.h"

/// Shows every element of `group` when `on`, hides them otherwise; missing elements are skipped.
inline void SetGroupActive(const std::vector<engine::Handle<engine::Transform>>& group, bool on) {
    for (auto& t : group)
        if (t) t->gameObject()->SetActive(on);
}

/// A group of elements switched on and off together; it starts hidden.
class ActiveObj : public engine::MonoBehaviour {
    ENGINE_COMPONENT(ActiveObj, engine::MonoBehaviour)
public:
    ActiveObj() = default;
    ActiveObj(const ActiveObj&) = default;

    static void DeclareMethods(engine::MethodTable<ActiveObj>& methods) { methods.Add("setkey", &ActiveObj::setkey); }

    std::vector<engine::Handle<engine::Transform>> GO;
    bool key = false;

    void setkey() {
        key = !key;
        SetGroupActive(GO, key);
    }

    /// Each element is shown once so that it runs its own creation steps, then hidden.
    void Start() override {
        SetGroupActive(GO, true);
        SetGroupActive(GO, false);
    }
};
