#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/math/Vector3.h"
#include "engine/ui/Button.h"
#include "engine/ui/OnScreenJoystick.h"
#include "game/GifSet.h"
#include "game/KwoClawEngine.h"

/// Plays the play scene as a player would, for the game's headless main job: allows play with the scene's start
/// button ("Canvas/Start"), picks a prize with room around it, steers the on-screen joystick ("Canvas/Move") until
/// the crane head is over it, presses the drop button ("Canvas/Drop"), and waits for the claw to come back and a
/// released prize to land before the next play. It stops when a drop is refused for want of credit.
class AutoPlayer : public engine::Behaviour {
    ENGINE_COMPONENT(AutoPlayer, engine::Behaviour)
public:
    AutoPlayer() = default;
    AutoPlayer(const AutoPlayer&) = default;

    /// Plays to make.
    int plays = 5;
    /// Plays finished (the claw came back), and drops raised by the claw.
    int finished = 0;
    int drops = 0;
    /// The last play was refused for want of credit.
    bool outOfCredit = false;
    bool done() const { return finished >= plays || outOfCredit; }

    void OnFirstFrame() override;
    void OnFrame() override;

private:
    enum class Phase { Aim, Steer, Dropping, Playing, Settle };

    void Aim();
    void Steer();
    static GifSet* PickTarget();

    engine::Handle<KwoClawEngine> claw;
    engine::Handle<engine::OnScreenJoystick> stick;
    engine::Handle<engine::Button> drop;
    engine::Handle<engine::Button> start;
    Phase phase = Phase::Aim;
    engine::Vector3 target;
    int steerFrames = 0;
    int waitFrames = 0;
    bool opened = false;
};
