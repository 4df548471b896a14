#pragma once
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/RichTextLabel.h"
#include "engine/ui/Text.h"
#include "engine/ui/TweenAnimation.h"
#include "game/GameServicesIds.h"

class GameInfo;
class GifSet;
class KwoClawEngine;
class LevelButtonScrollRect;
class MoveAndBack;
class NumberRenderer;
class PlaneColl;

/// The round controller of a play scene: the drop countdown, which drops the claw by itself when the player
/// waits too long, and the scoring of each prize that lands on the chute (level + 1 points), with the score and
/// level texts, the level pages and panels, and the score report.
class GameSystem : public engine::Behaviour {
    ENGINE_COMPONENT(GameSystem, engine::Behaviour)
public:
    GameSystem() = default;
    GameSystem(const GameSystem& source);

    static void DeclareMethods(engine::MethodTable<GameSystem>& methods);

    engine::Handle<MoveAndBack> MAB;
    /// Digits of the countdown.
    engine::Handle<NumberRenderer> TheScore;
    engine::Handle<KwoClawEngine> SCE;
    /// Shown by TheScore before the first frame.
    int PlayTime = 0;
    engine::Handle<LevelButtonScrollRect> LBSR;
    /// Text of the countdown; optional.
    engine::Handle<engine::Text> Timeshow;
    /// The score.
    engine::Handle<engine::Text> MyCoin;
    engine::Handle<PlaneColl> PC;
    /// One animation and one count text per prize level.
    std::vector<engine::Handle<engine::TweenAnimation>> LevelTweenAni;
    std::vector<engine::Handle<engine::RichTextLabel>> LevelTweenText;
    engine::Handle<GameInfo> gameInfo;
    /// Reused for the level text, the countdown text and the score text.
    std::string SB, SB_num, SBCoin;
    int CoinNum = 0;
    /// Raised when a score report succeeds.
    engine::Event<> Uptobroad_MyEvent;
    /// The countdown is counting (false: it ran out and the drop is due).
    bool SwichKey = true;
    /// Countdown length, seconds.
    float timef_p = 10.0f;
    float ClawTime = 10.0f;
    int timei = 0;
    int timeiper = -1;
    /// The prize component of the object that landed last.
    engine::Handle<GifSet> GS;
    /// The countdown runs (false from the countdown's drop until the claw opens).
    bool TimeKey = true;
    std::string scoreLeaderboard{GameServicesIds::ScoreLeaderboard};

    /// Allow or stop play (for the scene to bind).
    void StartGame();
    void StopGame();
    /// Restarts the countdown when the claw is about to open (listener of its controlAtion).
    void activeobjfun(engine::SceneObject* claw);
    /// Scores a prize that landed on the chute (listener of the chute's hitAtion).
    void BingoPlane(engine::SceneObject* landed);

    void OnCreate() override;
    void OnFirstFrame() override;
    void OnFrame() override;

private:
    void MoveMAB();
    void ShowCountdown();
    void ReportScore();
    void SelectPage(int level);
};
