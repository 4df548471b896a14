#pragma once
#include <vector>

#include "effects/KwoMeshColor.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"

/// A vertex-colour light chase: every 0.1 s one element of `SMC` turns red and the others green, the red one
/// moving one place towards the start of the list on each tick and wrapping from the first to the last.
class KwoControlMeshCol : public engine::Behaviour {
    ENGINE_COMPONENT(KwoControlMeshCol, engine::Behaviour)
public:
    KwoControlMeshCol() = default;
    KwoControlMeshCol(const KwoControlMeshCol&) = default;

    /// Every KwoMeshColor of the object and its descendants in hierarchy order (taken at the first frame).
    std::vector<engine::Handle<KwoMeshColor>> SMC;
    /// Ticks so far.
    float AddTime = 0.0f;
    /// Seconds to the next tick.
    float timer = 0.1f;

    void OnFirstFrame() override;
    void OnFrame() override;
};
