#pragma once
#include "engine/core/MonoBehaviour.h"

/// Keeps its scene object across scene loads.
class DonDestoy : public engine::MonoBehaviour {
    ENGINE_COMPONENT(DonDestoy, engine::MonoBehaviour)
public:
    DonDestoy() = default;
    DonDestoy(const DonDestoy&) = default;

    static void DeclareMethods(engine::MethodTable<DonDestoy>& methods);

    static constexpr int FirstScene = 0;

    void Awake() override;
    /// Loads the first scene (build index 0) at once, replacing the current scenes.
    void destoysel();
};
