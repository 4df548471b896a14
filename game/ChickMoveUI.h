#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"

/// Slides a panel up to `hight` and back down, alternately, half a second each time chick() is called.
class ChickMoveUI : public engine::Behaviour {
    ENGINE_COMPONENT(ChickMoveUI, engine::Behaviour)
public:
    ChickMoveUI() = default;
    ChickMoveUI(const ChickMoveUI&) = default;

    static void DeclareMethods(engine::MethodTable<ChickMoveUI>& methods) { methods.Add("chick", &ChickMoveUI::chick); }

    bool cb = true;
    engine::Handle<engine::Transform> mytrans;
    engine::Vector3 my;
    float hight = 0.0f;

    void chick();

    void OnCreate() override;
};
