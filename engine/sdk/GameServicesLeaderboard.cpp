/*
 * Connects score and leaderboard objects to the GameServices client. A leaderboard load sets
 * loading_, waits for the client's reply, filters the scores by user and then replaces the kept
 * list.
 */
#include "engine/sdk/GameServicesLeaderboard.h"

#include <algorithm>

#include "engine/sdk/GameServices.h"

namespace engine {

void GameServicesScore::ReportScore(SocialCallback callback) {
    GameServices::Instance().ReportScore(value_, board_, std::move(callback));
}

void GameServicesLeaderboard::LoadScores(SocialCallback callback) {
    loading_ = true;
    // A weak pointer lets the caller drop the board while a reply is pending; the callback is then
    // not called.
    std::weak_ptr<GameServicesLeaderboard> self = weak_from_this();
    services_.LoadScores(id_, [self, callback](std::vector<std::shared_ptr<SocialScore>> scores) {
        auto board = self.lock();
        if (!board) return;  // dropped before the reply came
        // The filter is read when the reply comes, so a change made during loading still counts.
        const auto& ids = board->userIDs_;
        std::erase_if(scores, [&ids](const std::shared_ptr<SocialScore>& s) {
            return !ids.empty() && std::find(ids.begin(), ids.end(), s->userID()) == ids.end();
        });
        board->scores_ = std::move(scores);
        board->loading_ = false;
        if (callback) callback(!board->scores_.empty());
    });
}

}  // namespace engine
