#pragma once
#include <string>

#include "engine/core/Behaviour.h"

/// Links the signed-in social-platform account to the online account (key "GameCenter"), stores the platform's
/// user name in the account's custom data "GameCenterName" and logs the player's all-time score on the game's
/// score leaderboard.
class DemoGameCenter : public engine::Behaviour {
    ENGINE_COMPONENT(DemoGameCenter, engine::Behaviour)
public:
    DemoGameCenter() = default;
    DemoGameCenter(const DemoGameCenter&) = default;

    static constexpr const char* PlatformKey = "GameCenter";
    static constexpr const char* NameKey = "GameCenterName";

    void OnFirstFrame() override;

private:
    engine::Routine LinkWhenOnline();
    void OnSocialSignIn(bool success);
    void OnPlatformLogin(bool success, const std::string& error);
    void OnUpdate(bool success, const std::string& error);
    void LoadScore(const std::string& accountId);
};
