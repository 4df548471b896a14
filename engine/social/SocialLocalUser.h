#pragma once
#include <memory>
#include <vector>

#include "engine/social/SocialProfile.h"

namespace engine {

/// The player on a social platform: signs in and knows whether it is signed in. Its profile is a virtual base, so
/// that a platform's own account record may be both a profile and the local user.
class SocialLocalUser : public virtual SocialProfile {
public:
    /// Asks the platform to sign the player in; the reply comes later.
    virtual void Authenticate(SocialCallback callback) = 0;
    virtual void Authenticate(SocialResultCallback callback) = 0;
    virtual bool authenticated() const = 0;
    virtual bool underage() const = 0;
    virtual std::vector<std::shared_ptr<SocialProfile>> friends() const = 0;
};

}  // namespace engine
