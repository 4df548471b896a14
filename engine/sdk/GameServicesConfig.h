#pragma once

namespace engine {

/// What the game asks of game services when it initialises them.
struct GameServicesConfig {
    bool enableSavedGames = false;
    bool requestEmail = false;
    bool requestServerAuthCode = false;
    bool forceRefresh = false;
    bool requestIdToken = false;
};

/// Where the services' own pop-ups (sign-in banner, achievement toasts) appear.
enum class PopupGravity { Top, Bottom, Left, Right, CenterHorizontal };

}  // namespace engine
