#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"

namespace GV {

/// The basket demo: spheres and boxes of the physics world, and of the built-in physics beside them, dropped into
/// the basket from one point above it by key. Delete empties it.
class demo_basket : public engine::Behaviour {
    ENGINE_COMPONENT(demo_basket, engine::Behaviour)
public:
    demo_basket() = default;
    demo_basket(const demo_basket&) = default;

    engine::Handle<engine::SceneObject> boxPrefab;
    engine::Handle<engine::SceneObject> spherePrefab;
    engine::Handle<engine::SceneObject> physxBoxPrefab;
    engine::Handle<engine::SceneObject> physxSpherePrefab;
    int numBodies = 0;
    int numPhysxBodies = 0;

    /// A copy of `prefab` named `name`, scaled 0.28, at the drop point, under the demo object.
    engine::SceneObject* CreateInstance(engine::SceneObject* prefab, const std::string& name);

protected:
    void OnFirstFrame() override;
    void OnFrame() override;
    void OnGuiPass() override;
};

}  // namespace GV
