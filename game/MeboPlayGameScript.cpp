#include "game/MeboPlayGameScript.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/sdk/GameServices.h"
#include "game/AutoLoginSecret.h"
#include "online/VornaManager.h"
#include "online/VornaPlatform.h"

using namespace engine;
using online::VornaManager;

ENGINE_REGISTER_COMPONENT(MeboPlayGameScript);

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

void MeboPlayGameScript::OnCreate() {
    SetSaturation(0.5f);
    autoname = Application::deviceUniqueIdentifier();
    if (!instance) {
        instance = this;
        Object::KeepAcrossScenes(sceneObject());
        return;
    }
    MeboPlayGameScript& kept = *instance;
    if (!kept.ttttt) kept.ttttt = ttttt;
    if (!kept.hidebutton) kept.hidebutton = hidebutton;
    if (!kept.Im) kept.Im = Im;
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
        me.StartRoutine(me.Autovorna());
        if (success) Log::Info("ssssssssssssssssss");
    });
}

void MeboPlayGameScript::SetGravity() {
    Handle<MeboPlayGameScript> self(this);
    GameServices::Instance().localUser()->Authenticate([self](bool success) {
        if (self && success) self->RaiseSucessEvent();
    });
}

Routine MeboPlayGameScript::Autovorna() {
    Handle<MeboPlayGameScript> self(this);
    while (!VornaManager::isInitialized()) {
        co_await NextFrame{};
        if (hidebutton) hidebutton->sceneObject()->SetActive(false);
    }
    secret_ = AutoLoginSecret::Get();
    VornaManager::platform()->Authenticate(autoname, secret_, [self](bool success, const std::string& error) {
        if (self) self->OnAuthenticatesuscess(success, error);
    });
    co_await NextFrame{};
    if (VornaManager::isInitialized() && hidebutton) {
        SetButtonText("在線登入");
        hidebutton->sceneObject()->SetActive(true);
        SetSaturation(1.0f);
        RaiseSucessEvent();
    }
}

void MeboPlayGameScript::OnAuthenticatesuscess(bool success, const std::string& error) {
    auto user = VornaManager::localUser();
    if (success) {
        Log::Info("Login success: ID " + (user ? user->id() : std::string("0")));
        login = OnlineLogin::LoggedIn;
        return;
    }
    Log::Info("Login failed: " + error);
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
        VornaManager::platform()->Authenticate(me.autoname, me.secret_, [self](bool ok, const std::string& e) {
            if (self) self->OnAddcoinFun(ok, e);
        });
    });
}

void MeboPlayGameScript::OnAddcoinFun(bool success, const std::string&) {
    auto user = VornaManager::localUser();
    if (!success || !user) {
        login = OnlineLogin::Failed;
        return;
    }
    if (user->customData->Contains("ticket")) {
        login = OnlineLogin::LoggedIn;
        return;
    }
    user->customData->Set("ticket", 10);
    Handle<MeboPlayGameScript> self(this);
    user->Update([self](bool ok, const std::string& e) {
        if (self) self->OnUpdatWriteSucess(ok, e);
    });
}

void MeboPlayGameScript::OnUpdatWriteSucess(bool success, const std::string& error) {
    Log::Info(success ? std::string("Saved") : "Failed: " + error);
    // The login itself succeeded; a failed save leaves the account without its first credits.
    login = OnlineLogin::LoggedIn;
}

void MeboPlayGameScript::OnSceneLoaded(Scene, LoadSceneMode) {
    if (hidebutton) hidebutton->sceneObject()->SetActive(VornaManager::isInitialized());
    SetSaturation(1.0f);
    if (ttttt) ttttt->text = IInGoogle ? "welcome!" + autoname : std::string("welcome!Guest");
}

void MeboPlayGameScript::SetSaturation(float value) {
    if (!Im) return;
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
    if (gs.IsAuthenticated()) gs.ReportScore(score, std::string(leaderboardId), nullptr);
}

void MeboPlayGameScript::UnlockAchievement(std::string_view id) {
    auto& gs = GameServices::Instance();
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
