#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"

namespace GV {

/// A trigger-volume hand: button "A" closes it on the objects inside its volume, which then ride under `grabbed`,
/// and opens it again. The objects inside are listed on the debug overlay every frame, red while they hang on the
/// hand's own transform.
class Hand : public engine::Behaviour {
    ENGINE_COMPONENT(Hand, engine::Behaviour)
public:
    Hand() = default;
    Hand(const Hand&) = default;

    bool grabbing = false;
    /// The parent of the grabbed objects; set in the scene.
    engine::Handle<engine::Transform> grabbed;
    /// The objects inside the volume in the order they entered, once per collider that entered.
    std::vector<engine::Handle<engine::SceneObject>> gameObjects;

    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;

protected:
    void OnFrame() override;
};

}  // namespace GV
