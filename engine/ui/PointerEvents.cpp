/*
 * Delivers pointer events to the components of one object through a single template, Deliver,
 * which each public call instantiates with its handler interface. It does no hit testing and does
 * not climb to parents: the caller picks the target. A dead or inactive target gets nothing.
 */
#include "engine/ui/PointerEvents.h"

#include <algorithm>

#include "engine/core/Behaviour.h"
#include "engine/core/SceneObject.h"

namespace engine {
namespace {

template <class Handler, class Call>
void Deliver(SceneObject* target, Call call) {
    if (!IsAlive(target) || !target->activeInHierarchy()) return;
    std::vector<Handle<Component>> receivers;
    // Handles are collected first because a handler may change the component list during delivery;
    // components added meanwhile miss this event.
    for (auto& c : target->components()) receivers.emplace_back(c.get());
    for (auto& c : receivers) {
        if (!c) continue;  // a handler may destroy another
        auto* behaviour = dynamic_cast<Behaviour*>(c.get());
        // Checked just before each call, so a behaviour that an earlier handler disabled is
        // skipped.
        if (behaviour && !behaviour->isActiveAndEnabled()) continue;
        if (auto* handler = dynamic_cast<Handler*>(c.get())) call(*handler);
    }
}

}  // namespace

void PointerEvents::PointerDown(SceneObject* target, const PointerEventData& data) {
    Deliver<IPointerDownHandler>(target, [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
}

void PointerEvents::PointerUp(SceneObject* target, const PointerEventData& data) {
    Deliver<IPointerUpHandler>(target, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
}

void PointerEvents::BeginDrag(SceneObject* target, const PointerEventData& data) {
    Deliver<IBeginDragHandler>(target, [&](IBeginDragHandler& h) { h.OnBeginDrag(data); });
}

void PointerEvents::Drag(SceneObject* target, const PointerEventData& data) {
    Deliver<IDragHandler>(target, [&](IDragHandler& h) { h.OnDrag(data); });
}

void PointerEvents::EndDrag(SceneObject* target, const PointerEventData& data) {
    Deliver<IEndDragHandler>(target, [&](IEndDragHandler& h) { h.OnEndDrag(data); });
}

void PointerEvents::DragGesture(SceneObject* target, Vector2 from, Vector2 to, int steps) {
    // Zero or negative counts become one movement. From (0, 0) to (100, 0) in 4 steps, the drags
    // arrive at x = 25, 50, 75 and 100, each with a delta of 25.
    steps = std::max(steps, 1);
    BeginDrag(target, {from, Vector2::zero});
    Vector2 at = from;
    for (int i = 1; i <= steps; ++i) {
        Vector2 next = Vector2::Lerp(from, to, static_cast<float>(i) / static_cast<float>(steps));
        Drag(target, {next, next - at});
        at = next;
    }
    EndDrag(target, {to, Vector2::zero});
}

}  // namespace engine
