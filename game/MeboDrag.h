#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "engine/ui/PointerEventData.h"
#include "game/ActiveObj.h"
#include "game/ActiveObjDrag.h"

/// A draggable element: it follows the pointer, tells its ActiveObjDrag group about drags longer than half a
/// second, and toggles its ActiveObj group once after five quiet seconds.
class MeboDrag : public engine::Behaviour,
                 public engine::IBeginDragHandler,
                 public engine::IDragHandler,
                 public engine::IEndDragHandler {
    ENGINE_COMPONENT(MeboDrag, engine::Behaviour)
public:
    MeboDrag() = default;
    MeboDrag(const MeboDrag&) = default;

    engine::Handle<ActiveObj> AOJ;
    engine::Handle<ActiveObjDrag> AOD;
    bool setkey = true;
    float timer = 5.0f;
    /// A dropped element whose parent is this one goes back to where its drag began.
    engine::Handle<engine::Transform> startParent;
    engine::Vector3 startPosition;
    float movetime = 0.0f;

    void OnEnable() override;
    void OnFrame() override;
    void OnBeginDrag(const engine::PointerEventData& data) override;
    void OnDrag(const engine::PointerEventData& data) override;
    void OnEndDrag(const engine::PointerEventData& data) override;
};
