/*
 * Moves an element with the pointer and runs a quiet-time countdown that enabling or dragging
 * restarts.
 */
#include "game/MeboDrag.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

using namespace engine;

ENGINE_REGISTER_COMPONENT(MeboDrag);

void MeboDrag::OnEnable() {
    timer = 5.0f;
    setkey = true;
}

void MeboDrag::OnBeginDrag(const PointerEventData&) {
    movetime = 0.0f;
    startPosition = transform()->position();
}

void MeboDrag::OnDrag(const PointerEventData& data) {
    timer = 5.0f;
    setkey = true;
    movetime += Time::deltaTime();
    // Only time from drag events counts, and past half a second dragfun is called on each further
    // event.
    if (movetime > 0.5f && AOD) AOD->dragfun();
    transform()->setPosition({data.position.x, data.position.y, 0.0f});
}

void MeboDrag::OnEndDrag(const PointerEventData&) {
    if (AOD) AOD->stopdragfun();
    // An element given another parent during the drag stays where it was dropped.
    if (transform()->parent() == startParent.get()) transform()->setPosition(startPosition);
}

void MeboDrag::OnFrame() {
    if (!setkey) return;
    if (timer > 0.0f) timer -= Time::deltaTime();
    if (timer > 0.0f) return;
    if (AOJ) AOJ->setkey();
    setkey = false;
}
