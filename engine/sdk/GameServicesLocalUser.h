#pragma once
#include "engine/social/SocialLocalUser.h"

namespace engine {

class GameServices;

/// The player as game services know them: the account signed in on the device.
class GameServicesLocalUser final : public SocialLocalUser {
public:
    explicit GameServicesLocalUser(GameServices& services) : services_(services) {}

    std::string userName() const override;
    std::string id() const override;
    bool isFriend() const override { return false; }
    UserState state() const override;
    /// Signs in as GameServices::Authenticate does.
    void Authenticate(SocialCallback callback) override;
    void Authenticate(SocialResultCallback callback) override;
    bool authenticated() const override;
    bool underage() const override { return false; }
    std::vector<std::shared_ptr<SocialProfile>> friends() const override { return {}; }

private:
    GameServices& services_;
};

}  // namespace engine
