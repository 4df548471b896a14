#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/sdk/GameServicesConfig.h"
#include "engine/sdk/SavedGameClient.h"
#include "engine/social/SocialPlatform.h"

namespace engine {

class GameServicesLocalUser;

/// The game-services stand-in: sign-in with the account on the device, leaderboards, achievements and saved
/// games, as the game sees them. Every reply comes a frame or more after the call, on the main thread. State
/// lives in GameServicesStore's files; the sign-in lasts for the run.
class GameServices final : public SocialPlatform {
public:
    /// The one client of this run (made on first use).
    static GameServices& Instance();
    /// Keeps the configuration; saved games work only when it enables them.
    static void InitializeInstance(const GameServicesConfig& config);
    /// Installs the client as the active social platform (Social::Active).
    static void Activate();

    const GameServicesConfig& config() const { return config_; }

    /// Interactive sign-in: succeeds when an account is on the device (the player picks it), fails otherwise.
    void Authenticate(std::function<void(bool success)> callback);
    bool IsAuthenticated() const { return signedIn_; }
    /// Ends the sign-in at once.
    void SignOut();
    /// Empty while not signed in.
    std::string GetUserDisplayName() const;
    std::string GetUserId() const;
    void SetGravityForPopups(PopupGravity gravity) { gravity_ = gravity; }
    PopupGravity popupGravity() const { return gravity_; }

    std::shared_ptr<SocialLocalUser> localUser() override;
    /// Fails while not signed in.
    void ReportScore(std::int64_t score, const std::string& board, SocialCallback callback) override;
    /// Progress 0 to 100; fails while not signed in.
    void ReportProgress(const std::string& achievementID, double progress, SocialCallback callback) override;
    /// Adds steps to an incremental achievement; fails while not signed in.
    void IncrementAchievement(const std::string& achievementID, int steps, SocialCallback callback);
    void LoadScores(const std::string& leaderboardID,
                    std::function<void(std::vector<std::shared_ptr<SocialScore>>)> callback) override;
    std::shared_ptr<SocialLeaderboard> CreateLeaderboard() override;
    /// The services' own screens; headless, only counted.
    void ShowAchievementsUI() override { ++achievementsUIShown_; }
    void ShowLeaderboardUI() override { ++leaderboardsUIShown_; }
    int achievementsUIShown() const { return achievementsUIShown_; }
    int leaderboardsUIShown() const { return leaderboardsUIShown_; }

    SavedGameClient& SavedGame() { return savedGames_; }

    /// Frames between a call and its reply (default 1).
    int replyFrames = 1;
    /// Test switch: the next interactive sign-in fails even with an account on the device.
    bool failNextSignIn = false;

    /// Forgets the run's state (sign-in, configuration, counters); the files stay. Also done by Runtime::Reset.
    static void ResetInstance();

private:
    GameServices();
    void Reply(std::function<void()> reply);

    GameServicesConfig config_;
    bool initialized_ = false;
    bool signedIn_ = false;
    std::string displayName_;
    PopupGravity gravity_ = PopupGravity::Top;
    int achievementsUIShown_ = 0;
    int leaderboardsUIShown_ = 0;
    std::shared_ptr<GameServicesLocalUser> localUser_;
    SavedGameClient savedGames_;
};

}  // namespace engine
