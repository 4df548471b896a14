#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/social/SocialAchievement.h"
#include "engine/social/SocialLeaderboard.h"
#include "engine/social/SocialLocalUser.h"
#include "engine/social/SocialScore.h"

namespace engine {

/// A social platform: the player, leaderboards and achievements. One platform is active at a time (Social).
class SocialPlatform {
public:
    virtual ~SocialPlatform() = default;

    /// The player on this platform; may be null on a platform that holds none at the moment.
    virtual std::shared_ptr<SocialLocalUser> localUser() = 0;
    virtual void ReportScore(std::int64_t score, const std::string& board, SocialCallback callback) = 0;
    virtual void ReportProgress(const std::string& achievementID, double progress, SocialCallback callback) = 0;
    virtual void LoadScores(const std::string& leaderboardID,
                            std::function<void(std::vector<std::shared_ptr<SocialScore>>)> callback) = 0;
    virtual std::shared_ptr<SocialLeaderboard> CreateLeaderboard() = 0;
    virtual void ShowAchievementsUI() = 0;
    virtual void ShowLeaderboardUI() = 0;
};

}  // namespace engine
