#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/social/SocialScore.h"
#include "online/DateTime.h"
#include "online/Profile.h"

namespace online {

/// One score on a leaderboard of the service; the platform's score. Its number texts use "." whatever the locale.
class Score : public engine::SocialScore {
public:
    Score() = default;
    Score(std::string idLeaderboard, int rank, ProfilePtr user, double score);
    Score(std::string idLeaderboard, std::string codeLeaderboard, int rank, ProfilePtr user, double score);

    void Initialize(std::string idLeaderboard, int rank, ProfilePtr user, double score);
    void Initialize(std::string idLeaderboard, std::string codeLeaderboard, int rank, ProfilePtr user, double score);

    std::string leaderboardID() const override { return _leaderboardID; }
    void setLeaderboardID(std::string id) override { _leaderboardID = std::move(id); }
    /// "" unless a code was given.
    const std::string& leaderboardCode() const { return _leaderboardCode; }
    int rank() const override { return _rank; }
    double valueDouble() const { return _value; }
    void setValueDouble(double value) { _value = value; }
    /// Truncated towards zero: -2.7 gives -2.
    std::int64_t value() const override;
    void setValue(std::int64_t value) override { _value = static_cast<double>(value); }
    float valueFloat() const { return static_cast<float>(_value); }
    void setValueFloat(float value) { _value = value; }
    /// The score in general form: 1234.0 gives "1234", 12.5 gives "12.5".
    std::string formattedValue() const override;
    /// Always the minimum date: the service sends none.
    DateTime date() const { return _date; }
    /// May be null.
    const ProfilePtr& user() const { return _user; }
    /// The user's id as decimal text; "" without a user.
    std::string userID() const override { return _user ? _user->id() : ""; }

    /// Reports this score to its leaderboard for the session's account ("leaderboards.php" "score"); the callback
    /// receives whether the service took it. Raises "Vorna Manager not initialized" at the call while the client is
    /// not initialised.
    void ReportScore(std::function<void(bool success)> callback) override;

private:
    std::string _leaderboardID;
    std::string _leaderboardCode;
    int _rank = 0;
    double _value = 0;
    DateTime _date = DateTime::MinValue();
    ProfilePtr _user;
};

using ScorePtr = std::shared_ptr<Score>;

}  // namespace online
