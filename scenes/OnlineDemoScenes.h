#pragma once
#include <string>

namespace scenes {

/// Build index of "VornaDemo": the online client's demo with the platform login.
inline constexpr int kVornaDemoScene = 40;
/// Build index of "VornaDemoWordpress": the same demo logging in through the service's WordPress bridge.
inline constexpr int kVornaDemoWordpressScene = 41;

/// Where the demo scenes' client connects: the service root and the application's credentials, which come from
/// settings at run time, never from the scene.
struct OnlineDemoSettings {
    std::string urlRoot;
    std::string appId;
    std::string appSecret;
};

/// Registers both demo scenes. Their objects, by path:
///  - "VornaManager": the client's manager;
///  - "Canvas": the demo component and "Canvas/TextVornaVersion";
///  - "Canvas/LoginPanel" (open at start): "Title", "Username", "Password", "LoginButton", "LoginError";
///  - "Canvas/MenuPanel" (opened by a login): "Account" (the logged-in account), "LogoutButton", and in the
///    WordPress demo "WordpressUserId".
/// Each panel's animator moves to the state "Open" while its flag "Open" is set and to "Closed" otherwise, in
/// 0.25 s.
void RegisterOnlineDemoScenes(const OnlineDemoSettings& settings);

}  // namespace scenes
