#include "game/RotateCam.h"

#include "engine/core/Time.h"
#include "engine/math/Quaternion.h"

using namespace engine;

ENGINE_REGISTER_COMPONENT(RotateCam);

void RotateCam::DeclareMethods(MethodTable<RotateCam>& methods) {
    methods.Add("rot", &RotateCam::rot);
    methods.Add("ReturnBack", &RotateCam::ReturnBack);
}

void RotateCam::OnCreate() {
    mytran = transform();
    if (HRC) HRC->Pankey = false;
}

void RotateCam::rot() {
    if (HRC) {
        HRC->Pankey = false;
        HRC->Skey = false;
    }
    rotkey = !rotkey;
    runtime = 0.0f;
    CallLater("ReturnBack", 0.5f);
    if (HRC) HRC->savemove = 0.0f;
}

void RotateCam::ReturnBack() {
    rotkey = !rotkey;
    runtime = 0.0f;
    if (HRC) HRC->Pankey = false;
}

// The start point is always the current rotation while the factor grows, so the swing starts slowly and speeds
// up, reaching the target when runtime passes 1.
void RotateCam::OnFixedStep() {
    if (runtime >= 1.0f) return;
    runtime += Time::fixedDeltaTime();
    Transform* target = rotkey ? rb.get() : ra.get();
    if (!target || !mytran) return;
    mytran->setRotation(Quaternion::Slerp(mytran->rotation(), target->rotation(), runtime));
}
