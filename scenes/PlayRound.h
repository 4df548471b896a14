#pragma once

namespace engine {
class Transform;
}
class KwoClawEngine;
class PlaneColl;

namespace scenes {

/// Registers the template "Digit": one countdown digit (a sprite renderer and its ten digit sprites).
void RegisterPlayRoundTemplates();

/// The paid round of the play scene, built into its canvas: the credit keeper and the round controller with
/// what they show ("Canvas/Credits", "Canvas/Score", "Canvas/Time", the countdown digits "Canvas/Countdown",
/// the four-page level view "Canvas/Levels" with a count per prize level, the prize panel "Canvas/Panel", the
/// no-credit notice "Canvas/NoCredit") and the buttons that allow and stop play ("Canvas/Start",
/// "Canvas/Stop"). The round's objects sit under "Round".
void BuildPlayRound(engine::Transform* canvas, KwoClawEngine* claw, PlaneColl* chute);

}  // namespace scenes
