#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/social/SocialPlatform.h"
#include "online/User.h"

namespace online {

class Leaderboard;

/// The client's social-platform object: holds the local user (the player's account), logs in and out, and answers
/// the platform's social calls with the service's leaderboards. VornaManager installs it as the active social
/// platform when its `setAsDefaultSocialPlatform` is on.
class VornaPlatform : public engine::SocialPlatform {
public:
    using ResultCallback = std::function<void(bool success, const std::string& error)>;

    VornaPlatform() : _localUser(std::make_shared<User>()) {}

    /// Always a User, or null (only when set so); VornaManager::localUser gives it typed.
    std::shared_ptr<engine::SocialLocalUser> localUser() override { return _localUser; }
    const UserPtr& localAccount() const { return _localUser; }
    void SetLocalUser(UserPtr user) { _localUser = std::move(user); }

    /// The game's login: a new user carrying `userName` becomes the local user at once, then logs in with
    /// `password` (sent as its MD5 digest). Raises VornaException while the client is not initialised.
    void Authenticate(std::string_view userName, std::string_view password, ResultCallback callback,
                      const UserFactory& factory = {});
    /// Replaces the local user with an empty account, then tells the service; `callback` runs once the
    /// exchange ends, whatever the reply.
    void Logout(std::function<void()> callback = {});

    /// A new leaderboard (a Leaderboard) with neither id nor code. Raises VornaException while the client is not
    /// initialised.
    std::shared_ptr<engine::SocialLeaderboard> CreateLeaderboard() override;
    /// Reports `score` for the local user to the service's leaderboard `board` (its id or code).
    void ReportScore(std::int64_t score, const std::string& board, engine::SocialCallback callback) override;
    /// The service keeps no achievements: the callback receives false at once.
    void ReportProgress(const std::string& achievementID, double progress, engine::SocialCallback callback) override;
    /// The first page of the leaderboard `leaderboardID` (its id or code); no scores when it could not be read.
    void LoadScores(const std::string& leaderboardID,
                    std::function<void(std::vector<std::shared_ptr<engine::SocialScore>>)> callback) override;
    /// Sends the manager's `achievementUIFunction` by name to its `achievementUIObject`, when both are set.
    void ShowAchievementsUI() override;
    /// The same with `leaderboardUIObject` and `leaderboardUIFunction`.
    void ShowLeaderboardUI() override;

private:
    UserPtr _localUser;
};

}  // namespace online
