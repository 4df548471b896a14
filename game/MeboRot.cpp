/*
 * Each frame it reads the pointer position as a point local to this transform and looks away from
 * it, so the previous rotation affects the next.
 */
#include "game/MeboRot.h"

#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/math/Quaternion.h"

using namespace engine;

ENGINE_REGISTER_COMPONENT(MeboRot);

void MeboRot::OnFrame() {
    Vector3 pointer = Input::mousePosition();
    mouseScreenpos = Vector3(pointer.x, pointer.y, 29.06f);
    Vector3 w = transform()->TransformPoint(mouseScreenpos);
    offset = transform()->position() - w;
    transform()->setRotation(Quaternion::LookRotation(offset, Vector3::up));
}
