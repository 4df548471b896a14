#pragma once
#include <array>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/RichTextLabel.h"
#include "game/CreditChange.h"
#include "game/GameServicesIds.h"

class KwoClawEngine;
class GameSystem;

/// The credit keeper of a play scene. The balance lives in the online account's custom data "ticket" (the
/// authority), is mirrored in the preferences store "P_PlayTime", and is read into memory when the scene starts.
/// Each drop of the claw costs one credit; a drop with no credit in memory is refused and stops play. It also grants the first-run credits and the 100 credits of a purchase, shows the
/// mirror, reports the balance to the credit leaderboard and holds the per-level prize counters.
///
/// Credits are only ever written to an authenticated account: a grant asked for while the automatic login is
/// still under way waits for it, and one that finds no logged-in account is reported and not made (the
/// first-run grant is then tried again in the next play scene); a drop without a logged-in account is refused.
///
/// Every change goes through the credit journal (CreditSync) as a change relative to the service's balance: a
/// drop takes one credit from the account's balance, whatever the mirror holds, so no copy on the device can add
/// credits. The balance read and shown is the account's with its unconfirmed changes made, read again at each
/// confirmation. The first-run grant is given once per account, to an account this device gave its first
/// credits, and its flag is set once the service confirmed it.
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
    /// The same, as the change `changeId` (the purchase's own id, so that a purchase delivered again is granted
    /// once); a new id when empty. The grant is journaled when CreditSync::IsPending(changeId) right after.
    void PruWeb(const std::string& changeId);
    /// The first-run grant, or the balance read.
    void StartSet();

    void OnFirstFrame() override;

private:
    /// The account's balance with its unconfirmed changes made; 0 without a logged-in account.
    int VornaGet();
    /// Journals a change of the account's balance, then reads the balance into memory and the mirror; false
    /// when it was not made.
    bool VornaSet(CreditChange::Kind kind, int amount, const std::string& changeId);
    void OnPostBroad(int value);
    void ShowMirror();
    /// The service confirmed a change: the balance is read again, since another session may have changed it.
    void OnConfirmed();
    void Refuse();
    void FirstRunGrant();
    void PurchaseGrant(const std::string& changeId);
    engine::Routine AfterLogin(bool firstRun, std::string changeId);
    engine::Routine MarkFirstRun(std::string changeId);
};
