#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/MonoBehaviour.h"

/// An element that hides itself at creation; toggle() shows and hides it.
class SimpleActive : public engine::MonoBehaviour {
    ENGINE_COMPONENT(SimpleActive, engine::MonoBehaviour)
public:
    SimpleActive() = default;
    SimpleActive(const SimpleActive&) = default;

    static void DeclareMethods(engine::MethodTable<SimpleActive>& methods) {
        methods.Add("toggle", &SimpleActive::toggle);
    }

    engine::Handle<engine::GameObject> my;
    bool key = false;

    void toggle() {
        key = !key;
        if (my) my->SetActive(key);
    }

    void Awake() override {
        my = gameObject();
        key = false;
        my->SetActive(false);
    }
};
