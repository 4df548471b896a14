#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "game/Pool.h"
#include "game/PoolProperty.h"

/// The scene-wide object pools, keyed by template identity. Copies are made up front (or when a pool grows),
/// handed out by Spawn and taken back by Despawn, which tell the copy and its children with the messages
/// "OnSpawn" and "OnDespawn". Every operation is class-wide and acts on Instance(), which finds the manager in
/// the scene or creates one on a new object named "PoolManager".
///
/// A template's growth rule (the first one registered for it) decides whether an exhausted pool makes another
/// copy; a pool made by CreatePool registers none, so it never grows unless the scene lists a rule for it.
class PoolManager : public engine::Behaviour {
    ENGINE_COMPONENT(PoolManager, engine::Behaviour)
public:
    PoolManager() = default;
    PoolManager(const PoolManager&) = default;

    /// Keep the manager, and every pooled copy under it, across scene loads.
    bool dontDestroyOnLoad = false;
    /// Run the collector every garbageCycletime seconds.
    bool isGarbageCollector = false;
    /// Period of the collector, and its inactivity time when none is given.
    float garbageCycletime = 5.0f;
    std::vector<PoolProperty> poolObjectsProperties;

    /// The manager every class-wide operation uses: found in the loaded scenes or created on first use.
    static PoolManager* Instance();
    static PoolManager* Create() { return Instance(); }

    /// Makes `amount` inactive copies of `obj`, once per template; a missing template is ignored.
    static void CreatePool(engine::SceneObject* obj, int amount);
    /// Hands out a free copy (creating the pool, or growing it as its rule allows), places it, activates it and
    /// sends "OnSpawn" to it and its children. Null when the pool is exhausted and may not grow, or `obj` is
    /// missing.
    static engine::SceneObject* Spawn(engine::SceneObject* obj, engine::Vector3 position, engine::Quaternion rotation,
                                      int amount = 2, bool allowGrowth = true, int limit = -1);
    /// As Spawn, but the copy stays inactive and hears nothing until SpawnEnd.
    static engine::SceneObject* SpawnStart(engine::SceneObject* obj, engine::Vector3 position,
                                           engine::Quaternion rotation, int amount = 2, bool allowGrowth = true,
                                           int limit = -1);
    static void SpawnEnd(engine::SceneObject* obj);
    /// Sends "OnDespawn" to `obj` and its children, then deactivates it at once unless it carries a
    /// DespawnObject, which winds it down and deactivates it itself. Missing objects are ignored.
    static void Despawn(engine::SceneObject* obj);

    /// The copies of `obj`'s pool in creation order; empty when it has no pool.
    static std::vector<engine::SceneObject*> GetPool(engine::SceneObject* obj);
    /// -1 when `obj` has no pool.
    static int GetObjectCountInPool(engine::SceneObject* obj);
    /// Copies active in the hierarchy; -1 when `obj` has no pool.
    static int GetActiveObjectCountInPool(engine::SceneObject* obj);
    static int GetPoolCount();
    /// The templates of every pool, in creation order.
    static std::vector<engine::SceneObject*> GetPooledObjects();
    /// Destroys every copy (at once with `editor`, else at the end of the frame) and forgets the pool; false
    /// when `obj` is missing or has no pool. Its growth rule stays.
    static bool DestroyPool(engine::SceneObject* obj, bool editor = false);
    /// Destroys the free copies last handed out more than `inactivity` seconds ago (garbageCycletime when not
    /// above 0). Copies that are handed out are never collected.
    static void GarbageCollector(float inactivity);

    void OnCreate() override;
    void OnFirstFrame() override;

    bool _CreatePool(engine::SceneObject* obj, int amount);
    engine::SceneObject* _Spawn(engine::SceneObject* obj, int amount, bool allowGrowth, int limit);
    engine::SceneObject* _Instantiate(engine::SceneObject* obj, engine::Vector3 position, engine::Quaternion rotation,
                                      int amount, bool allowGrowth, int limit);
    engine::SceneObject* _StartSpawn(engine::SceneObject* obj, engine::Vector3 position, engine::Quaternion rotation,
                                     int amount, bool allowGrowth, int limit);
    void _DespawnObject(engine::SceneObject* obj);
    void _GarbageCollector(float inactivity = -1.0f);
    bool _DestroyPool(engine::SceneObject* obj, bool editor);
    /// The live pool of `obj`, or null.
    Pool* _GetPool(engine::SceneObject* obj);
    /// Index of `obj` in the pool list, or -1.
    int FindPoolObjectIndex(const engine::SceneObject* obj) const;
    /// Index of the first growth rule for `obj`, or -1.
    int FindPooledObjectOptionIndex(const engine::SceneObject* obj) const;

    static void DeclareMethods(engine::MethodTable<PoolManager>& m) {
        m.Add("_GarbageCollector", &PoolManager::_GarbageCollector);
    }

private:
    engine::SceneObject* MakeCopy(engine::SceneObject* obj);
    /// Copies destroyed from outside can never be handed out again: they leave the pool.
    static void DropDestroyed(Pool& pool);
    static bool IsFree(const Pool& pool, size_t index);

    /// Templates and their pools: parallel lists, added to and removed from together.
    std::vector<engine::Handle<engine::SceneObject>> _keys;
    std::vector<Pool> _values;

    static inline engine::Handle<PoolManager> instance;
};
