#pragma once
#include <cstdint>
#include <string>

#include "engine/social/SocialTypes.h"

namespace engine {

/// One score on a leaderboard.
class SocialScore {
public:
    virtual ~SocialScore() = default;
    virtual std::string leaderboardID() const = 0;
    virtual void setLeaderboardID(std::string id) = 0;
    virtual std::int64_t value() const = 0;
    virtual void setValue(std::int64_t value) = 0;
    virtual std::string userID() const = 0;
    virtual std::string formattedValue() const = 0;
    virtual int rank() const = 0;
    /// Reports this score to its leaderboard.
    virtual void ReportScore(SocialCallback callback) = 0;
};

}  // namespace engine
