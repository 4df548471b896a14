#include "game/GetJoystick.h"

#include "engine/core/Time.h"

using namespace engine;

ENGINE_REGISTER_COMPONENT(GetJoystick);

namespace {
// The fade stops at the first opacity at or below this.
constexpr float kRestingOpacity = 0.2f;
// The clock starts above full opacity, so the joystick stays fully shown for a moment after release.
constexpr float kFadeStart = 2.0f;
}  // namespace

void GetJoystick::OnPointerDown(const PointerEventData&) {
    t = kFadeStart;
    if (CG) CG->alpha = 1.0f;
    tkey = true;
}

void GetJoystick::OnPointerUp(const PointerEventData&) { tkey = false; }

void GetJoystick::OnFrame() {
    if (t <= kRestingOpacity || tkey) return;
    t -= Time::deltaTime();
    if (CG) CG->alpha = t;
}
