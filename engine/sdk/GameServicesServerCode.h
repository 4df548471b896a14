#pragma once
#include <string>

namespace engine {

/// The game-services server code: a one-time secret the game trades for a credential of the federated sign-in
/// service. Never log it.
class GameServicesServerCode {
public:
    /// A fresh code for the signed-in player; empty while nobody is signed in or when the game-services
    /// configuration did not ask for server codes.
    static std::string Get();
};

}  // namespace engine
