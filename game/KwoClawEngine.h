#pragma once
#include <array>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Vector3.h"
#include "engine/ui/Button.h"

class ColliderStop;
class GameInfo;

/// The crane of a play scene, on the crane head. Each fixed step it moves the gantry after the head, steers the
/// head under the joystick "Move" between four limiters, and runs the claw's phases: descend on a drop until the
/// tip touches a prize or the hook reaches hightMin, close, rise above hightMax, travel to the basket corner,
/// open there and give control back. The head is moved kinematically (its transform is written); the fingers,
/// the tip trigger and the prizes are bodies of the built-in physics.
///
/// Layout the cabinet must have: the head's own x and z axes point along world -x and -z, the basket lies at the
/// corner beyond LimiterLeft (larger world x) and LimiterBack (larger world z), the head starts above hightMax,
/// and hightHook moves rigidly with the head.
class KwoClawEngine : public engine::Behaviour {
    ENGINE_COMPONENT(KwoClawEngine, engine::Behaviour)
public:
    KwoClawEngine() = default;
    KwoClawEngine(const KwoClawEngine&) = default;

    /// The events' callback: the crane head's scene object.
    using clawEvent = engine::Event<engine::SceneObject*>::Callback;

    /// Raised just before the claw opens over the basket; control returns after it.
    engine::Event<engine::SceneObject*> controlAtion;
    /// Raised when the claw starts to close on its grab.
    engine::Event<engine::SceneObject*> lockAtion;
    /// Raised when a drop starts.
    engine::Event<engine::SceneObject*> DownAtion;

    /// Only the world x of the left and right limiters and the world z of the front and back ones are read.
    engine::Handle<engine::Transform> LimiterLeft;
    engine::Handle<engine::Transform> LimiterRight;
    engine::Handle<engine::Transform> LimiterFront;
    engine::Handle<engine::Transform> LimiterBack;
    /// Gantry rollers, turned while the head moves along x (may be empty).
    std::vector<engine::Handle<engine::Transform>> roll;
    /// The drop button.
    engine::Handle<engine::Button> Butt;

    /// The player has control: steering, dropping and descending run.
    bool CanBeControlled = false;
    /// Carry phase: rise, then travel to the basket corner.
    bool ReleaseAward = false;
    /// [0] the hook has passed hightMax; [1] x has reached the basket side; [2] z has reached the basket side.
    std::array<bool, 3> ArrivedAtTheBasket{};
    /// The release has been scheduled for this carry.
    bool InsideTheRoom = false;
    /// Opening phase requested.
    bool DownloadHookAndReleaseAward = false;
    /// Return phase: rise above hightMax, then give control back.
    bool GoupHookFromTheBasket = false;
    engine::Vector3 tubrotran;
    engine::Vector3 mototran;
    float tolerance = 0.5f;
    /// The claw tip's contact reporter.
    engine::Handle<ColliderStop> CS;
    /// World height the hook must pass on the way up.
    float hightMax = 0.0f;
    /// World height at which a descent ends.
    float hightMin = 0.0f;
    /// z offset of the tube beam from the motor block.
    float correctorSeparacionTubos = 0.0f;
    /// The tube beam, which follows the motor block along z.
    engine::Handle<engine::SceneObject> Tubos;
    /// The motor block, which follows the head along x and z.
    engine::Handle<engine::SceneObject> Motor;
    /// Horizontal and vertical speeds of the head, units per second.
    float speed = 0.0f;
    float speed_Claw = 0.0f;
    /// The point whose world height is the hook height.
    engine::Handle<engine::Transform> hightHook;
    /// The joystick is held this step.
    bool jockkey = false;
    /// Motor sound and drop sound.
    engine::Handle<engine::AudioSource> ASource;
    engine::Handle<engine::AudioSource> ASource2;
    /// Steering values along x and z this step.
    float GX = 0.0f;
    float GY = 0.0f;
    /// Joystick axis mapping: true takes x from the horizontal axis and z from the vertical one.
    static inline bool tpGXY = true;
    engine::RoutineHandle OpenClaw_coro;
    engine::RoutineHandle OpenClaw_coro_coro;
    engine::Handle<engine::Transform> mytrans;
    /// The scene's credit keeper, found at creation; it is handed this engine.
    engine::Handle<GameInfo> gameInfo;
    /// A drop is under way: the head descends while it is set.
    bool downkeybool = false;

    /// Play allowed: nothing moves while it is false.
    bool GameKey_P() const { return GameKey; }
    void setGameKey_P(bool value) { GameKey = value; }

    /// The player's drop request (bound to the drop button).
    void ButtFun();
    /// The countdown's drop request.
    void downkey();
    /// Clears a pending drop while play is allowed and the player has control.
    void downkeyup();
    /// The close step: "Close Hook", lockAtion, fingers start to close.
    void CarryClawFun();
    /// "open Hook": the fingers open.
    void OpenClaw();
    /// Ends the carry phase (the timed call 1 s after arrival at the basket corner).
    void ReleaseAwardInTheBasket();
    engine::Routine CarryClaw(float waitTime);
    engine::Routine OpenClawInTheBasket(float waitTime);

    void OnCreate() override;
    void OnFirstFrame() override;
    void OnFixedStep() override;

    static void DeclareMethods(engine::MethodTable<KwoClawEngine>& m) {
        m.Add("ReleaseAwardInTheBasket", &KwoClawEngine::ReleaseAwardInTheBasket);
        m.Add("ButtFun", &KwoClawEngine::ButtFun);
        m.Add("downkey", &KwoClawEngine::downkey);
        m.Add("downkeyup", &KwoClawEngine::downkeyup);
    }

private:
    void OnDownAtion();
    void OnLockAtion();
    void OnControlAtion();
    /// A drop request from the button or the countdown.
    void RequestDrop();

    void MoveGantry();
    void Carry(float dt);
    void Return(float dt);
    void Steer(float dt);
    void ReadJoystick();
    void TurnRollers(float degrees);
    void PlayMotor();
    void GoUp(float dt);
    float HookHeight() const;
    engine::Vector3 HeadPosition() const { return mytrans->position(); }

    bool GameKey = false;
};
