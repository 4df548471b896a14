#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"

/// Keeps the cabinet filled: one pool per prize template, and every 0.1 s after a first second a random
/// template spawned at a random point of a random spawn area while fewer than 30 prizes are live.
class RandSpawn : public engine::Behaviour {
    ENGINE_COMPONENT(RandSpawn, engine::Behaviour)
public:
    RandSpawn() = default;
    RandSpawn(const RandSpawn&) = default;

    /// A spawn area at centre height: its corners (min x, min z), (max x, min z), (max x, max z), (min x, max z).
    struct Bound {
        engine::Vector3 dL;
        engine::Vector3 dR;
        engine::Vector3 sR;
        engine::Vector3 sL;
        float y = 0.0f;
        /// Uniform between dL x and dR x, both included.
        float getRandomX() const;
        /// Uniform between dL z and sL z, both included.
        float getRandomZ() const;
    };

    /// The spawn areas; each carries a collider whose world bounds are the area.
    std::vector<engine::Handle<engine::Transform>> address;
    /// The prize templates.
    std::vector<engine::Handle<engine::SceneObject>> prefabs;
    /// Live prizes, kept by the prizes as the pool hands them out and takes them back.
    static inline int NimkinNum = 0;
    /// Copies per template made when the pools are created.
    int amount = 10;

    /// One spawn attempt (the repeating timed call).
    void setBarrack();

    void OnCreate() override;
    void OnFirstFrame() override;

    static void DeclareMethods(engine::MethodTable<RandSpawn>& m) { m.Add("setBarrack", &RandSpawn::setBarrack); }

private:
    /// False when the area has no collider.
    bool getBound(engine::Transform* area, Bound& bound) const;
};
