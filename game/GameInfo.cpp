#include "game/GameInfo.h"

#include <charconv>

#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/sdk/GameServices.h"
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

/// No local user counts as not holding it.
bool AccountHoldsTicket() {
    auto user = VornaManager::localUser();
    return user && user->customData->Contains("ticket");
}

bool LoggedIn() {
    auto user = LocalUser();
    return user && user->authenticated();
}

}  // namespace

GameInfo::GameInfo(const GameInfo& source)
    : Behaviour(source),
      TMS(source.TMS),
      LMC(source.LMC),
      GS(source.GS),
      creditLeaderboard(source.creditLeaderboard) {}

void GameInfo::DeclareMethods(MethodTable<GameInfo>& methods) {
    methods.Add("PruWeb", &GameInfo::PruWeb);
    methods.Add("StartSet", &GameInfo::StartSet);
}

void GameInfo::OnFirstFrame() {
    NimkinsLevelSet.fill(0);
    if (LMC) LMC->DownAtion.Add(this, &GameInfo::SetTime);
    Log::Info(std::string("ooooooooo") + (Prefs::GetInt(kFirstRun) != 0 ? "True" : "False"));
    ticket = VornaGet();
    StartSet();
    ShowMirror();
}

int GameInfo::VornaGet() {
    auto user = LocalUser();
    const online::JsonValue* stored = user ? user->customData->Find("ticket") : nullptr;
    if (!stored) return 0;
    std::string text = stored->ToText();
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) {
        Log::Warning("The account's credit balance is not a whole number: \"" + text + "\"; reading 0");
        return 0;
    }
    return value;
}

int GameInfo::VornaSet(int value) {
    auto user = LocalUser();
    if (!user) return 0;
    if (!user->authenticated()) {
        // Saving an account that is not logged in would ask the service to create a nameless one.
        Log::Warning("Credits not saved: no account is logged in");
        return 0;
    }
    user->customData->Set("ticket", value);
    user->Update([](bool success, const std::string& error) {
        Log::Info(success ? std::string("Saved") : "Failed: " + error);
    });
    return VornaGet();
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
        StartRoutine(AfterLogin(true));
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
    int balance = ticket;
    if (!AccountHoldsTicket()) {
        ticket = VornaGet();
        balance = ticket;
    }
    if (balance <= 19) {
        Prefs::SetInt(kMirror, 20);
        ticket = VornaSet(20);
    } else {
        Prefs::SetInt(kMirror, balance);
    }
    Prefs::SetInt(kFirstRun, 1);
}

Routine GameInfo::AfterLogin(bool firstRun) {
    Log::Info("Credits wait for the online login");
    co_await Until{[] { return MeboPlayGameScript::loginState() != OnlineLogin::Pending; }};
    if (!LoggedIn()) {
        Log::Warning(firstRun ? "The first-run credits were not granted: no account is logged in"
                              : "The purchase was not credited: no account is logged in");
    } else if (firstRun) {
        ticket = VornaGet();  // the balance read at the scene's start predates the login
        FirstRunGrant();
    } else {
        PurchaseGrant();
    }
    ShowMirror();
    Log::Info(firstRun ? "frist buy" : "finish");
}

void GameInfo::SetTime(SceneObject*) {
    if (ticket < 1) {
        nomoney_MyEvent.Invoke();
        if (LMC) LMC->setGameKey_P(false);
        return;
    }
    if (!AccountHoldsTicket()) return;  // the drop runs without a charge
    ticket = Prefs::GetInt(kMirror) - 1;
    ticket = VornaSet(ticket);
    Prefs::SetInt(kMirror, ticket);
    ++charged;
    ShowMirror();
}

void GameInfo::PruWeb() {
    if (LoggedIn()) {
        PurchaseGrant();
    } else if (VornaManager::isInitialized() && MeboPlayGameScript::loginState() == OnlineLogin::Pending) {
        StartRoutine(AfterLogin(false));
        return;
    } else {
        Log::Warning("The purchase was not credited: no account is logged in");
    }
    ShowMirror();
    Log::Info("finish");
}

void GameInfo::PurchaseGrant() {
    ticket = VornaGet() + 100;
    ticket = VornaSet(ticket);
    Prefs::SetInt(kMirror, ticket);
    OnPostBroad(ticket);
}
