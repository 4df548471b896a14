#pragma once
#include "game/ActiveObj.h"

/// As ActiveObj, but set up at creation, and its switch is ignored while a long drag of its MeboDrag is on.
class ActiveObjDrag : public engine::Behaviour {
    ENGINE_COMPONENT(ActiveObjDrag, engine::Behaviour)
public:
    ActiveObjDrag() = default;
    ActiveObjDrag(const ActiveObjDrag&) = default;

    static void DeclareMethods(engine::MethodTable<ActiveObjDrag>& methods) {
        methods.Add("setkey", &ActiveObjDrag::setkey);
        methods.Add("dragfun", &ActiveObjDrag::dragfun);
        methods.Add("stopdragfun", &ActiveObjDrag::stopdragfun);
    }

    std::vector<engine::Handle<engine::Transform>> GO;
    bool key = false;
    bool drag = false;

    void setkey() {
        if (drag) return;
        key = !key;
        SetGroupActive(GO, key);
    }
    void dragfun() { drag = true; }
    void stopdragfun() { drag = false; }

    void OnCreate() override {
        SetGroupActive(GO, true);
        SetGroupActive(GO, false);
    }
};
