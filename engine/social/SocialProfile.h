#pragma once
#include <string>

#include "engine/social/SocialTypes.h"

namespace engine {

/// A user of a social platform as other users see it.
class SocialProfile {
public:
    virtual ~SocialProfile() = default;
    virtual std::string userName() const = 0;
    virtual std::string id() const = 0;
    virtual bool isFriend() const = 0;
    virtual UserState state() const = 0;
};

}  // namespace engine
