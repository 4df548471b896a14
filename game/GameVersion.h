#pragma once
#include "engine/core/Behaviour.h"

/// The app's own version number, compared with the version file of the maker's web site. Handed out by
/// Singleton under the name "GameVersion".
class GameVersion : public engine::Behaviour {
    ENGINE_COMPONENT(GameVersion, engine::Behaviour)
public:
    GameVersion() = default;
    GameVersion(const GameVersion&) = default;

    float version() const { return version_priv; }

private:
    float version_priv = 1.000025f;
};
