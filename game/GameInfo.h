#pragma once
#include <array>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/RichTextLabel.h"
#include "game/GameServicesIds.h"

class KwoClawEngine;
class GameSystem;

/// The credit keeper of a play scene. The balance lives in the online account's custom data "ticket" (the
/// authority), is mirrored in the preferences store "P_PlayTime", and is read into memory once when the scene
/// starts. Each drop of the claw costs one credit, taken from the mirror; a drop with no credit in memory is
/// refused and stops play. It also grants the first-run credits and the 100 credits of a purchase, shows the
/// mirror, reports the balance to the credit leaderboard and holds the per-level prize counters.
///
/// Credits are only ever written to an authenticated account: a grant asked for while the automatic login is
/// still under way waits for it, and one that finds no logged-in account is reported and not made (the
/// first-run grant is then tried again in the next play scene).
class GameInfo : public engine::Behaviour {
    ENGINE_COMPONENT(GameInfo, engine::Behaviour)
public:
    GameInfo() = default;
    GameInfo(const GameInfo& source);

    static void DeclareMethods(engine::MethodTable<GameInfo>& methods);

    /// Raised when a drop finds no credit.
    engine::Event<> nomoney_MyEvent;
    /// Prizes scored per level 0 to 7.
    std::array<int, 8> NimkinsLevelSet{};
    /// Shows the mirror.
    engine::Handle<engine::RichTextLabel> TMS;
    engine::Handle<KwoClawEngine> LMC;
    engine::Handle<GameSystem> GS;
    /// The in-memory balance: it decides whether a drop is refused.
    int ticket = 0;
    /// Drops charged in this scene.
    int charged = 0;
    std::string creditLeaderboard{GameServicesIds::CreditLeaderboard};

    /// Charges one credit for a drop (listener of the claw's DownAtion); the argument is not used.
    void SetTime(engine::SceneObject* claw);
    /// Grants the 100 credits of a purchase.
    void PruWeb();
    /// The first-run grant, or the balance read.
    void StartSet();

    void OnFirstFrame() override;

private:
    int VornaGet();
    int VornaSet(int value);
    void OnPostBroad(int value);
    void ShowMirror();
    void FirstRunGrant();
    void PurchaseGrant();
    engine::Routine AfterLogin(bool firstRun);
};
