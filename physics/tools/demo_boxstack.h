#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/MonoBehaviour.h"

namespace GV {

/// The box-stack demo: randomly sized and turned boxes, spheres, capsules, three-part compounds and wheels of the
/// physics world, and boxes, spheres, capsules and compounds of the built-in physics, dropped around a spawn point
/// by key. Delete removes everything but the spawn point. The world seeds the random generator, so one key
/// sequence always gives the same pile.
class demo_boxstack : public engine::MonoBehaviour {
    ENGINE_COMPONENT(demo_boxstack, engine::MonoBehaviour)
public:
    demo_boxstack() = default;
    demo_boxstack(const demo_boxstack&) = default;

    engine::Handle<engine::GameObject> boxPrefab;
    engine::Handle<engine::GameObject> physxBoxPrefab;
    engine::Handle<engine::GameObject> spherePrefab;
    engine::Handle<engine::GameObject> physxSpherePrefab;
    engine::Handle<engine::GameObject> capsulePrefab;
    engine::Handle<engine::GameObject> physxCapsulePrefab;
    engine::Handle<engine::GameObject> wheelPrefab;
    int numBodies = 0;
    int numPhysxBodies = 0;
    /// A child of the demo object: the centre of the spawns.
    engine::Handle<engine::GameObject> spawnPoint;
    /// Spread of the spawn positions.
    float randomPos = 1.0f;

    /// A copy of `prefab` named `name`, of random size, place and turn around the spawn point, under the demo
    /// object. Six random draws for size and place, then one rotation, in that order.
    engine::GameObject* CreateInstance(engine::GameObject* prefab, const std::string& name);

protected:
    void Update() override;
    void OnGUI() override;

private:
    void SpawnPhysx();
    void SpawnGV();
    engine::GameObject* PhysxCapsule(const std::string& name);
    engine::GameObject* GVCapsule(const std::string& name);
    engine::GameObject* GVSphere(const std::string& name);
    engine::GameObject* PhysxSphere(const std::string& name);
    /// A new empty object under the demo object at the world origin.
    engine::GameObject* NewCompound(const std::string& name);
};

}  // namespace GV
