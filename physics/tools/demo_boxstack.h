#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"

namespace GV {

/// The box-stack demo: randomly sized and turned boxes, spheres, capsules, three-part compounds and wheels of the
/// physics world, and boxes, spheres, capsules and compounds of the built-in physics, dropped around a spawn point
/// by key. Delete removes everything but the spawn point. The world seeds the random generator, so one key
/// sequence always gives the same pile.
class demo_boxstack : public engine::Behaviour {
    ENGINE_COMPONENT(demo_boxstack, engine::Behaviour)
public:
    demo_boxstack() = default;
    demo_boxstack(const demo_boxstack&) = default;

    engine::Handle<engine::SceneObject> boxPrefab;
    engine::Handle<engine::SceneObject> physxBoxPrefab;
    engine::Handle<engine::SceneObject> spherePrefab;
    engine::Handle<engine::SceneObject> physxSpherePrefab;
    engine::Handle<engine::SceneObject> capsulePrefab;
    engine::Handle<engine::SceneObject> physxCapsulePrefab;
    engine::Handle<engine::SceneObject> wheelPrefab;
    int numBodies = 0;
    int numPhysxBodies = 0;
    /// A child of the demo object: the centre of the spawns.
    engine::Handle<engine::SceneObject> spawnPoint;
    /// Spread of the spawn positions.
    float randomPos = 1.0f;

    /// A copy of `prefab` named `name`, of random size, place and turn around the spawn point, under the demo
    /// object. Six random draws for size and place, then one rotation, in that order.
    engine::SceneObject* CreateInstance(engine::SceneObject* prefab, const std::string& name);

protected:
    void OnFrame() override;
    void OnGuiPass() override;

private:
    void SpawnPhysx();
    void SpawnGV();
    engine::SceneObject* PhysxCapsule(const std::string& name);
    engine::SceneObject* GVCapsule(const std::string& name);
    engine::SceneObject* GVSphere(const std::string& name);
    engine::SceneObject* PhysxSphere(const std::string& name);
    /// A new empty object under the demo object at the world origin.
    engine::SceneObject* NewCompound(const std::string& name);
};

}  // namespace GV
