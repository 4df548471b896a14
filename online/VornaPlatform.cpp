/*
 * Connects the engine's social calls to the service through VornaManager, User, Score and
 * Leaderboard. One shared local user is the state behind them: login and logout replace it, and
 * score reports are made in its name. Login, logout and leaderboard creation need an initialised
 * manager, while the two calls that show UI do nothing when there is no manager.
 */
#include "online/VornaPlatform.h"

#include "online/Leaderboard.h"
#include "online/VornaCall.h"
#include "online/VornaException.h"
#include "online/VornaManager.h"

namespace online {
namespace {

void SendUI(const engine::Handle<engine::SceneObject>& target, const std::string& method) {
    // An unset target or an empty method name makes this a no-op, so a UI that was not configured
    // is skipped quietly.
    if (target && !method.empty()) target->SendByName(method);
}

}  // namespace

void VornaPlatform::Authenticate(std::string_view userName, std::string_view password, ResultCallback callback,
                                 const UserFactory& factory) {
    if (!VornaManager::isInitialized()) throw VornaException("Vorna Manager not initialized");
    // A missing factory, or one that returns null, falls back to a plain User, so the code below
    // can use the pointer unchecked.
    UserPtr user = factory ? factory() : nullptr;
    if (!user) user = std::make_shared<User>();
    user->setUserName(std::string(userName));
    // Set before the login is sent, so the new user is the local one while the exchange runs.
    // Nothing here brings the previous user back if the login fails.
    SetLocalUser(user);
    user->Authenticate(password, std::move(callback));
}

void VornaPlatform::Logout(std::function<void()> callback) {
    if (!VornaManager::isInitialized()) throw VornaException("Vorna Manager not initialized");
    // The swap comes before the request, so the player is logged out locally even when the service
    // cannot be reached.
    SetLocalUser(std::make_shared<User>());
    auto* manager = VornaManager::instance();
    auto form = manager->CreateForm();
    form.AddField("action", "logout");
    manager->CallWebservice(manager->GetUrl("users.php"), form, [callback](const std::string&, const std::string&) {
        if (callback) callback();
    });
}

std::shared_ptr<engine::SocialLeaderboard> VornaPlatform::CreateLeaderboard() {
    VornaCall::RequireInitialized();
    return std::make_shared<Leaderboard>();
}

void VornaPlatform::ReportScore(std::int64_t score, const std::string& board, engine::SocialCallback callback) {
    // A double holds whole numbers exactly up to 2^53; larger scores may be rounded.
    Score entry(board, 0, _localUser, static_cast<double>(score));
    entry.ReportScore(std::move(callback));
}

void VornaPlatform::ReportProgress(const std::string&, double, engine::SocialCallback callback) {
    if (callback) callback(false);
}

void VornaPlatform::LoadScores(const std::string& leaderboardID,
                               std::function<void(std::vector<std::shared_ptr<engine::SocialScore>>)> callback) {
    auto board = std::make_shared<Leaderboard>();
    board->setId(leaderboardID);
    // The lambda holds a shared pointer to the board, so its scores can still be read when the
    // reply arrives after this method has returned.
    board->LoadScores([board, callback](bool loaded) {
        if (callback) callback(loaded ? board->scores() : std::vector<std::shared_ptr<engine::SocialScore>>{});
    });
}

void VornaPlatform::ShowAchievementsUI() {
    if (auto* manager = VornaManager::instance()) SendUI(manager->achievementUIObject, manager->achievementUIFunction);
}

void VornaPlatform::ShowLeaderboardUI() {
    if (auto* manager = VornaManager::instance()) SendUI(manager->leaderboardUIObject, manager->leaderboardUIFunction);
}

}  // namespace online
