#pragma once
#include <string>

#include "engine/core/MonoBehaviour.h"

/// Signs the player in to game services and trades the game-services server code for a credential of the
/// federated sign-in service, logging the outcome.
class GoogleAu : public engine::MonoBehaviour {
    ENGINE_COMPONENT(GoogleAu, engine::MonoBehaviour)
public:
    GoogleAu() = default;
    GoogleAu(const GoogleAu& source) : MonoBehaviour(source) {}

    /// The last game-services server code: a secret, never logged.
    std::string authCode;

    void Start() override;

private:
    void SignInWithServerCode();
};
