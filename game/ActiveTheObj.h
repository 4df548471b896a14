#pragma once
#include "game/ActiveObj.h"

/// Shows every element of its list at creation.
class ActiveTheObj : public engine::Behaviour {
    ENGINE_COMPONENT(ActiveTheObj, engine::Behaviour)
public:
    ActiveTheObj() = default;
    ActiveTheObj(const ActiveTheObj&) = default;

    std::vector<engine::Handle<engine::Transform>> TheObj;

    void OnCreate() override { SetGroupActive(TheObj, true); }
};
