#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/social/SocialLeaderboard.h"
#include "online/LeaderboardTypes.h"
#include "online/Score.h"
#include "online/User.h"

namespace online {

class Leaderboard;
using LeaderboardPtr = std::shared_ptr<Leaderboard>;

/// A leaderboard of the service ("leaderboards.php") with its score query; the platform's leaderboard. Held by
/// std::shared_ptr: a query keeps its leaderboard alive until it answers. The operations need a VornaManager; only
/// ReportScore and VornaPlatform::CreateLeaderboard also need it initialised.
class Leaderboard : public engine::SocialLeaderboard, public std::enable_shared_from_this<Leaderboard> {
public:
    using LoadCallback = std::function<void(LeaderboardPtr leaderboard, const std::string& error)>;
    using UserScoreCallback = std::function<void(ScorePtr score, int page, const std::string& error)>;
    using UserScoresCallback = std::function<void(std::vector<ScorePtr> scores, const std::string& error)>;

    Leaderboard() = default;
    /// Empty title, description, scores and user filter, then FromJson.
    explicit Leaderboard(std::string_view jsonString);

    /// The text code; empty while unknown.
    std::string code;
    eLeaderboardTimeScope customTimescope = eLeaderboardTimeScope::None;
    /// Ask for each player's best score only.
    bool highestScorePerPlayer = false;
    /// Ask for each player's scores summed.
    bool sumScoresPerPlayer = false;

    /// The numeric id as text; empty while unknown.
    std::string id() const override { return _id; }
    void setId(std::string id) override { _id = std::move(id); }
    engine::UserScope userScope() const override { return _userScope; }
    void setUserScope(engine::UserScope scope) override { _userScope = scope; }
    /// `from` is the page asked for, `count` the page size (no "Limit" is sent while it is 0).
    engine::Range range() const override { return _range; }
    void setRange(engine::Range range) override { _range = range; }
    engine::TimeScope timeScope() const override { return _timeScope; }
    void setTimeScope(engine::TimeScope scope) override { _timeScope = scope; }

    std::string title() const override { return _title; }
    const std::string& description() const { return _description; }
    /// Results of the last score query, emptied when one is posted.
    const std::vector<ScorePtr>& scoreList() const { return _scores; }
    std::vector<std::shared_ptr<engine::SocialScore>> scores() const override;
    /// The local user's entry of the last query; may be null.
    std::shared_ptr<engine::SocialScore> localUserScore() const override { return _localUserScore; }
    /// Pages the last query reported.
    std::uint32_t maxRange() const override { return _maxRange; }
    bool loading() const override { return _loading; }

    /// Takes "Id", "Code", "Title" and "Description" where present; then the range becomes from 0, count 0 and the
    /// time scope all time, whether or not the text parsed.
    virtual void FromJson(std::string_view jsonString);
    /// Empties the user filter and adds `userIDs` in order.
    void SetUserFilter(const std::vector<std::string>& userIDs) override;

    /// The score query ("highscore"). Raises when both id and code are empty; answers false at once while a query
    /// is under way. The callback receives whether the list was read: false after a transport failure, a refusal
    /// or a reply without "total".
    void LoadScores(std::function<void(bool success)> callback) override;
    /// The given user's entry in this leaderboard ("highscore_account"); no score and page 1 when it has none.
    virtual void LoadScoresByUser(const UserPtr& user, eLeaderboardInterval interval, int limit,
                                  UserScoreCallback callback);
    /// The given user's entries in every leaderboard ("highscore_account" without a leaderboard).
    static void LoadScoresByUser(const UserPtr& user, eLeaderboardInterval interval, UserScoresCallback callback);

    /// Loads one leaderboard's description ("load"); `factory` makes the instance (a subclass), plain otherwise.
    static void Load(std::string_view leaderboardId, LoadCallback callback,
                     const std::function<LeaderboardPtr()>& factory = {});
    template <class T>
    static void Load(std::string_view leaderboardId, LoadCallback callback) {
        Load(leaderboardId, std::move(callback), [] { return std::make_shared<T>(); });
    }

private:
    /// The "Interval" of the score query: Month when the custom scope says so, else from the time scope.
    eLeaderboardInterval Interval() const;

    std::string _id;
    engine::UserScope _userScope = engine::UserScope::Global;
    engine::Range _range;
    engine::TimeScope _timeScope = engine::TimeScope::Today;
    std::string _title;
    std::string _description;
    std::vector<std::string> _userIDs;
    std::vector<ScorePtr> _scores;
    ScorePtr _localUserScore;
    std::uint32_t _maxRange = 0;
    bool _loading = false;
};

}  // namespace online
