#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/social/SocialLeaderboard.h"

namespace engine {

class GameServices;

/// A score the stand-in keeps: the best report of the device's player on one board.
class GameServicesScore final : public SocialScore {
public:
    GameServicesScore(std::string board, std::int64_t value, std::string userId)
        : board_(std::move(board)), value_(value), userId_(std::move(userId)) {}
    std::string leaderboardID() const override { return board_; }
    void setLeaderboardID(std::string id) override { board_ = std::move(id); }
    std::int64_t value() const override { return value_; }
    void setValue(std::int64_t value) override { value_ = value; }
    std::string userID() const override { return userId_; }
    std::string formattedValue() const override { return std::to_string(value_); }
    int rank() const override { return 1; }
    void ReportScore(SocialCallback callback) override;

private:
    std::string board_;
    std::int64_t value_;
    std::string userId_;
};

/// A leaderboard of the stand-in: only the device's player is on it. Made by GameServices::CreateLeaderboard
/// (held by a std::shared_ptr).
class GameServicesLeaderboard final : public SocialLeaderboard,
                                      public std::enable_shared_from_this<GameServicesLeaderboard> {
public:
    explicit GameServicesLeaderboard(GameServices& services) : services_(services) {}
    std::string id() const override { return id_; }
    void setId(std::string id) override { id_ = std::move(id); }
    UserScope userScope() const override { return scope_; }
    void setUserScope(UserScope scope) override { scope_ = scope; }
    Range range() const override { return range_; }
    void setRange(Range range) override { range_ = range; }
    TimeScope timeScope() const override { return timeScope_; }
    void setTimeScope(TimeScope scope) override { timeScope_ = scope; }
    /// The device's player is on the board only while the filter is empty or names them.
    void SetUserFilter(const std::vector<std::string>& userIDs) override { userIDs_ = userIDs; }
    bool loading() const override { return loading_; }
    std::string title() const override { return id_; }
    std::shared_ptr<SocialScore> localUserScore() const override { return scores_.empty() ? nullptr : scores_.front(); }
    std::vector<std::shared_ptr<SocialScore>> scores() const override { return scores_; }
    std::uint32_t maxRange() const override { return scores_.empty() ? 0 : 1; }
    void LoadScores(SocialCallback callback) override;

private:
    GameServices& services_;
    std::string id_;
    UserScope scope_ = UserScope::Global;
    Range range_;
    TimeScope timeScope_ = TimeScope::AllTime;
    bool loading_ = false;
    std::vector<std::string> userIDs_;
    std::vector<std::shared_ptr<SocialScore>> scores_;
};

}  // namespace engine
