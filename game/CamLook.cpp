/*
 * Turns a camera around a pivot, choosing what to do from the current yaw. The first frame derives
 * the snap positions from the start pose and starts the routine that runs Step once a frame. Step
 * then orbits with the mouse, glides on after release or snaps to a stop; the glide weight and the
 * last mouse value carry over between frames.
 */
#include "game/CamLook.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/math/Quaternion.h"

using namespace engine;

ENGINE_REGISTER_COMPONENT(CamLook);

void CamLook::DeclareMethods(MethodTable<CamLook>& methods) { methods.Add("myupdate", &CamLook::myupdate); }

void CamLook::OnFirstFrame() {
    setpos0 = transform()->position();
    if (trans) {
        // In the pivot's space a start at (0, 1, -5) gives stops at (-5, 1, 0) and (5, 1, 0).
        Vector3 local = trans->InverseTransformPoint(setpos0);
        setpos = trans->TransformPoint(Vector3(local.z, local.y, local.x));
        setpos2 = trans->TransformPoint(Vector3(-local.z, local.y, local.x));
    }
    // A second routine would run Step twice a frame.
    if (Ct_update) StopRoutine(Ct_update);
    Ct_update = StartRoutine(myupdate());
}

Routine CamLook::myupdate() {
    co_await NextFrame{};
    for (;;) {
        Step();
        co_await NextFrame{};
    }
}

void CamLook::Step() {
    if (!trans) return;
    bool held = Input::GetMouseButton(0);
    float y = transform()->eulerAngles().y;
    float dt = Time::deltaTime();
    if (zheng > 0.0f) zheng -= dt;
    if (y >= 90.0f && y <= 270.0f) {
        // Within 5 degrees of the centre a drag turns 10 degrees per axis unit, against about 1.7
        // outside it at 60 frames a second.
        if (y > 175.0f && y < 185.0f) {
            if (held) {
                setside = Input::GetAxis("Mouse X");
                Orbit(setside * 10.0f);
                Log::Info("xxxxxx");
            } else {
                zheng = 0.0f;
                SnapTo(setpos0, 180.0f);
            }
        } else if (held) {
            zheng = 2.0f;
            setside = Input::GetAxis("Mouse X");
            Orbit(setside * dt * 100.0f);
        } else if (zheng > 0.0f) {
            // The glide ends with its weight: a weight that has run below zero would turn the camera back.
            zheng2 = setside * zheng;
            Orbit(zheng2);
        }
    } else if (y > 270.0f && y < 360.0f) {
        zheng = 0.0f;
        SnapTo(setpos, 270.0f);
        Log::Info("bbbbbbbbbbbbbb");
    } else if (y > 0.0f && y < 90.0f) {
        zheng = 0.0f;
        SnapTo(setpos2, 90.0f);
        Log::Info("bbbbbbbbbbbbbb");
    }
}

void CamLook::Orbit(float degrees) { transform()->RotateAround(trans->position(), Vector3::up, degrees); }

void CamLook::SnapTo(const Vector3& position, float yaw) {
    transform()->setPosition(position);
    transform()->setRotation(Quaternion::AngleAxis(yaw, trans->up()));
}
