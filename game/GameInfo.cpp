/*
 * Keeps the player's credits: first-run grants, purchases and drop charges become journalled
 * changes through CreditSync. They all pass through VornaSet, which refreshes ticket and the
 * stored mirror from the expected balance, so the display runs ahead of the service until
 * OnConfirmed reads it again. StartSet and PruWeb hand over to AfterLogin while the login is
 * pending. Without a logged-in account no change is made and a drop is refused.
 */
#include "game/GameInfo.h"

#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/sdk/GameServices.h"
#include "game/CreditSync.h"
#include "game/KwoClawEngine.h"
#include "game/MeboPlayGameScript.h"
#include "online/VornaManager.h"

using namespace engine;
using online::VornaManager;

ENGINE_REGISTER_COMPONENT(GameInfo);

namespace {

constexpr const char* kMirror = "P_PlayTime";
constexpr const char* kFirstRun = "P_Frist";

online::UserPtr LocalUser() { return VornaManager::isInitialized() ? VornaManager::localUser() : nullptr; }

bool LoggedIn() {
    auto user = LocalUser();
    return user && user->authenticated();
}

/// The account holds a balance, or one is on its way in the credit journal.
bool AccountHoldsTicket() { return LoggedIn() && CreditSync::Get().Expected().has_value(); }

}  // namespace

// Members not listed, such as ticket, start at their defaults in a copy.
GameInfo::GameInfo(const GameInfo& source)
    : Behaviour(source),
      TMS(source.TMS),
      LMC(source.LMC),
      GS(source.GS),
      creditLeaderboard(source.creditLeaderboard) {}

void GameInfo::DeclareMethods(MethodTable<GameInfo>& methods) {
    // The cast picks the overload without arguments, since the name alone is ambiguous.
    methods.Add("PruWeb", static_cast<void (GameInfo::*)()>(&GameInfo::PruWeb));
    methods.Add("StartSet", &GameInfo::StartSet);
}

void GameInfo::OnFirstFrame() {
    NimkinsLevelSet.fill(0);
    if (LMC) LMC->DownAtion.Add(this, &GameInfo::SetTime);
    CreditSync::Get().confirmed.Add(this, &GameInfo::OnConfirmed);
    Log::Info(std::string("ooooooooo") + (Prefs::GetInt(kFirstRun) != 0 ? "True" : "False"));
    ticket = VornaGet();
    StartSet();
    ShowMirror();
}

// A result of 0 can mean no login, no stored balance, an unreadable one or a real 0;
// AccountHoldsTicket tells the last case apart.
int GameInfo::VornaGet() {
    if (!LoggedIn()) return 0;
    auto user = LocalUser();
    const online::JsonValue* stored = user->customData->Find("ticket");
    if (stored && !CreditSync::Get().Expected()) {
        Log::Warning("The account's credit balance is not a whole number: \"" + stored->ToText() + "\"; reading 0");
        return 0;
    }
    return CreditSync::Get().Expected().value_or(0);
}

// The kind gives the direction, so amounts are positive even for a charge. On false, ticket and
// mirror are unchanged. With a balance of 5, a charge of 1 puts both at 4 before the service has
// answered.
bool GameInfo::VornaSet(CreditChange::Kind kind, int amount, const std::string& changeId) {
    if (!LoggedIn()) {
        // Saving an account that is not logged in would ask the service to create a nameless one.
        Log::Warning("Credits not saved: no account is logged in");
        return false;
    }
    if (CreditSync::Get().Add(kind, amount, changeId).empty()) {
        Log::Error("The credit change was not made: the credit journal cannot be written");
        return false;
    }
    ticket = VornaGet();
    Prefs::SetInt(kMirror, ticket);
    return true;
}

void GameInfo::OnConfirmed() {
    // VornaGet would return 0 here and overwrite the mirrored balance.
    if (!AccountHoldsTicket()) return;
    ticket = VornaGet();
    Prefs::SetInt(kMirror, ticket);
    ShowMirror();
}

void GameInfo::OnPostBroad(int value) {
    auto& services = GameServices::Instance();
    if (!services.IsAuthenticated()) return;
    services.ReportScore(value, creditLeaderboard, [](bool success) {
        Log::Info(success ? "PostMoney success" : "DoUpBroad faild");
    });
}

void GameInfo::ShowMirror() {
    if (TMS) TMS->SetText(std::to_string(Prefs::GetInt(kMirror)));
}

void GameInfo::StartSet() {
    if (Prefs::GetInt(kFirstRun) != 0) {
        ticket = VornaGet();
        Prefs::SetInt(kMirror, ticket);
    } else if (MeboPlayGameScript::loginState() == OnlineLogin::Pending) {
        StartRoutine(AfterLogin(true, ""));
        // AfterLogin updates the display and logs once the login is settled.
        return;
    } else if (LoggedIn()) {
        FirstRunGrant();
    } else {
        Log::Warning("The first-run credits were not granted: no account is logged in");
    }
    ShowMirror();
    Log::Info("frist buy");
}

void GameInfo::FirstRunGrant() {
    auto& credits = CreditSync::Get();
    ticket = VornaGet();
    if (!credits.FirstRunDue()) {
        // Given once per account: an account that held credits before this device gave it its first ones (an
        // account of another device, or prefs that were deleted) gets none.
        Log::Info("No first-run credits: this account has had them or held credits before");
        Prefs::SetInt(kMirror, ticket);
        Prefs::SetInt(kFirstRun, 1);
        return;
    }
    // 19 is the highest balance that still gets the grant; from 20 on the first run just ends.
    if (ticket > 19) {
        credits.EndFirstRun();
        Prefs::SetInt(kMirror, ticket);
        Prefs::SetInt(kFirstRun, 1);
        return;
    }
    std::string id = CreditChange::NewId();
    if (!VornaSet(CreditChange::Kind::FirstRun, 20, id)) return;
    // The flag follows the service's confirmation; until then the journal holds the grant, and a run that ends
    // first finds it there.
    StartRoutine(MarkFirstRun(id));
}

// The id is taken by value because the routine outlives the caller's local string.
Routine GameInfo::MarkFirstRun(std::string changeId) {
    Until confirmed{[changeId] { return !CreditSync::Get().IsPending(changeId); }};
    co_await confirmed;
    Prefs::SetInt(kFirstRun, 1);
}

Routine GameInfo::AfterLogin(bool firstRun, std::string changeId) {
    Log::Info("Credits wait for the online login");
    co_await Until{[] { return MeboPlayGameScript::loginState() != OnlineLogin::Pending; }};
    // Leaving Pending can also mean that the login failed, so the account is checked anew.
    if (!LoggedIn()) {
        Log::Warning(firstRun ? "The first-run credits were not granted: no account is logged in"
                              : "The purchase was not credited: no account is logged in");
    } else if (firstRun) {
        FirstRunGrant();
    } else {
        PurchaseGrant(changeId);
    }
    ShowMirror();
    Log::Info(firstRun ? "frist buy" : "finish");
}

void GameInfo::Refuse() {
    nomoney_MyEvent.Invoke();
    if (LMC) LMC->setGameKey_P(false);
}

void GameInfo::SetTime(SceneObject*) {
    if (!LoggedIn()) {
        // Never a free drop: without a logged-in account the charge could not be made.
        Log::Warning("The drop is refused: no account is logged in");
        Refuse();
        return;
    }
    // VornaSet has already lowered ticket for unconfirmed charges: with 1 credit the first drop
    // leaves 0 and the next is refused, without waiting for the service.
    if (ticket < 1) {
        Refuse();
        return;
    }
    if (!AccountHoldsTicket()) return;  // the drop runs without a charge
    if (!VornaSet(CreditChange::Kind::Charge, 1, "")) {
        Refuse();
        return;
    }
    ++charged;
    ShowMirror();
}

// An empty id makes CreditSync give the change a new one.
void GameInfo::PruWeb() { PruWeb(""); }

void GameInfo::PruWeb(const std::string& changeId) {
    if (LoggedIn()) {
        PurchaseGrant(changeId);
    } else if (VornaManager::isInitialized() && MeboPlayGameScript::loginState() == OnlineLogin::Pending) {
        // The id travels with the waiting purchase, so the change is journalled under it after the
        // login.
        StartRoutine(AfterLogin(false, changeId));
        return;
    } else {
        Log::Warning("The purchase was not credited: no account is logged in");
    }
    ShowMirror();
    Log::Info("finish");
}

void GameInfo::PurchaseGrant(const std::string& changeId) {
    // ticket already includes the grant: a balance of 30 is reported as 130.
    if (VornaSet(CreditChange::Kind::Grant, 100, changeId)) OnPostBroad(ticket);
}
