#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/social/SocialScore.h"

namespace engine {

/// A leaderboard query: set its filters, load it, then read its scores.
class SocialLeaderboard {
public:
    virtual ~SocialLeaderboard() = default;
    virtual std::string id() const = 0;
    virtual void setId(std::string id) = 0;
    virtual UserScope userScope() const = 0;
    virtual void setUserScope(UserScope scope) = 0;
    virtual Range range() const = 0;
    virtual void setRange(Range range) = 0;
    virtual TimeScope timeScope() const = 0;
    virtual void setTimeScope(TimeScope scope) = 0;
    /// Restricts the query to these user ids; empty for everyone.
    virtual void SetUserFilter(const std::vector<std::string>& userIDs) = 0;
    virtual bool loading() const = 0;
    virtual std::string title() const = 0;
    /// The local user's own score once loaded; may be null.
    virtual std::shared_ptr<SocialScore> localUserScore() const = 0;
    virtual std::vector<std::shared_ptr<SocialScore>> scores() const = 0;
    /// The number of pages the last query reported.
    virtual std::uint32_t maxRange() const = 0;
    virtual void LoadScores(SocialCallback callback) = 0;
};

}  // namespace engine
