/*
 * Shows and hides its own object through one flag, which toggle() flips and then applies. Creation
 * stores the object first, since toggle() does nothing without it.
 */
#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"

/// An element that hides itself at creation; toggle() shows and hides it.
class SimpleActive : public engine::Behaviour {
    ENGINE_COMPONENT(SimpleActive, engine::Behaviour)
public:
    SimpleActive() = default;
    SimpleActive(const SimpleActive&) = default;

    static void DeclareMethods(engine::MethodTable<SimpleActive>& methods) {
        methods.Add("toggle", &SimpleActive::toggle);
    }

    engine::Handle<engine::SceneObject> my;
    bool key = false;

    void toggle() {
        key = !key;
        if (my) my->SetActive(key);
    }

    void OnCreate() override {
        my = sceneObject();
        // Matches the hidden state set next, so the first toggle() turns it true and shows the
        // object.
        key = false;
        my->SetActive(false);
    }
};
