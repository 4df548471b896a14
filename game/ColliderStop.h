#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/Transform.h"

/// On the claw tip's trigger volume: reports that the tip touched a prize (an object whose tag contains "bear")
/// and holds the report for 1.5 s of fixed steps after the last such touch.
class ColliderStop : public engine::Behaviour {
    ENGINE_COMPONENT(ColliderStop, engine::Behaviour)
public:
    ColliderStop() = default;
    ColliderStop(const ColliderStop&) = default;

    engine::Handle<engine::Transform> myTransf;
    /// The tip touched a prize within the hold time.
    bool colliderkey = false;
    /// Seconds of the hold left.
    float TimeLess = 1.5f;

    void OnFirstFrame() override;
    void OnTriggerEnter(engine::Collider* other) override;
    void OnFixedStep() override;
};
