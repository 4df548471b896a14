/*
 * Runs a chain of asynchronous steps, each started by the success of the one before: wait for the
 * online service, sign in to the social platform, link that identity to the online account, save
 * the user name, then load the score. A failure up to the save is logged and ends the chain. The
 * local users are looked up again in each step rather than carried along.
 */
#include "services/DemoGameCenter.h"

#include "engine/core/Handle.h"
#include "engine/core/Log.h"
#include "engine/sdk/GameServicesServerCode.h"
#include "engine/social/Social.h"
#include "game/GameServicesIds.h"
#include "online/Leaderboard.h"
#include "online/VornaManager.h"
#include "online/VornaPlatform.h"

using namespace engine;
using online::VornaManager;

ENGINE_REGISTER_COMPONENT(DemoGameCenter);

void DemoGameCenter::OnFirstFrame() { StartRoutine(LinkWhenOnline()); }

Routine DemoGameCenter::LinkWhenOnline() {
    // The later steps use VornaManager's local user and platform, so nothing starts before it is
    // initialized.
    co_await Until{[] { return VornaManager::isInitialized(); }};
    SocialPlatform* social = Social::Active();
    if (!social) {
        // A missing platform takes the same path as a refused sign-in, so both end in the same log
        // line.
        OnSocialSignIn(false);
        co_return;
    }
    // The component may be destroyed before the answer comes; the handle then tests false and the
    // callback does nothing.
    Handle<DemoGameCenter> self(this);
    social->localUser()->Authenticate([self](bool success) {
        if (self) self->OnSocialSignIn(success);
    });
}

void DemoGameCenter::OnSocialSignIn(bool success) {
    auto user = VornaManager::localUser();
    auto social = Social::Active() ? Social::Active()->localUser() : nullptr;
    if (!success || !social || !user) {
        Log::Error("GameCenter login failed");
        return;
    }
    Handle<DemoGameCenter> self(this);
    // The game services' server code proves to the service that the platform identity is the player's.
    user->AuthenticatePlatform(PlatformKey, social->id(), GameServicesServerCode::Get(),
                               [self](bool ok, const std::string& error) {
                                   if (self) self->OnPlatformLogin(ok, error);
                               });
}

void DemoGameCenter::OnPlatformLogin(bool success, const std::string& error) {
    auto user = VornaManager::localUser();  // the login replaced it with the account
    auto social = Social::Active() ? Social::Active()->localUser() : nullptr;
    if (!success || !user || !social) {
        Log::Error("Login failed: " + error);
        return;
    }
    // Set is followed by Update, whose result decides whether OnUpdate goes on to the score.
    user->customData->Set(NameKey, social->userName());
    Handle<DemoGameCenter> self(this);
    user->Update([self](bool ok, const std::string& updateError) {
        if (self) self->OnUpdate(ok, updateError);
    });
}

void DemoGameCenter::OnUpdate(bool success, const std::string& error) {
    auto user = VornaManager::localUser();
    if (!success || !user) {
        Log::Error("User update failed: " + error);
        return;
    }
    const online::JsonValue* name = user->customData->Find(NameKey);
    Log::Warning("User updated: [" + user->id() + "] " + (name ? name->ToText() : std::string()));
    LoadScore(user->id());
}

void DemoGameCenter::LoadScore(const std::string& accountId) {
    auto board = VornaManager::platform()->CreateLeaderboard();
    board->setId(std::string(GameServicesIds::ScoreLeaderboard));  // the service finds a board by id or code
    board->SetUserFilter({accountId});
    board->setTimeScope(TimeScope::AllTime);
    // The callback uses only its own copy of board and not the component, so it needs no handle.
    board->LoadScores([board](bool loaded) {
        if (loaded && board->localUserScore()) Log::Info("Score: " + board->localUserScore()->formattedValue());
    });
}
