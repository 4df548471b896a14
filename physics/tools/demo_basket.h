#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/MonoBehaviour.h"

namespace GV {

/// The basket demo: spheres and boxes of the physics world, and of the built-in physics beside them, dropped into
/// the basket from one point above it by key. Delete empties it.
class demo_basket : public engine::MonoBehaviour {
    ENGINE_COMPONENT(demo_basket, engine::MonoBehaviour)
public:
    demo_basket() = default;
    demo_basket(const demo_basket&) = default;

    engine::Handle<engine::GameObject> boxPrefab;
    engine::Handle<engine::GameObject> spherePrefab;
    engine::Handle<engine::GameObject> physxBoxPrefab;
    engine::Handle<engine::GameObject> physxSpherePrefab;
    int numBodies = 0;
    int numPhysxBodies = 0;

    /// A copy of `prefab` named `name`, scaled 0.28, at the drop point, under the demo object.
    engine::GameObject* CreateInstance(engine::GameObject* prefab, const std::string& name);

protected:
    void Start() override;
    void Update() override;
    void OnGUI() override;
};

}  // namespace GV
