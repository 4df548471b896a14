#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/OnlineLogin.h"

/// The services object, kept across scene loads: it signs the player in to game services, then logs in to the
/// online service by itself with an account named after the player (the game-services display name, or the
/// device's identifier for a guest), creating that account with 10 credits when it does not exist yet. It keeps
/// the welcome text, the online-login button and a greyed image up to date on every scene load, and offers the
/// leaderboard and achievement operations.
///
/// The account's password is the device's own random secret (AutoLoginSecret), never the account name. A
/// credential store that cannot be read, or one that is missing while the account exists already, stops the
/// login with an error that names the file (loginError), rather than a new secret that could never log in.
///
/// When the online service drops the login later (a failed ping empties the local account, a save is refused
/// for want of a login, or the service no longer knows the session), it logs in again by itself: the handshake
/// again where the session is gone, then the login, up to 8 tries 1, 2, 4 ... 30 s apart.
class MeboPlayGameScript : public engine::Behaviour {
    ENGINE_COMPONENT(MeboPlayGameScript, engine::Behaviour)
public:
    MeboPlayGameScript() = default;
    MeboPlayGameScript(const MeboPlayGameScript& source);

    static void DeclareMethods(engine::MethodTable<MeboPlayGameScript>& methods);

    /// The kept instance; null before one exists.
    static MeboPlayGameScript* Instance() { return instance.get(); }
    /// The kept instance's login; Failed when there is no services object at all.
    static OnlineLogin loginState();
    /// Why the login stopped for good, for the player (the credential store's file and what happened to it);
    /// empty otherwise.
    static std::string loginError();
    /// Logs in again, unless a login is under way; `reason` is logged. Nothing without a services object.
    static void RequestRelogin(const std::string& reason);

    engine::Handle<engine::Text> ttttt;
    /// Raised at the end of the automatic login and when SetGravity succeeds; may be null (EventSet sets it).
    std::shared_ptr<engine::Event<>> SucessEvent;
    engine::Handle<engine::Transform> hidebutton;
    std::string autoname;
    engine::Handle<engine::Image> Im;
    bool IInGoogle = false;
    OnlineLogin login = OnlineLogin::Pending;

    static void AddScoreToLeaderboard(std::string_view leaderboardId, std::int64_t score);
    static void UnlockAchievement(std::string_view id);
    static void IncrementAchievement(std::string_view id, int stepsToIncrement);
    static void ShowAchievementsUI();
    static void ShowLeaderboardsUI();

    void SignIn();
    void SetGravity();
    engine::Routine Autovorna();
    void OnAuthenticatesuscess(bool success, const std::string& error);
    void OnAddcoinFun(bool success, const std::string& error);
    void OnUpdatWriteSucess(bool success, const std::string& error);
    void OnSceneLoaded(engine::Scene scene, engine::LoadSceneMode mode);

    void OnCreate() override;
    void OnFirstFrame() override;
    void OnFrame() override;

private:
    engine::Routine Relogin(std::string reason);
    /// After a login: an account that holds no credits gets its first 10, then the login counts as made.
    void LoggedIn();
    void StopLogin(const std::string& error);
    void SetSaturation(float value);
    void SetButtonText(std::string_view text);
    void RaiseSucessEvent();

    bool duplicate_ = false;
    bool relogging_ = false;
    std::string secret_;
    std::string loginError_;
    static inline engine::Handle<MeboPlayGameScript> instance;
};
