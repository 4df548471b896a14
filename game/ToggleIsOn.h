#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/Transform.h"
#include "engine/ui/Toggle.h"

/// Shows a child element while the toggle on its object is on.
class ToggleIsOn : public engine::Behaviour {
    ENGINE_COMPONENT(ToggleIsOn, engine::Behaviour)
public:
    ToggleIsOn() = default;
    ToggleIsOn(const ToggleIsOn&) = default;

    static void DeclareMethods(engine::MethodTable<ToggleIsOn>& methods) {
        methods.Add("SetActive", &ToggleIsOn::SetActive);
    }

    engine::Handle<engine::Transform> child;
    engine::Handle<engine::Toggle> GetToggle;

    void SetActive();

    void OnCreate() override;
};
