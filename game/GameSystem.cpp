/*
 * Runs the round: counts down to an automatic claw drop and scores what lands. OnFrame lowers
 * ClawTime; when it runs out, SwichKey goes false and the next frame calls downkey, after which
 * TimeKey holds the count until the claw's controlAtion reaches activeobjfun. Landings arrive
 * separately through hitAtion in BingoPlane, which updates the score, the counters in GameInfo,
 * the level panels and the score report. Both listeners are attached in OnFirstFrame.
 */
#include "game/GameSystem.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/math/Maths.h"
#include "engine/sdk/GameServices.h"
#include "game/GameInfo.h"
#include "game/GifSet.h"
#include "game/KwoClawEngine.h"
#include "game/LevelButtonScrollRect.h"
#include "game/MoveAndBack.h"
#include "game/NumberRenderer.h"
#include "game/PlaneColl.h"

using namespace engine;

ENGINE_REGISTER_COMPONENT(GameSystem);

// Copies settings and references only; the score, countdown state, reused strings and event
// listeners start afresh in the copy, and gameInfo is looked up again in OnCreate.
GameSystem::GameSystem(const GameSystem& source)
    : Behaviour(source),
      MAB(source.MAB),
      TheScore(source.TheScore),
      SCE(source.SCE),
      PlayTime(source.PlayTime),
      LBSR(source.LBSR),
      Timeshow(source.Timeshow),
      MyCoin(source.MyCoin),
      PC(source.PC),
      LevelTweenAni(source.LevelTweenAni),
      LevelTweenText(source.LevelTweenText),
      timef_p(source.timef_p),
      scoreLeaderboard(source.scoreLeaderboard) {}

void GameSystem::DeclareMethods(MethodTable<GameSystem>& methods) {
    methods.Add("StartGame", &GameSystem::StartGame);
    methods.Add("StopGame", &GameSystem::StopGame);
    // Registered because BingoPlane schedules it by name through CallLater.
    methods.Add("MoveMAB", &GameSystem::MoveMAB);
}

void GameSystem::OnCreate() {
    ClawTime = timef_p;
    gameInfo = Object::FindFirst<GameInfo>();
    SB.reserve(256);
    SB_num.reserve(128);
    SBCoin.reserve(128);
}

void GameSystem::OnFirstFrame() {
    if (PC) PC->hitAtion.Add(this, &GameSystem::BingoPlane);
    SCE = Object::FindFirst<KwoClawEngine>();
    if (SCE) SCE->controlAtion.Add(this, &GameSystem::activeobjfun);
    if (TheScore) TheScore->RenderNumber(PlayTime);
}

void GameSystem::StartGame() {
    if (SCE) SCE->setGameKey_P(true);
}

void GameSystem::StopGame() {
    if (SCE) SCE->setGameKey_P(false);
}

void GameSystem::OnFrame() {
    if (!SCE || !SCE->GameKey_P()) return;
    if (!SwichKey) {
        // The frame after the countdown ran out: the drop is due. A drop refused for want of credit stops play
        // and starts no claw cycle: the countdown starts over, so that play allowed again gets a whole countdown
        // instead of waiting for an opening that never comes.
        SCE->downkey();
        if (SCE->GameKey_P())
            TimeKey = false;
        else
            ClawTime = timef_p;
        SwichKey = true;
        return;
    }
    if (!TimeKey) return;  // waiting for the claw to open
    if (ClawTime > 0.0f) {
        ClawTime -= Time::deltaTime();
        timei = Maths::RoundToInt(ClawTime);
        // Redraws only when the rounded second falls: going from 9.6 to 9.4 turns 10 into 9.
        // timeiper starts at -1, so the first counting frame records a value without drawing.
        if (timei < timeiper) ShowCountdown();
        timeiper = timei;
    }
    // Reached only while TimeKey is set; during the wait ClawTime stays at or below zero, and
    // testing it then would call for a second drop.
    if (ClawTime <= 0.0f) SwichKey = false;
}

void GameSystem::ShowCountdown() {
    if (TheScore) TheScore->RenderNumber(timei);
    if (!Timeshow) return;
    SB_num.clear();
    SB_num += std::to_string(timei);
    Timeshow->text = SB_num;
}

void GameSystem::activeobjfun(SceneObject*) {
    TimeKey = true;
    ClawTime = timef_p;
}

void GameSystem::MoveMAB() {
    if (MAB) MAB->Chick();
}

void GameSystem::BingoPlane(SceneObject* landed) {
    if (MAB && !MAB->DTAKey) {
        MoveMAB();
        CallLater("MoveMAB", 1.5f);
    }
    GS = IsAlive(landed) ? landed->GetComponentInChildren<GifSet>(true) : nullptr;
    if (!GS) return;
    int level = GS->getlevel();
    // The level indexes both LevelTweenAni and the prize counters below, so it must fit both;
    // LevelTweenText may be shorter and has its own check.
    bool known = level >= 0 && level < static_cast<int>(LevelTweenAni.size()) &&
                 level < static_cast<int>(gameInfo ? gameInfo->NimkinsLevelSet.size() : 8);
    // The dirty flag makes a prize that touches again count once, until OnSpawn clears it.
    if (!known || GS->Dirty()) return;

    CoinNum += level + 1;
    ReportScore();
    SBCoin.clear();
    SBCoin += std::to_string(CoinNum);
    if (MyCoin) MyCoin->text = SBCoin;
    int count = gameInfo ? ++gameInfo->NimkinsLevelSet[static_cast<size_t>(level)] : 0;
    if (auto& tween = LevelTweenAni[static_cast<size_t>(level)]) tween->Restart();
    if (level < static_cast<int>(LevelTweenText.size()) && LevelTweenText[static_cast<size_t>(level)]) {
        SB.clear();
        SB += "<color=#00FF01FF>";
        SB += "拥有：";
        SB += std::to_string(count);
        SB += "</color>";
        LevelTweenText[static_cast<size_t>(level)]->SetText(SB);
    }
    SelectPage(level);
    GS->setDirty(true);
}

void GameSystem::ReportScore() {
    auto& services = GameServices::Instance();
    if (!services.IsAuthenticated()) return;
    // The reply may come after this component is gone, so the callback tests a handle instead of
    // using this.
    Handle<GameSystem> self(this);
    services.ReportScore(CoinNum, scoreLeaderboard, [self](bool success) {
        if (!success)
            Log::Info("DoUpBroad faild");
        else if (self)
            self->Uptobroad_MyEvent.Invoke();
    });
}

void GameSystem::SelectPage(int level) {
    if (!LBSR) return;
    // Two levels share a page: 0 and 1 open the first, 6 and 7 the fourth.
    switch (level / 2) {
        case 0: LBSR->MoveToPage1(true); break;
        case 1: LBSR->MoveToPage2(true); break;
        case 2: LBSR->MoveToPage3(true); break;
        default: LBSR->MoveToPage4(true); break;
    }
}
