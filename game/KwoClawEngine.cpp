/*
 * Runs the crane's grab cycle as flags tested in order on each fixed step, with coroutines and one
 * delayed call supplying the waits. A drop request sets downkeybool, the head sinks until a
 * contact or hightMin, and CarryClaw closes the fingers and then sets ReleaseAward. Carry lifts
 * and travels to the basket corner, ReleaseAwardInTheBasket requests the opening, and
 * OpenClawInTheBasket opens and starts Return, which gives control back. GameKey gates the phases
 * of the step but not the gantry or waits already running, and the fingers are told to open or
 * close through the shared ClawContorl::clawkey.
 */
#include "game/KwoClawEngine.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "game/ClawContorl.h"
#include "game/ColliderStop.h"
#include "game/GameInfo.h"

using namespace engine;

void KwoClawEngine::OnCreate() {
    gameInfo = Object::FindFirst<GameInfo>();
    if (gameInfo) gameInfo->LMC = this;
    tubrotran = Vector3::zero;
    mototran = Vector3::zero;
    mytrans = transform();
    if (Butt) Butt->onClick.Add(this, &KwoClawEngine::ButtFun);
}

void KwoClawEngine::OnFirstFrame() {
    ClawContorl::clawkey = true;
    CanBeControlled = true;
    ReleaseAward = false;
}

void KwoClawEngine::OnFixedStep() {
    float dt = Time::deltaTime();
    // Runs before the GameKey tests, so motor and beam stay lined up with the head even while play
    // is not allowed.
    MoveGantry();
    if (ReleaseAward && GameKey) Carry(dt);
    if (DownloadHookAndReleaseAward && GameKey) {
        OpenClaw_coro = StartRoutine(OpenClawInTheBasket(1.0f));
        DownloadHookAndReleaseAward = false;
    }
    if (GoupHookFromTheBasket && GameKey) Return(dt);
    if (!CanBeControlled || !GameKey) return;

    ReadJoystick();
    Steer(dt);
    bool touched = CS && CS->colliderkey;
    if (HookHeight() > hightMin && !touched && downkeybool) mytrans->Translate(Vector3(0, -speed_Claw * dt, 0));
    // The height is read again after the move, so the grab starts in the very step that crosses
    // hightMin: with hightMin 1, speed_Claw 2 and dt 0.02, a hook at 1.03 sinks to 0.99 and
    // closes. Clearing CanBeControlled makes later steps return before this test, so the routine
    // is started once per grab.
    if (touched || HookHeight() <= hightMin) {
        Log::Info("CarryClaw: closing, then waiting 0.8 s");
        OpenClaw_coro_coro = StartRoutine(CarryClaw(0.8f));
        CanBeControlled = false;
    }
}

void KwoClawEngine::MoveGantry() {
    if (!Motor || !Tubos) return;
    Transform* motor = Motor->transform();
    Transform* tubes = Tubos->transform();
    Vector3 head = HeadPosition();
    Vector3 motorNow = motor->position();
    Vector3 tubesNow = tubes->position();
    mototran = Vector3(head.x, motorNow.y, head.z);
    // The beam follows the motor block's position of the previous step, so it trails one step behind.
    tubrotran = Vector3(tubesNow.x, tubesNow.y, motorNow.z + correctorSeparacionTubos);
    motor->setPosition(mototran);
    tubes->setPosition(tubrotran);
}

// Needs LimiterLeft and LimiterBack assigned. Nothing moves sideways until the hook is above
// hightMax; after that x and z advance in the same steps and each stops by itself. With
// LimiterLeft at x 3 and tolerance 0.5, the head travels until its x is above 3.5.
void KwoClawEngine::Carry(float dt) {
    if (HookHeight() <= hightMax)
        GoUp(dt);
    else
        ArrivedAtTheBasket[0] = true;
    if (!ArrivedAtTheBasket[0]) return;
    if (HeadPosition().x <= LimiterLeft->position().x + tolerance) {
        mytrans->Translate(Vector3(-speed * dt, 0, 0));
        TurnRollers(speed * -40.0f);
        PlayMotor();
    } else {
        ArrivedAtTheBasket[1] = true;
    }
    if (HeadPosition().z <= LimiterBack->position().z + tolerance)
        mytrans->Translate(Vector3(0, 0, -speed * dt));
    else
        ArrivedAtTheBasket[2] = true;
    // ReleaseAward stays set during the one second wait, so this test is reached again on later
    // steps; InsideTheRoom keeps the call from being scheduled twice. CarryClawFun clears it for
    // the next grab.
    if (ArrivedAtTheBasket[0] && ArrivedAtTheBasket[1] && ArrivedAtTheBasket[2] && !InsideTheRoom) {
        InsideTheRoom = true;
        CallLater("ReleaseAwardInTheBasket", 1.0f);
    }
}

void KwoClawEngine::Return(float dt) {
    if (HookHeight() <= hightMax) {
        GoUp(dt);
        Log::Info("gogogogogogoggogoggo");
        return;
    }
    StopRoutine(OpenClaw_coro_coro);
    CanBeControlled = true;
    GoupHookFromTheBasket = false;
}

void KwoClawEngine::ReadJoystick() {
    Vector2 axes = Input::GetJoystick("Move");
    if (tpGXY) {
        GX = axes.x;
        GY = axes.y;
    } else {
        // Swaps the axes and flips one: a stick at (0.2, 0.8) gives GX -0.8 and GY 0.2.
        GX = -axes.y;
        GY = axes.x;
    }
    jockkey = Input::GetJoystickHeld("Move");
}

void KwoClawEngine::Steer(float dt) {
    // The head's own x and z axes point along world -x and -z: a negative GX raises world x toward the left
    // limiter, a positive one lowers it toward the right limiter.
    if (HeadPosition().x < LimiterLeft->position().x + tolerance && GX < 0 && jockkey) {
        mytrans->Translate(Vector3(GX * speed * dt, 0, 0));
        TurnRollers(GX * 10.0f);
        PlayMotor();
    }
    if (HeadPosition().x > LimiterRight->position().x + tolerance && GX > 0 && jockkey) {
        mytrans->Translate(Vector3(GX * speed * dt, 0, 0));
        TurnRollers(GX * 10.0f);
        PlayMotor();
    }
    if (HeadPosition().z > LimiterFront->position().z && GY > 0 && jockkey)
        mytrans->Translate(Vector3(0, 0, speed * dt));
    if (HeadPosition().z < LimiterBack->position().z && GY < 0 && jockkey)
        mytrans->Translate(Vector3(0, 0, GY * speed * dt));
}

void KwoClawEngine::TurnRollers(float degrees) {
    for (auto& roller : roll)
        if (roller) roller->Rotate(Vector3(0, 0, degrees));
}

void KwoClawEngine::PlayMotor() {
    if (ASource && !ASource->isPlaying()) ASource->Play();
}

void KwoClawEngine::GoUp(float dt) { mytrans->Translate(Vector3(0, speed_Claw * dt, 0)); }

float KwoClawEngine::HookHeight() const { return hightHook ? hightHook->position().y : mytrans->position().y; }

void KwoClawEngine::ButtFun() { RequestDrop(); }

void KwoClawEngine::downkey() { RequestDrop(); }

void KwoClawEngine::RequestDrop() {
    if (downkeybool || !CanBeControlled || !GameKey) return;
    OnDownAtion();
    // A listener that refused the drop for want of credit has cleared GameKey: the drop is discarded, so the claw
    // does not descend by itself when play is allowed again.
    if (GameKey) downkeybool = true;
}

void KwoClawEngine::downkeyup() {
    if (CanBeControlled && GameKey) downkeybool = false;
}

void KwoClawEngine::OnDownAtion() {
    if (ASource2 && !ASource2->isPlaying()) ASource2->Play();
    if (CanBeControlled) DownAtion.Invoke(sceneObject());
}

void KwoClawEngine::OnLockAtion() { lockAtion.Invoke(sceneObject()); }

void KwoClawEngine::OnControlAtion() { controlAtion.Invoke(sceneObject()); }

void KwoClawEngine::CarryClawFun() {
    Log::Info("Close Hook");
    OnLockAtion();
    InsideTheRoom = false;
    downkeybool = false;
    ClawContorl::clawkey = false;
}

void KwoClawEngine::OpenClaw() {
    Log::Info("open Hook");
    ClawContorl::clawkey = true;
}

void KwoClawEngine::ReleaseAwardInTheBasket() {
    DownloadHookAndReleaseAward = true;
    ReleaseAward = false;
    Log::Info("goingdown Hook");
    CancelCalls();
}

Routine KwoClawEngine::CarryClaw(float waitTime) {
    co_await NextFrame{};
    CarryClawFun();
    co_await WaitSeconds{waitTime};
    // The wait does not look at GameKey; if play stops meanwhile, the flag is kept and Carry
    // starts once play is allowed.
    ReleaseAward = true;
}

Routine KwoClawEngine::OpenClawInTheBasket(float waitTime) {
    co_await WaitSeconds{waitTime};
    OnControlAtion();
    OpenClaw();
    GoupHookFromTheBasket = true;
    // Without this reset the next carry would travel sideways before the hook had risen.
    ArrivedAtTheBasket = {false, false, false};
}
