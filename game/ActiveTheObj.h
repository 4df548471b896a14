#pragma once
#include "game/ActiveObj.h"

/// Shows every element of its list at creation.
class ActiveTheObj : public engine::MonoBehaviour {
    ENGINE_COMPONENT(ActiveTheObj, engine::MonoBehaviour)
public:
    ActiveTheObj() = default;
    ActiveTheObj(const ActiveTheObj&) = default;

    std::vector<engine::Handle<engine::Transform>> TheObj;

    void Awake() override { SetGroupActive(TheObj, true); }
};
