/*
 * Queries leaderboards.php for scores and leaderboard descriptions and turns the replies into
 * Score and Leaderboard objects. A call builds a form with an action name, posts it, and gets its
 * answer later in a lambda that reads the reply and runs the caller's callback. LoadScores works
 * on the object itself: it uses the id or code, range, scopes and user filter set beforehand, and
 * _loading holds off a second query until the reply is in. The other loaders leave existing
 * leaderboards alone and pass their results only through the callback.
 */
#include "online/Leaderboard.h"

#include <stdexcept>

#include "online/MiniJsonExtensions.h"
#include "online/VornaCall.h"
#include "online/VornaNumbers.h"
#include "online/VornaReply.h"

namespace online {
namespace {

std::string numberText(int value) { return std::to_string(value); }

std::string textOf(const JsonTable& table, std::string_view key) {
    auto v = table.Find(key);
    return v && !v->isNull() ? v->ToText() : "";
}

int intOf(const JsonTable& table, std::string_view key) { return VornaNumbers::ToInt(table.Find(key)); }

// 0 stands for a missing key as well as for a value that cannot be read as a number.
double doubleOf(const JsonTable& table, std::string_view key) {
    auto v = table.Find(key);
    return v ? VornaNumbers::ToDouble(*v).value_or(0.0) : 0.0;
}

// A user given as the JSON text of a record, or as the record itself.
UserPtr userOf(const JsonTable& table, std::string_view key) {
    // The result is never null: an absent or none entry yields a default User.
    auto user = std::make_shared<User>();
    if (auto v = table.Find(key); v && !v->isNull()) {
        if (v->isTable())
            user->FromHashtable(*v->table());
        else
            user->FromJson(v->ToText());
    }
    return user;
}

// One entry of a user's scores: "IdLeaderboard", "CodeLeaderboard", "Rank" and "Score".
ScorePtr userScore(const JsonTable& entry, const UserPtr& user) {
    return std::make_shared<Score>(textOf(entry, "IdLeaderboard"), textOf(entry, "CodeLeaderboard"),
                                   intOf(entry, "Rank"), user, doubleOf(entry, "Score"));
}

}  // namespace

// The qualified call makes plain that the base version runs; a subclass override is not reachable
// while the base is being constructed.
Leaderboard::Leaderboard(std::string_view jsonString) { Leaderboard::FromJson(jsonString); }

void Leaderboard::FromJson(std::string_view jsonString) {
    // Only keys with a value overwrite a field, so a partial record keeps the id, code or texts
    // already set.
    if (auto table = MiniJsonExtensions::hashtableFromJson(jsonString)) {
        if (table->HasValue("Id")) _id = textOf(*table, "Id");
        if (table->HasValue("Code")) code = textOf(*table, "Code");
        if (table->HasValue("Title")) _title = textOf(*table, "Title");
        if (table->HasValue("Description")) _description = textOf(*table, "Description");
    }
    _range = engine::Range{0, 0};
    _timeScope = engine::TimeScope::AllTime;
}

void Leaderboard::SetUserFilter(const std::vector<std::string>& userIDs) { _userIDs = userIDs; }

std::vector<std::shared_ptr<engine::SocialScore>> Leaderboard::scores() const {
    return {_scores.begin(), _scores.end()};
}

// The custom scope wins over the time scope. With customTimescope None and the all-time scope that
// FromJson sets, the result is Total and LoadScores sends "Interval" 0; with Month it sends 1.
eLeaderboardInterval Leaderboard::Interval() const {
    if (customTimescope == eLeaderboardTimeScope::Month) return eLeaderboardInterval::Month;
    if (customTimescope != eLeaderboardTimeScope::None) return eLeaderboardInterval::Today;
    switch (_timeScope) {
        case engine::TimeScope::Week: return eLeaderboardInterval::Week;
        case engine::TimeScope::AllTime: return eLeaderboardInterval::Total;
        case engine::TimeScope::Today: break;
    }
    return eLeaderboardInterval::Today;
}

void Leaderboard::LoadScores(std::function<void(bool)> callback) {
    // The check comes before the state changes, so a throw leaves earlier results and the loading
    // flag as they were.
    if (_id.empty() && code.empty())
        throw std::invalid_argument("You must specify the leaderboard's id or code to load the scores");
    // The running query is left alone; this caller gets its false before LoadScores returns.
    if (_loading) {
        if (callback) callback(false);
        return;
    }
    auto form = VornaCall::Form("highscore");
    // Old results go before the request, so scoreList is empty while _loading is true. The local
    // user's score stays until the reply arrives.
    _maxRange = 0;
    _scores.clear();
    _loading = true;
    form.AddField("IdLeaderboard", _id.empty() ? code : _id);
    form.AddField("Interval", numberText(static_cast<int>(Interval())));
    form.AddField("UserScope", numberText(static_cast<int>(_userScope)));
    if (highestScorePerPlayer) form.AddField("GroupPlayer", "1");
    if (sumScoresPerPlayer) form.AddField("SumPlayer", "1");
    if (!_userIDs.empty()) {
        std::string ids;
        for (const auto& userId : _userIDs) ids += (ids.empty() ? "" : ",") + userId;
        form.AddField("IdUsers", ids);
    }
    form.AddField("Page", numberText(_range.from));
    if (_range.count > 0) form.AddField("Limit", numberText(_range.count));
    // The lambda shares ownership of the leaderboard, so its fields are still valid when the reply
    // comes. The object must already be held by a shared_ptr, or shared_from_this throws.
    auto self = shared_from_this();
    VornaCall::Post("leaderboards.php", form, [self, callback](const std::string& text,
                                                                const std::string& transportError) {
        std::string error;
        auto reply = VornaReply::ReadList(text, transportError, "total", error);
        std::vector<ScorePtr> scores;
        std::uint32_t pages = 0;
        // Cleared for failed replies too, so no entry of an earlier query survives.
        self->_localUserScore = nullptr;
        if (error.empty()) {
            // Clamping to 0 first keeps a negative count from turning into a huge unsigned one: -1
            // would become 4294967295.
            pages = static_cast<std::uint32_t>(std::max(0, VornaNumbers::ToInt(reply.Find("pages"))));
            if (auto results = reply.Find("results"); results && results->isList())
                for (const JsonValue& element : *results->list()) {
                    if (!element.isTable()) continue;
                    const JsonTable& entry = *element.table();
                    scores.push_back(std::make_shared<Score>(textOf(entry, "IdLeaderboard"), intOf(entry, "Rank"),
                                                             userOf(entry, "User"), doubleOf(entry, "Score")));
                }
            if (auto local = reply.Find("localScore"); local && local->isTable())
                self->_localUserScore = std::make_shared<Score>(self->_id, intOf(*local->table(), "Rank"),
                                                                VornaManager::localUser(),
                                                                doubleOf(*local->table(), "Score"));
        }
        self->_maxRange = pages;
        self->_scores = std::move(scores);
        // The flag falls before the callback runs, so the callback can start the next LoadScores,
        // for instance with a higher range.from.
        self->_loading = false;
        if (callback) callback(error.empty());
    });
}

void Leaderboard::LoadScoresByUser(const UserPtr& user, eLeaderboardInterval interval, int limit,
                                   UserScoreCallback callback) {
    auto form = VornaCall::Form("highscore_account");
    form.AddField("Id", user ? user->id() : "0");
    // A leaderboard known only by its code is asked for by code, as the score query does.
    form.AddField("IdLeaderboard", _id.empty() ? code : _id);
    form.AddField("Interval", numberText(static_cast<int>(interval)));
    form.AddField("Limit", numberText(limit));
    VornaCall::Post("leaderboards.php", form, [user, callback](const std::string& text,
                                                                const std::string& transportError) {
        std::string error = transportError;
        ScorePtr score;
        int page = 1;
        if (error.empty()) {
            auto reply = VornaReply::Read(text);
            // The reply counts as an entry only if it has "Score". Otherwise a message becomes the
            // error; without one, score stays null, page 1 and error empty.
            if (reply.table && reply.table->Contains("Score")) {
                score = userScore(*reply.table, user);
                page = intOf(*reply.table, "Page");
            } else if (reply.message) {
                error = *reply.message;
            }
        }
        if (callback) callback(score, page, error);
    });
}

void Leaderboard::LoadScoresByUser(const UserPtr& user, eLeaderboardInterval interval, UserScoresCallback callback) {
    auto form = VornaCall::Form("highscore_account");
    form.AddField("Id", user ? user->id() : "0");
    form.AddField("Interval", numberText(static_cast<int>(interval)));
    VornaCall::Post("leaderboards.php", form, [user, callback](const std::string& text,
                                                                const std::string& transportError) {
        std::string error = transportError;
        std::vector<ScorePtr> scores;
        if (error.empty()) {
            // The expected reply is a bare JSON list. Anything else is read as a service reply
            // whose message becomes the error, with InvalidReply as the fallback.
            if (auto entries = MiniJsonExtensions::arrayListFromJson(text)) {
                for (const JsonValue& element : *entries)
                    if (element.isTable()) scores.push_back(userScore(*element.table(), user));
            } else if (auto reply = VornaReply::Read(text); reply.message) {
                error = *reply.message;
            } else {
                error = std::string(VornaReply::InvalidReply);
            }
        }
        if (callback) callback(std::move(scores), error);
    });
}

void Leaderboard::Load(std::string_view leaderboardId, LoadCallback callback,
                       const std::function<LeaderboardPtr()>& factory) {
    auto form = VornaCall::Form("load");
    form.AddField("IdLeaderboard", leaderboardId);
    VornaCall::Post("leaderboards.php", form, [callback, factory](const std::string& text,
                                                                   const std::string& transportError) {
        std::string error = transportError;
        LeaderboardPtr leaderboard;
        if (error.empty()) {
            auto reply = VornaReply::Read(text);
            // On success the message text is itself the JSON of the leaderboard, which FromJson
            // parses below.
            if (reply.success && reply.message) {
                // An empty factory and one that returns null both fall back to a plain
                // Leaderboard.
                leaderboard = factory ? factory() : nullptr;
                if (!leaderboard) leaderboard = std::make_shared<Leaderboard>();
                leaderboard->FromJson(*reply.message);
            } else {
                error = reply.message && !reply.message->empty() ? *reply.message
                                                                 : std::string(VornaReply::InvalidReply);
            }
        }
        if (callback) callback(leaderboard, error);
    });
}

}  // namespace online
