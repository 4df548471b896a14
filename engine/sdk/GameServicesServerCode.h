#pragma once
#include <string>

namespace engine {

/// The game-services server code: a one-time secret the game trades for a credential of the federated sign-in
/// service, or hands to its own online service as proof of the player's game-services id. Never log it.
///
/// A code is "4/" + P + "." + S: P is the unpadded Base64url of the JSON object {"player": the player's id,
/// "issued": seconds since 1970 (UTC), "nonce": 32 random hexadecimal digits}, and S the unpadded Base64url of
/// the Ed25519 signature of the text P. The game services keep the signing key; whoever checks codes is given
/// the public key (PublicKeyFile). A code is meant to be taken once, within minutes.
class GameServicesServerCode {
public:
    /// A fresh code for the signed-in player; empty while nobody is signed in, when the game-services
    /// configuration did not ask for server codes, or when the signing key cannot be read or made.
    static std::string Get();
    /// The PEM file of the public key that checks the codes, beside the signing key in the game-services
    /// folder (both made on first use); empty when they cannot be made.
    static std::string PublicKeyFile();
};

}  // namespace engine
