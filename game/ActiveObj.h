#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

/// Shows every element of `group` when `on`, hides them otherwise; missing elements are skipped.
inline void SetGroupActive(const std::vector<engine::Handle<engine::Transform>>& group, bool on) {
    for (auto& t : group)
        if (t) t->sceneObject()->SetActive(on);
}

/// A group of elements switched on and off together; it starts hidden.
class ActiveObj : public engine::Behaviour {
    ENGINE_COMPONENT(ActiveObj, engine::Behaviour)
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
    void OnFirstFrame() override {
        SetGroupActive(GO, true);
        SetGroupActive(GO, false);
    }
};
