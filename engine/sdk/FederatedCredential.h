#pragma once
#include <string>

namespace engine {

/// A credential for the federated sign-in service. It carries a secret (the server code): never log it.
struct FederatedCredential {
    std::string provider;
    std::string serverCode;
};

/// Credentials made from a game-services server code.
class GameServicesAuthProvider {
public:
    static constexpr const char* ProviderId = "playgames.google.com";
    static FederatedCredential GetCredential(std::string serverCode) { return {ProviderId, std::move(serverCode)}; }
};

}  // namespace engine
