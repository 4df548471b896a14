#pragma once
#include <string>

#include "engine/social/SocialTypes.h"

namespace engine {

/// The player's progress on one achievement.
class SocialAchievement {
public:
    virtual ~SocialAchievement() = default;
    virtual std::string id() const = 0;
    /// 0 to 100.
    virtual double percentCompleted() const = 0;
    virtual bool completed() const = 0;
    virtual bool hidden() const = 0;
    virtual void ReportProgress(SocialCallback callback) = 0;
};

}  // namespace engine
