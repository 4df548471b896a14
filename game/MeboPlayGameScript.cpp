/*
 * Runs the player's login as a chain of callbacks and coroutines. SignIn authenticates with game
 * services, and Autovorna follows with the online login whatever the answer, using a kept or new
 * secret. The answers pass through OnAuthenticatesuscess, which registers the account if the first
 * login fails, and end in LoggedIn or a Failed state. The member login carries the outcome between
 * these steps; once it is LoggedIn, OnFrame watches for a lost login and Relogin repeats the last
 * part of the chain. Callbacks hold a handle, since the object may be gone when an answer arrives.
 */
#include "game/MeboPlayGameScript.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>

#include "engine/core/Application.h"
#include "engine/core/CredentialStore.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/sdk/GameServices.h"
#include "game/AutoLoginSecret.h"
#include "game/CreditSync.h"
#include "online/VornaManager.h"
#include "online/VornaPlatform.h"

using namespace engine;
using online::VornaManager;

ENGINE_REGISTER_COMPONENT(MeboPlayGameScript);

// Copies the scene references, the name and the sign-in flag only. The login state, secret, error
// text, event and the two guard flags start at their defaults, so a copy does not pass for one
// that is logged in or logging in.
MeboPlayGameScript::MeboPlayGameScript(const MeboPlayGameScript& source)
    : Behaviour(source),
      ttttt(source.ttttt),
      hidebutton(source.hidebutton),
      autoname(source.autoname),
      Im(source.Im),
      IInGoogle(source.IInGoogle) {}

void MeboPlayGameScript::DeclareMethods(MethodTable<MeboPlayGameScript>& methods) {
    methods.Add("SignIn", &MeboPlayGameScript::SignIn);
    methods.Add("SetGravity", &MeboPlayGameScript::SetGravity);
}

OnlineLogin MeboPlayGameScript::loginState() {
    return instance ? instance->login : OnlineLogin::Failed;
}

std::string MeboPlayGameScript::loginError() { return instance ? instance->loginError_ : std::string(); }

void MeboPlayGameScript::RequestRelogin(const std::string& reason) {
    // Only a finished login can be renewed: one that is Pending is still under way, and one that
    // is Failed stays so.
    if (!instance || instance->login != OnlineLogin::LoggedIn || instance->relogging_) return;
    instance->StartRoutine(instance->Relogin(reason));
}

void MeboPlayGameScript::OnCreate() {
    SetSaturation(0.5f);
    // The guest name; SignIn replaces it with the display name on success.
    autoname = Application::deviceUniqueIdentifier();
    if (!instance) {
        instance = this;
        Object::KeepAcrossScenes(sceneObject());
        return;
    }
    MeboPlayGameScript& kept = *instance;
    // The kept object outlives the scene its widgets came from. Where such a reference no longer
    // holds, it takes the one from the new scene's copy; a reference that still holds is not
    // replaced.
    if (!kept.ttttt) kept.ttttt = ttttt;
    if (!kept.hidebutton) kept.hidebutton = hidebutton;
    if (!kept.Im) kept.Im = Im;
    // The object lives on until the end of the frame, so this flag keeps OnFirstFrame and OnFrame
    // from starting a second login in the meantime.
    duplicate_ = true;
    Object::Destroy(sceneObject());
}

void MeboPlayGameScript::OnFirstFrame() {
    if (duplicate_) return;  // removed at the end of this frame
    GameServicesConfig config;
    config.enableSavedGames = true;
    config.requestEmail = true;
    config.requestServerAuthCode = true;
    config.forceRefresh = false;
    config.requestIdToken = true;
    GameServices::InitializeInstance(config);
    GameServices::Activate();
    SignIn();
    SceneManager::sceneLoaded().Add(this, &MeboPlayGameScript::OnSceneLoaded);
}

void MeboPlayGameScript::SignIn() {
    Handle<MeboPlayGameScript> self(this);
    GameServices::Instance().Authenticate([self](bool success) {
        if (!self) return;
        MeboPlayGameScript& me = *self;
        if (success) {
            GameServices::Instance().SetGravityForPopups(PopupGravity::Bottom);
            me.autoname = GameServices::Instance().GetUserDisplayName();
            me.IInGoogle = true;
            if (me.ttttt) me.ttttt->text = "welcome," + me.autoname;
        }
        // Runs after a refused sign-in too: a guest goes online under the device's identifier.
        me.StartRoutine(me.Autovorna());
        if (success) Log::Info("ssssssssssssssssss");
    });
}

// Authenticates the local user and raises SucessEvent on success; the popup position itself is set
// in SignIn.
void MeboPlayGameScript::SetGravity() {
    Handle<MeboPlayGameScript> self(this);
    GameServices::Instance().localUser()->Authenticate([self](bool success) {
        if (self && success) self->RaiseSucessEvent();
    });
}

Routine MeboPlayGameScript::Autovorna() {
    Handle<MeboPlayGameScript> self(this);
    // Nothing can be asked of the online service before its handshake is done, so the button stays
    // hidden while this waits, with no time limit.
    while (!VornaManager::isInitialized()) {
        co_await NextFrame{};
        if (hidebutton) hidebutton->sceneObject()->SetActive(false);
    }
    const std::string store = CredentialStore::path();
    // Checked before the secret is looked up, so that an unreadable store is not taken for a
    // device that has no secret yet.
    if (CredentialStore::state() == CredentialStore::State::Damaged) {
        StopLogin("The credential store " + store + " cannot be read and has no readable copy, so the online " +
                  "login secret in it is lost for now; the file is left as it is. Put back a copy of the file " +
                  "from a backup and start again");
        co_return;
    }
    if (auto kept = AutoLoginSecret::Kept()) {
        secret_ = *kept;
    } else {
        // No secret on this device: a new player, unless the account is there already and its secret was lost.
        auto exists = std::make_shared<std::optional<std::pair<bool, std::string>>>();
        online::User::Exists(autoname, "", [exists](bool found, const std::string& error) {
            exists->emplace(found, error);
        });
        Until answered{[exists] { return exists->has_value(); }};
        co_await answered;
        // A new secret could not open an account made with another one, so the login stops here
        // before one is made.
        if ((*exists)->first) {
            StopLogin("The credential store " + store + " is missing its online login secret, but the online " +
                      "account \"" + autoname + "\" exists already: no new secret is made for it. Put back the " +
                      "file from a backup and start again");
            co_return;
        }
        // Not found together with an error means the question went unanswered. Only not found
        // without an error leads on to a new secret.
        if (!(*exists)->second.empty()) {
            StopLogin("The online service could not say whether the account \"" + autoname + "\" exists: " +
                      (*exists)->second);
            co_return;
        }
        secret_ = AutoLoginSecret::Make();
    }
    VornaManager::platform()->Authenticate(autoname, secret_, [self](bool success, const std::string& error) {
        if (self) self->OnAuthenticatesuscess(success, error);
    });
    // The button and the event do not wait for the login's answer: they follow one frame later
    // even if it is still pending or has failed. Code that needs the outcome must look at login.
    co_await NextFrame{};
    if (VornaManager::isInitialized() && hidebutton) {
        SetButtonText("在線登入");
        hidebutton->sceneObject()->SetActive(true);
        SetSaturation(1.0f);
        RaiseSucessEvent();
    }
}

// Takes the answer to a first login attempt, from Autovorna or Relogin. For a new player the path
// is: login refused, account registered by Update with the same name and secret, second login,
// OnAddcoinFun, LoggedIn.
void MeboPlayGameScript::OnAuthenticatesuscess(bool success, const std::string& error) {
    auto user = VornaManager::localUser();
    if (success) {
        Log::Info("Login success: ID " + (user ? user->id() : std::string("0")));
        LoggedIn();
        return;
    }
    Log::Info("Login failed: " + error);
    // Without a local user or a connection there is nothing to register with.
    if (!user || !VornaManager::isInitialized()) {
        login = OnlineLogin::Failed;
        return;
    }
    // After a failed login the local user is the new, unauthenticated account the attempt installed.
    user->setUserName(autoname);
    user->password = secret_;
    Handle<MeboPlayGameScript> self(this);
    user->Update([self](bool registered, const std::string&) {
        if (!self) return;
        MeboPlayGameScript& me = *self;
        if (!registered) {
            me.SetButtonText("出错登入");
            Log::Info("出错登入");
            me.login = OnlineLogin::Failed;
            return;
        }
        if (!VornaManager::isInitialized()) {
            me.login = OnlineLogin::Failed;
            return;
        }
        // The second answer goes to OnAddcoinFun and not back here, so another refusal ends in
        // Failed instead of registering again and again.
        VornaManager::platform()->Authenticate(me.autoname, me.secret_, [self](bool ok, const std::string& e) {
            if (self) self->OnAddcoinFun(ok, e);
        });
    });
}

void MeboPlayGameScript::OnAddcoinFun(bool success, const std::string&) {
    if (!success || !VornaManager::localUser()) {
        login = OnlineLogin::Failed;
        return;
    }
    LoggedIn();
}

void MeboPlayGameScript::LoggedIn() {
    // Any account without credits gets its first ones, not only one registered just now: a run killed between
    // the registration and the grant would otherwise leave the account without them.
    auto& credits = CreditSync::Get();
    auto user = VornaManager::localUser();
    std::string grant;
    // Both tests are needed: the account data shows credits already stored, while Expected covers
    // those CreditSync still counts on. Without the second, a login made before a grant has
    // arrived could grant twice.
    if (user && !user->customData->Contains("ticket") && !credits.Expected())
        grant = credits.Add(CreditChange::Kind::NewAccount, 10);
    // No grant, so nothing to wait for.
    if (grant.empty()) {
        login = OnlineLogin::LoggedIn;
        return;
    }
    // The login counts as made once the grant is confirmed, or once its first try failed: it stays in the
    // credit journal and is sent again.
    Handle<MeboPlayGameScript> self(this);
    // The handle and id are parameters because a coroutine keeps copies of its parameters in its
    // frame. Captures would be destroyed with this temporary lambda while the routine is still
    // waiting.
    StartRoutine([](Handle<MeboPlayGameScript> me, std::string id) -> Routine {
        Until settled{[id] { return !CreditSync::Get().IsPending(id) || CreditSync::Get().failing(); }};
        co_await settled;
        if (me) me->OnUpdatWriteSucess(!CreditSync::Get().IsPending(id), "");
    }(self, grant));
}

// Both arguments are ignored: a grant whose first try failed still lets the player in.
void MeboPlayGameScript::OnUpdatWriteSucess(bool, const std::string&) { login = OnlineLogin::LoggedIn; }

// Ends the login for good: OnFrame and RequestRelogin act only on LoggedIn, so neither starts
// again from Failed.
void MeboPlayGameScript::StopLogin(const std::string& error) {
    Log::Error(error);
    loginError_ = error;
    login = OnlineLogin::Failed;
}

void MeboPlayGameScript::OnFrame() {
    if (duplicate_ || login != OnlineLogin::LoggedIn || relogging_) return;
    auto* manager = VornaManager::instance();
    if (!manager) return;
    auto user = VornaManager::localUser();
    // A lost session needs a new handshake and is tested first. Otherwise the connection must be
    // up while the local user is missing or no longer authenticated.
    if (manager->sessionLost())
        StartRoutine(Relogin("the online service no longer knows the session"));
    else if (VornaManager::isInitialized() && !(user && user->authenticated()))
        StartRoutine(Relogin("the online service dropped the login"));
}

Routine MeboPlayGameScript::Relogin(std::string reason) {
    // Set before the first wait and cleared on both ways out, so that OnFrame and RequestRelogin
    // do not start a second run beside this one.
    relogging_ = true;
    login = OnlineLogin::Pending;
    Log::Warning("The online login was lost (" + reason + "); logging in again");
    Handle<MeboPlayGameScript> self(this);
    float wait = 1.0f;
    for (int attempt = 0; attempt < 8; ++attempt) {
        auto* manager = VornaManager::instance();
        if (!manager) break;
        if (manager->sessionLost() || !VornaManager::isInitialized()) {
            manager->Reconnect();
            // Also ends when the manager disappears, which would otherwise leave the routine
            // waiting forever; the next attempt then breaks out of the loop.
            co_await Until{[] { return !VornaManager::instance() || !VornaManager::instance()->isConnecting(); }};
        }
        if (VornaManager::isInitialized()) {
            // Reset for each attempt: a Failed left by the one before would end the wait below at
            // once, before the new answer.
            login = OnlineLogin::Pending;
            VornaManager::platform()->Authenticate(autoname, secret_, [self](bool success, const std::string& e) {
                if (self) self->OnAuthenticatesuscess(success, e);
            });
            // Covers the whole chain, including a registration and the wait for a first grant,
            // since login leaves Pending only at its end.
            co_await Until{[this] { return login != OnlineLogin::Pending; }};
            if (login == OnlineLogin::LoggedIn) {
                Log::Info("Logged in again: ID " + VornaManager::localUser()->id());
                relogging_ = false;
                co_return;
            }
        }
        co_await WaitSeconds{wait};
        // The waits after the eight attempts are 1, 2, 4, 8, 16, 30, 30 and 30 s, about two
        // minutes in all; doubling 16 gives 32, which is capped.
        wait = std::min(wait * 2.0f, 30.0f);
    }
    StopLogin("The online login could not be made again; drops are refused until the game is started again");
    relogging_ = false;
}

void MeboPlayGameScript::OnSceneLoaded(Scene, LoadSceneMode) {
    // A new scene brings its own widgets, so the button, image and welcome text are set again from
    // the current state.
    if (hidebutton) hidebutton->sceneObject()->SetActive(VornaManager::isInitialized());
    SetSaturation(1.0f);
    if (ttttt) ttttt->text = IInGoogle ? "welcome!" + autoname : std::string("welcome!Guest");
}

void MeboPlayGameScript::SetSaturation(float value) {
    if (!Im) return;
    // Made only for an image that has no material; later calls change the one already there.
    if (!Im->material) Im->material = std::make_shared<Material>("UI Saturation");
    Im->material->SetFloat("_Saturation", value);
}

void MeboPlayGameScript::SetButtonText(std::string_view text) {
    if (!hidebutton) return;
    if (auto* label = hidebutton->sceneObject()->GetComponentInChildren<Text>(true)) label->text = std::string(text);
}

void MeboPlayGameScript::RaiseSucessEvent() {
    if (SucessEvent) SucessEvent->Invoke();
}

void MeboPlayGameScript::AddScoreToLeaderboard(std::string_view leaderboardId, std::int64_t score) {
    auto& gs = GameServices::Instance();
    // Without a sign-in the score is dropped, not kept for later. The null callback means the
    // result of a report is not looked at.
    if (gs.IsAuthenticated()) gs.ReportScore(score, std::string(leaderboardId), nullptr);
}

void MeboPlayGameScript::UnlockAchievement(std::string_view id) {
    auto& gs = GameServices::Instance();
    // Progress is given in percent, so 100 completes the achievement in one call.
    if (gs.IsAuthenticated()) gs.ReportProgress(std::string(id), 100.0, nullptr);
}

void MeboPlayGameScript::IncrementAchievement(std::string_view id, int stepsToIncrement) {
    auto& gs = GameServices::Instance();
    if (gs.IsAuthenticated()) gs.IncrementAchievement(std::string(id), stepsToIncrement, nullptr);
}

void MeboPlayGameScript::ShowAchievementsUI() {
    Log::Info("show AchievementsUI");
    auto& gs = GameServices::Instance();
    if (gs.IsAuthenticated()) gs.ShowAchievementsUI();
}

void MeboPlayGameScript::ShowLeaderboardsUI() {
    auto& gs = GameServices::Instance();
    if (gs.IsAuthenticated()) gs.ShowLeaderboardUI();
}
