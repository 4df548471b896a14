#pragma once
#include <string>

#include "engine/core/Behaviour.h"

/// Signs the player in to game services and trades the game-services server code for a credential of the
/// federated sign-in service, logging the outcome.
class GoogleAu : public engine::Behaviour {
    ENGINE_COMPONENT(GoogleAu, engine::Behaviour)
public:
    GoogleAu() = default;
    GoogleAu(const GoogleAu& source) : Behaviour(source) {}

    /// The last game-services server code: a secret, never logged.
    std::string authCode;

    void OnFirstFrame() override;

private:
    void SignInWithServerCode();
};
