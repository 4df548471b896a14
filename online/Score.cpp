/*
 * Holds a leaderboard entry and sends it to the service. Both constructors and the shorter
 * Initialize end in the longer Initialize, so the fields are set in one place. The score is kept
 * as a double; the integer and text forms are derived from it on request, and the report sends the
 * text form, fraction included.
 */
#include "online/Score.h"

#include <cmath>
#include <limits>

#include "online/VornaCall.h"
#include "online/VornaNumbers.h"
#include "online/VornaReply.h"

namespace online {

Score::Score(std::string idLeaderboard, int rank, ProfilePtr user, double score) {
    Initialize(std::move(idLeaderboard), rank, std::move(user), score);
}

Score::Score(std::string idLeaderboard, std::string codeLeaderboard, int rank, ProfilePtr user, double score) {
    Initialize(std::move(idLeaderboard), std::move(codeLeaderboard), rank, std::move(user), score);
}

void Score::Initialize(std::string idLeaderboard, int rank, ProfilePtr user, double score) {
    Initialize(std::move(idLeaderboard), "", rank, std::move(user), score);
}

void Score::Initialize(std::string idLeaderboard, std::string codeLeaderboard, int rank, ProfilePtr user,
                       double score) {
    _leaderboardID = std::move(idLeaderboard);
    _leaderboardCode = std::move(codeLeaderboard);
    _rank = rank;
    _user = std::move(user);
    _value = score;
    _date = DateTime::MinValue();
}

std::int64_t Score::value() const {
    // Out of range (or NaN) has no integer value; clamp rather than overflow.
    using Limits = std::numeric_limits<std::int64_t>;
    // The limit lies just under 2^63 (about 9.223e18), so the cast below stays in range. The
    // comparison is negated because NaN compares false with everything and must land here too: NaN
    // gives 0, 1e19 the maximum, and negative infinity the minimum.
    if (!(std::fabs(_value) < 9.2e18)) return std::isnan(_value) ? 0 : (_value > 0 ? Limits::max() : Limits::min());
    return static_cast<std::int64_t>(std::trunc(_value));
}

std::string Score::formattedValue() const { return VornaNumbers::Format(_value); }

void Score::ReportScore(std::function<void(bool)> callback) {
    VornaCall::RequireInitialized();
    auto form = VornaCall::Form("score");
    if (_user && !_user->userName().empty()) form.AddField("Username", _user->userName());
    form.AddField("IdLeaderboard", _leaderboardID);
    form.AddField("Score", formattedValue());
    // The lambda copies the callback and does not capture `this`, so the score need not outlive
    // the request. The reply is parsed only when the transport reported no error.
    VornaCall::Post("leaderboards.php", form, [callback](const std::string& text, const std::string& error) {
        bool ok = error.empty() && VornaReply::Read(text).success;
        if (callback) callback(ok);
    });
}

}  // namespace online
