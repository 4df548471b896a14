/*
 * Counts points and, on restart, hands the total to the leaderboard, telling the UI holder after
 * each change if there is one.
 */
#include "game/MeboManagerScript.h"

#include "engine/core/SceneObject.h"
#include "game/GameServicesIds.h"
#include "game/MeboPlayGameScript.h"
#include "game/MeboUiScript.h"

ENGINE_REGISTER_COMPONENT(MeboManagerScript);

void MeboManagerScript::DeclareMethods(engine::MethodTable<MeboManagerScript>& methods) {
    methods.Add("IncrementCounter", &MeboManagerScript::IncrementCounter);
    methods.Add("RestartGame", &MeboManagerScript::RestartGame);
}

void MeboManagerScript::IncrementCounter() {
    ++Counter;
    if (auto* ui = MeboUiScript::Instance()) ui->UpdatePointsText();
}

void MeboManagerScript::RestartGame() {
    // Must come before the reset. Without a game-services sign-in the score is not sent, and the
    // points are still cleared.
    MeboPlayGameScript::AddScoreToLeaderboard(GameServicesIds::CreditLeaderboard, Counter);
    Counter = 0;
    if (auto* ui = MeboUiScript::Instance()) ui->UpdatePointsText();
}
