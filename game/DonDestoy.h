#pragma once
#include "engine/core/Behaviour.h"

/// Keeps its scene object across scene loads.
class DonDestoy : public engine::Behaviour {
    ENGINE_COMPONENT(DonDestoy, engine::Behaviour)
public:
    DonDestoy() = default;
    DonDestoy(const DonDestoy&) = default;

    static void DeclareMethods(engine::MethodTable<DonDestoy>& methods);

    static constexpr int FirstScene = 0;

    void OnCreate() override;
    /// Loads the first scene (build index 0) at once, replacing the current scenes.
    void destoysel();
};
