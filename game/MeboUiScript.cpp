/*
 * Connects the UI buttons to game services and to the point counter. Unlocking and the two service
 * screens go to MeboPlayGameScript, while GetPoint and Restart go through the manager, which calls
 * back UpdatePointsText after changing the counter. One holder is kept across scenes, and later
 * copies pass it their buttons in OnCreate and are then removed.
 */
#include "game/MeboUiScript.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "game/GameServicesIds.h"
#include "game/MeboManagerScript.h"
#include "game/MeboPlayGameScript.h"

using namespace engine;

ENGINE_REGISTER_COMPONENT(MeboUiScript);

void MeboUiScript::DeclareMethods(MethodTable<MeboUiScript>& methods) {
    methods.Add("Unlock", &MeboUiScript::Unlock);
    methods.Add("ShowAchievements", &MeboUiScript::ShowAchievements);
    methods.Add("ShowLeaderboards", &MeboUiScript::ShowLeaderboards);
    methods.Add("Increment", &MeboUiScript::Increment);
    methods.Add("GetPoint", &MeboUiScript::GetPoint);
    methods.Add("Restart", &MeboUiScript::Restart);
    methods.Add("UpdatePointsText", &MeboUiScript::UpdatePointsText);
}

void MeboUiScript::BindButtons() {
    // The listeners capture this, so they are bound on the kept holder and not on a copy about to
    // be destroyed.
    if (bt_unlock) bt_unlock->onClick.Add(this, [this] { Unlock(); });
    if (bt_showArch) bt_showArch->onClick.Add(this, [this] { ShowAchievements(); });
    if (bt_showLeaderboard) bt_showLeaderboard->onClick.Add(this, [this] { ShowLeaderboards(); });
}

void MeboUiScript::OnCreate() {
    UpdatePointsText();
    if (!kept) {
        kept = this;
        instance = this;
        BindButtons();
        Object::KeepAcrossScenes(sceneObject());
        return;
    }
    MeboUiScript& first = *kept;
    // Taken over even when empty: the new scene's set replaces the old one as a whole.
    first.bt_unlock = bt_unlock;
    first.bt_showArch = bt_showArch;
    first.bt_showLeaderboard = bt_showLeaderboard;
    // Cleared before binding, so that one click does not run an action twice.
    for (auto* button : {first.bt_unlock.get(), first.bt_showArch.get(), first.bt_showLeaderboard.get()})
        if (button) button->onClick.Clear();
    first.BindButtons();
    Object::Destroy(sceneObject());
}

void MeboUiScript::OnFirstFrame() { instance = this; }

void MeboUiScript::Unlock() {
    MeboPlayGameScript::UnlockAchievement(GameServicesIds::Achievement);
    Log::Info("unlock");
}

void MeboUiScript::ShowAchievements() {
    MeboPlayGameScript::ShowAchievementsUI();
    Log::Info("showAchievement");
}

void MeboUiScript::ShowLeaderboards() {
    MeboPlayGameScript::ShowLeaderboardsUI();
    Log::Info("ShowLeaderboardsUI");
}

// Adds five steps to the same achievement that Unlock completes at once.
void MeboUiScript::Increment() { MeboPlayGameScript::IncrementAchievement(GameServicesIds::Achievement, 5); }

void MeboUiScript::GetPoint() {
    // Does nothing until a manager has had its first frame.
    if (auto* manager = MeboManagerScript::Instance()) manager->IncrementCounter();
}

void MeboUiScript::Restart() {
    if (auto* manager = MeboManagerScript::Instance()) manager->RestartGame();
}

void MeboUiScript::UpdatePointsText() { Log::Info("not pointset"); }
