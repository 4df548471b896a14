/*
 * Keeps inactive copies of template objects and hands them out again instead of making a new one
 * for every spawn. The static calls fetch the single manager and forward to its own methods. _keys
 * and _values run in parallel, the pool of template i at index i, so both must be added to and
 * erased together. A spawn finds or makes an inactive copy, places it, and then SpawnEnd activates
 * it and broadcasts OnSpawn. Despawning broadcasts OnDespawn, and an inactive copy becomes
 * available again.
 */
#include "game/PoolManager.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "game/DespawnObject.h"

using namespace engine;

namespace {
float Now() { return Time::realtimeSinceStartup(); }
}  // namespace

// A manager already in the scene is preferred, so the rules set on it apply; one is created only
// when none is found.
PoolManager* PoolManager::Instance() {
    if (!instance) {
        PoolManager* found = Object::FindFirst<PoolManager>();
        if (!found) found = SceneObject::Create("PoolManager")->AddComponent<PoolManager>();
        instance = found;
    }
    return instance.get();
}

void PoolManager::OnCreate() {
    if (dontDestroyOnLoad) Object::KeepAcrossScenes(sceneObject());
}

void PoolManager::OnFirstFrame() {
    if (isGarbageCollector) CallRepeating("_GarbageCollector", garbageCycletime, garbageCycletime);
    // _CreatePool does nothing for a template that already has a pool, so if a spawn came before
    // this preload, its pool stays and poolAmount is not applied.
    for (const PoolProperty& rule : poolObjectsProperties)
        if (rule.preLoadAtStart) _CreatePool(rule.obj, rule.poolAmount);
}

void PoolManager::CreatePool(SceneObject* obj, int amount) { Instance()->_CreatePool(obj, amount); }

SceneObject* PoolManager::Spawn(SceneObject* obj, Vector3 position, Quaternion rotation, int amount, bool allowGrowth,
                                int limit) {
    return Instance()->_Instantiate(obj, position, rotation, amount, allowGrowth, limit);
}

// Returns the copy placed but still inactive, so the caller can set it up before SpawnEnd. Call
// SpawnEnd before the next spawn of the same template: until then the copy still counts as free
// and would be handed out again.
SceneObject* PoolManager::SpawnStart(SceneObject* obj, Vector3 position, Quaternion rotation, int amount,
                                     bool allowGrowth, int limit) {
    return Instance()->_StartSpawn(obj, position, rotation, amount, allowGrowth, limit);
}

void PoolManager::SpawnEnd(SceneObject* obj) {
    // _Instantiate passes null here when no copy could be had.
    if (!IsAlive(obj)) return;
    obj->SetActive(true);
    obj->BroadcastByName("OnSpawn", SendOptions::ReceiverOptional);
}

void PoolManager::Despawn(SceneObject* obj) { Instance()->_DespawnObject(obj); }

std::vector<SceneObject*> PoolManager::GetPool(SceneObject* obj) {
    std::vector<SceneObject*> out;
    if (Pool* pool = Instance()->_GetPool(obj))
        for (auto& copy : pool->pooledObjects) out.push_back(copy.get());
    return out;
}

int PoolManager::GetObjectCountInPool(SceneObject* obj) {
    Pool* pool = Instance()->_GetPool(obj);
    return pool ? static_cast<int>(pool->size()) : -1;
}

int PoolManager::GetActiveObjectCountInPool(SceneObject* obj) {
    Pool* pool = Instance()->_GetPool(obj);
    // -1 means there is no pool, while 0 means a pool with no active copy.
    if (!pool) return -1;
    int active = 0;
    for (auto& copy : pool->pooledObjects)
        if (copy->activeInHierarchy()) ++active;
    return active;
}

int PoolManager::GetPoolCount() { return static_cast<int>(Instance()->_values.size()); }

std::vector<SceneObject*> PoolManager::GetPooledObjects() {
    std::vector<SceneObject*> out;
    for (auto& key : Instance()->_keys) out.push_back(key.get());
    return out;
}

bool PoolManager::DestroyPool(SceneObject* obj, bool editor) { return Instance()->_DestroyPool(obj, editor); }

void PoolManager::GarbageCollector(float inactivity) { Instance()->_GarbageCollector(inactivity); }

// Compares by identity, so passing a pooled copy instead of its template finds nothing. The index
// is valid for _values too.
int PoolManager::FindPoolObjectIndex(const SceneObject* obj) const {
    if (!IsAlive(obj)) return -1;
    for (size_t i = 0; i < _keys.size(); ++i)
        if (_keys[i].get() == obj) return static_cast<int>(i);
    return -1;
}

int PoolManager::FindPooledObjectOptionIndex(const SceneObject* obj) const {
    if (!IsAlive(obj)) return -1;
    for (size_t i = 0; i < poolObjectsProperties.size(); ++i)
        if (poolObjectsProperties[i].obj.get() == obj) return static_cast<int>(i);
    return -1;
}

// The result points into _values, so fetch it again after a pool has been created or destroyed.
// Destroyed copies are dropped first, which lets callers use the entries without testing them.
Pool* PoolManager::_GetPool(SceneObject* obj) {
    int index = FindPoolObjectIndex(obj);
    if (index < 0) return nullptr;
    Pool& pool = _values[index];
    DropDestroyed(pool);
    return &pool;
}

void PoolManager::DropDestroyed(Pool& pool) {
    for (size_t i = 0; i < pool.size();) {
        if (pool.pooledObjects[i])
            ++i;
        else
            pool.RemoveAt(i);
    }
}

SceneObject* PoolManager::MakeCopy(SceneObject* obj) {
    SceneObject* copy = Object::Instantiate(obj, transform(), false);
    // Being inactive is what makes a copy available to IsFree.
    copy->SetActive(false);
    return copy;
}

bool PoolManager::_CreatePool(SceneObject* obj, int amount) {
    if (!IsAlive(obj) || FindPoolObjectIndex(obj) >= 0) return false;
    Pool pool;
    // The first fill is remembered because it later serves as the floor for a growth limit. A
    // negative amount gives an empty pool.
    pool.amount = std::max(amount, 0);
    for (int i = 0; i < amount; ++i) {
        SceneObject* copy = MakeCopy(obj);
        pool.Add(copy, copy->GetComponent<DespawnObject>() != nullptr, Now());
    }
    _keys.emplace_back(obj);
    _values.push_back(std::move(pool));
    return true;
}

// Being inactive is not enough for a copy with a DespawnObject: while that component reports an
// active child, the copy is still in use. The haveDespawn flag saves the component lookup for the
// others.
bool PoolManager::IsFree(const Pool& pool, size_t index) {
    SceneObject* copy = pool.pooledObjects[index].get();
    if (!copy || copy->activeSelf()) return false;
    if (!pool.haveDespawn[index]) return true;
    auto* despawner = copy->GetComponent<DespawnObject>();
    return !despawner || !despawner->HaveActiveChild();
}

SceneObject* PoolManager::_Spawn(SceneObject* obj, int amount, bool allowGrowth, int limit) {
    if (!IsAlive(obj)) return nullptr;
    if (FindPoolObjectIndex(obj) < 0) {
        // The first spawn of a template without a rule records one from its arguments. Later
        // spawns follow the stored rule, and while the pool exists their own amount, allowGrowth
        // and limit have no effect.
        if (FindPooledObjectOptionIndex(obj) < 0) {
            PoolProperty rule;
            rule.obj = obj;
            rule.allowGrowth = allowGrowth;
            if (limit >= 0) {
                rule.limitGrowth = true;
                rule.limit = limit;
            }
            poolObjectsProperties.push_back(rule);
        }
        _CreatePool(obj, amount);
    }
    Pool* pool = _GetPool(obj);
    if (!pool) return nullptr;
    for (size_t i = 0; i < pool->size(); ++i) {
        if (IsFree(*pool, i)) {
            // Idle time is measured from this moment, not from the copy's return, so a copy that
            // was out for longer than the allowed time can be collected soon after it comes back.
            pool->objectsLastUse[i] = Now();
            return pool->pooledObjects[i].get();
        }
    }
    // A pool made through CreatePool for a template without a rule cannot grow; once its copies
    // are all in use, the spawn returns null.
    int ruleIndex = FindPooledObjectOptionIndex(obj);
    if (ruleIndex < 0) return nullptr;
    const PoolProperty& rule = poolObjectsProperties[ruleIndex];
    if (!rule.allowGrowth) return nullptr;
    // A limited pool grows back to its first fill, or to its limit when that is larger, and never past it.
    if (rule.limitGrowth && static_cast<int>(pool->size()) >= std::max(rule.limit, pool->amount)) return nullptr;
    // With a limit of 5 and a first fill of 10, this is reached only while the pool holds fewer
    // than 10 copies, for instance after a collection.
    SceneObject* copy = MakeCopy(obj);
    pool->Add(copy, copy->GetComponent<DespawnObject>() != nullptr, Now());
    return copy;
}

SceneObject* PoolManager::_StartSpawn(SceneObject* obj, Vector3 position, Quaternion rotation, int amount,
                                      bool allowGrowth, int limit) {
    SceneObject* copy = _Spawn(obj, amount, allowGrowth, limit);
    if (copy) {
        copy->transform()->setPosition(position);
        copy->transform()->setRotation(rotation);
    }
    return copy;
}

SceneObject* PoolManager::_Instantiate(SceneObject* obj, Vector3 position, Quaternion rotation, int amount,
                                       bool allowGrowth, int limit) {
    SceneObject* copy = _StartSpawn(obj, position, rotation, amount, allowGrowth, limit);
    SpawnEnd(copy);
    return copy;
}

// No pool is looked up, so an object that never came from one is treated the same way.
void PoolManager::_DespawnObject(SceneObject* obj) {
    if (!IsAlive(obj)) return;
    obj->BroadcastByName("OnDespawn", SendOptions::ReceiverOptional);
    // An OnDespawn receiver may have destroyed the object, hence the second test. An object with a
    // DespawnObject is not switched off here.
    if (IsAlive(obj) && !obj->GetComponent<DespawnObject>()) obj->SetActive(false);
}

void PoolManager::_GarbageCollector(float inactivity) {
    // Zero, negative and NaN times all fall back to the cycle time.
    if (!(inactivity > 0.0f)) inactivity = garbageCycletime;
    float now = Now();
    for (Pool& pool : _values) {
        DropDestroyed(pool);
        for (size_t i = 0; i < pool.size();) {
            // With an inactivity of 60, a free copy stamped at 100 is kept at 160 and destroyed at
            // 161. A pool emptied this way keeps its entry, so its count reads 0 rather than -1.
            if (IsFree(pool, i) && now - pool.objectsLastUse[i] > inactivity) {
                Object::Destroy(pool.pooledObjects[i].get());
                pool.RemoveAt(i);
            } else {
                ++i;
            }
        }
    }
}

// Copies still in use are destroyed as well. The template's growth rule stays, so a later spawn
// builds a new pool under the old rule.
bool PoolManager::_DestroyPool(SceneObject* obj, bool editor) {
    int index = FindPoolObjectIndex(obj);
    if (index < 0) return false;
    for (auto& copy : _values[index].pooledObjects) {
        if (!copy) continue;
        if (editor)
            Object::DestroyImmediate(copy.get());
        else
            Object::Destroy(copy.get());
    }
    _keys.erase(_keys.begin() + index);
    _values.erase(_values.begin() + index);
    return true;
}
