#include "game/AutoPlayer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Maths.h"

using namespace engine;

ENGINE_REGISTER_COMPONENT(AutoPlayer);

namespace {

constexpr float kOver = 0.015f;     ///< close enough over the target, in metres
constexpr int kMaxSteerFrames = 600;  ///< give up aiming and drop where the head is
constexpr int kSettleFrames = 60;   ///< after the claw is back: let a released prize land

Button* FindButton(const char* path) {
    SceneObject* go = SceneObject::Find(path);
    return go ? go->GetComponent<Button>() : nullptr;
}

}  // namespace

void AutoPlayer::OnFirstFrame() {
    claw = Object::FindFirst<KwoClawEngine>();
    SceneObject* move = SceneObject::Find("Canvas/Move");
    stick = move ? move->GetComponent<OnScreenJoystick>() : nullptr;
    drop = FindButton("Canvas/Drop");
    start = FindButton("Canvas/Start");
    if (!claw || !stick || !drop) {
        Log::Error("The autoplayer needs the claw, the joystick \"Canvas/Move\" and the button \"Canvas/Drop\"");
        outOfCredit = true;
        return;
    }
    claw->DownAtion.Add(this, [this](SceneObject*) { ++drops; });
    claw->controlAtion.Add(this, [this](SceneObject*) { opened = true; });
    if (start) start->Click();
}

GifSet* AutoPlayer::PickTarget() {
    // A prize on the bed, within the crane's reach and away from the chute, with the most room around it.
    GifSet* best = nullptr;
    float bestRoom = -1.0f;
    auto prizes = Object::FindAll<GifSet>();
    for (GifSet* p : prizes) {
        Vector3 a = p->transform()->position();
        if (a.x < -1.1f || a.x > 1.15f || a.z < -1.1f || a.z > 0.7f || a.y > -2.5f) continue;
        float room = 99.0f;
        for (GifSet* q : prizes) {
            if (q == p) continue;
            Vector3 b = q->transform()->position();
            room = std::min(room, std::hypot(a.x - b.x, a.z - b.z));
        }
        if (room > bestRoom) bestRoom = room, best = p;
    }
    return best;
}

void AutoPlayer::Aim() {
    if (!claw->GameKey_P()) {
        if (start) start->Click();
        return;
    }
    GifSet* prize = PickTarget();
    target = prize ? prize->transform()->position() : claw->transform()->position();
    steerFrames = 0;
    phase = Phase::Steer;
}

void AutoPlayer::Steer() {
    Vector3 head = claw->transform()->position();
    float dx = target.x - head.x;
    float dz = target.z - head.z;
    bool over = std::abs(dx) < kOver && std::abs(dz) < kOver;
    if (over || ++steerFrames > kMaxSteerFrames || claw->downkeybool) {
        stick->Release();
        phase = Phase::Dropping;
        return;
    }
    // The head's axes point along world -x and -z: pushing left (negative x) raises world x; forward (positive y)
    // lowers world z at full speed, pulling back raises it in proportion.
    float gx = std::abs(dx) < kOver ? 0.0f : Maths::Clamp(-dx * 5.0f, -1.0f, 1.0f);
    float gy = std::abs(dz) < kOver ? 0.0f : (dz < 0 ? 0.3f : Maths::Clamp(-dz * 5.0f, -1.0f, -0.2f));
    stick->Drag(Vector2(gx, gy));
}

void AutoPlayer::OnFrame() {
    if (done() || !claw) return;
    switch (phase) {
        case Phase::Aim: Aim(); break;
        case Phase::Steer: Steer(); break;
        case Phase::Dropping: {
            int before = drops;
            opened = false;
            if (!claw->downkeybool) drop->Click();  // the countdown may have dropped the claw already
            if (!claw->GameKey_P()) {
                outOfCredit = true;
                Log::Info("The autoplayer stops: no credit left");
                return;
            }
            if (drops == before && !claw->downkeybool) return;  // try again next frame
            phase = Phase::Playing;
            break;
        }
        case Phase::Playing:
            if (opened && claw->CanBeControlled && !claw->GoupHookFromTheBasket) {
                waitFrames = 0;
                phase = Phase::Settle;
            }
            break;
        case Phase::Settle:
            if (++waitFrames < kSettleFrames) return;
            ++finished;
            Log::Info("Play " + std::to_string(finished) + " of " + std::to_string(plays) + " is over");
            phase = Phase::Aim;
            break;
    }
}
