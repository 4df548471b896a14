/*
 * Each frame blends angle and position from the values stored at the start of a leg towards its
 * targets. When a leg's time is up, the current pose becomes the new start and the targets change
 * sign.
 */
#include "services/tessel/samples/SwingFlag.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Maths.h"

ENGINE_REGISTER_COMPONENT(tessel::SwingFlag);

namespace tessel {

using engine::Maths;

void SwingFlag::OnFirstFrame() {
    fromAx = transform()->eulerAngles().x;
    toAx = 30.0f;
    fromX = transform()->localPosition().x;
    toX = -2.0f;
}

void SwingFlag::OnFrame() {
    engine::Transform* t = transform();
    if (time > 1.0f) {
        time = 0.0f;
        fromAx = t->eulerAngles().x;
        toAx = -toAx;
        fromX = t->localPosition().x;
        toX = -toX;
    }
    time += engine::Time::deltaTime();
    // The clamp matters because time can pass 1 before the next frame resets it.
    float angle = Maths::LerpAngle(fromAx, toAx, Maths::Clamp01(time));
    t->setEulerAngles({angle, t->eulerAngles().y, angle});
    // The object keeps its own height rather than taking its heading angle as a height.
    auto p = t->localPosition();
    p.x = Maths::Lerp(fromX, toX, time);
    // The z factor reaches 1 after two thirds of a second, the x factor after a full one.
    p.z = Maths::Lerp(fromX, toX, 1.5f * time);
    t->setLocalPosition(p);
}

}  // namespace tessel
