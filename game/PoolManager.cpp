#include "game/PoolManager.h"

#include "engine/core/Time.h"
#include "game/DespawnObject.h"

using namespace engine;

namespace {
float Now() { return Time::realtimeSinceStartup(); }
}  // namespace

PoolManager* PoolManager::Instance() {
    if (!instance) {
        PoolManager* found = Object::FindObjectOfType<PoolManager>();
        if (!found) found = GameObject::Create("PoolManager")->AddComponent<PoolManager>();
        instance = found;
    }
    return instance.get();
}

void PoolManager::Awake() {
    if (dontDestroyOnLoad) Object::DontDestroyOnLoad(gameObject());
}

void PoolManager::Start() {
    if (isGarbageCollector) InvokeRepeating("_GarbageCollector", garbageCycletime, garbageCycletime);
    for (const PoolProperty& rule : poolObjectsProperties)
        if (rule.preLoadAtStart) _CreatePool(rule.obj, rule.poolAmount);
}

void PoolManager::CreatePool(GameObject* obj, int amount) { Instance()->_CreatePool(obj, amount); }

GameObject* PoolManager::Spawn(GameObject* obj, Vector3 position, Quaternion rotation, int amount, bool allowGrowth,
                               int limit) {
    return Instance()->_Instantiate(obj, position, rotation, amount, allowGrowth, limit);
}

GameObject* PoolManager::SpawnStart(GameObject* obj, Vector3 position, Quaternion rotation, int amount,
                                    bool allowGrowth, int limit) {
    return Instance()->_StartSpawn(obj, position, rotation, amount, allowGrowth, limit);
}

void PoolManager::SpawnEnd(GameObject* obj) {
    if (!IsAlive(obj)) return;
    obj->SetActive(true);
    obj->BroadcastMessage("OnSpawn", SendMessageOptions::DontRequireReceiver);
}

void PoolManager::Despawn(GameObject* obj) { Instance()->_DespawnObject(obj); }

std::vector<GameObject*> PoolManager::GetPool(GameObject* obj) {
    std::vector<GameObject*> out;
    if (Pool* pool = Instance()->_GetPool(obj))
        for (auto& copy : pool->pooledObjects) out.push_back(copy.get());
    return out;
}

int PoolManager::GetObjectCountInPool(GameObject* obj) {
    Pool* pool = Instance()->_GetPool(obj);
    return pool ? static_cast<int>(pool->size()) : -1;
}

int PoolManager::GetActiveObjectCountInPool(GameObject* obj) {
    Pool* pool = Instance()->_GetPool(obj);
    if (!pool) return -1;
    int active = 0;
    for (auto& copy : pool->pooledObjects)
        if (copy->activeInHierarchy()) ++active;
    return active;
}

int PoolManager::GetPoolCount() { return static_cast<int>(Instance()->_values.size()); }

std::vector<GameObject*> PoolManager::GetPooledObjects() {
    std::vector<GameObject*> out;
    for (auto& key : Instance()->_keys) out.push_back(key.get());
    return out;
}

bool PoolManager::DestroyPool(GameObject* obj, bool editor) { return Instance()->_DestroyPool(obj, editor); }

void PoolManager::GarbageCollector(float inactivity) { Instance()->_GarbageCollector(inactivity); }

int PoolManager::FindPoolObjectIndex(const GameObject* obj) const {
    if (!IsAlive(obj)) return -1;
    for (size_t i = 0; i < _keys.size(); ++i)
        if (_keys[i].get() == obj) return static_cast<int>(i);
    return -1;
}

int PoolManager::FindPooledObjectOptionIndex(const GameObject* obj) const {
    if (!IsAlive(obj)) return -1;
    for (size_t i = 0; i < poolObjectsProperties.size(); ++i)
        if (poolObjectsProperties[i].obj.get() == obj) return static_cast<int>(i);
    return -1;
}

Pool* PoolManager::_GetPool(GameObject* obj) {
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

GameObject* PoolManager::MakeCopy(GameObject* obj) {
    GameObject* copy = Object::Instantiate(obj, transform(), false);
    copy->SetActive(false);
    return copy;
}

int PoolManager::CapForTemplate(const GameObject* obj, int amount) const {
    int rule = FindPooledObjectOptionIndex(obj);
    if (rule >= 0 && poolObjectsProperties[rule].limitGrowth && amount > poolObjectsProperties[rule].limit)
        return poolObjectsProperties[rule].limit;
    return amount;
}

bool PoolManager::_CreatePool(GameObject* obj, int amount) {
    if (!IsAlive(obj) || FindPoolObjectIndex(obj) >= 0) return false;
    // A limited pool never holds more than its limit, not even when it is first filled.
    int count = CapForTemplate(obj, amount);
    Pool pool;
    for (int i = 0; i < count; ++i) {
        GameObject* copy = MakeCopy(obj);
        pool.Add(copy, copy->GetComponent<DespawnObject>() != nullptr, Now());
    }
    _keys.emplace_back(obj);
    _values.push_back(std::move(pool));
    return true;
}

bool PoolManager::IsFree(const Pool& pool, size_t index) {
    GameObject* copy = pool.pooledObjects[index].get();
    if (!copy || copy->activeSelf()) return false;
    if (!pool.haveDespawn[index]) return true;
    auto* despawner = copy->GetComponent<DespawnObject>();
    return !despawner || !despawner->HaveActiveChild();
}

GameObject* PoolManager::_Spawn(GameObject* obj, int amount, bool allowGrowth, int limit) {
    if (!IsAlive(obj)) return nullptr;
    if (FindPoolObjectIndex(obj) < 0) {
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
            pool->objectsLastUse[i] = Now();
            return pool->pooledObjects[i].get();
        }
    }
    int ruleIndex = FindPooledObjectOptionIndex(obj);
    if (ruleIndex < 0) return nullptr;
    const PoolProperty& rule = poolObjectsProperties[ruleIndex];
    if (!rule.allowGrowth) return nullptr;
    if (rule.limitGrowth && static_cast<int>(pool->size()) >= rule.limit) return nullptr;
    GameObject* copy = MakeCopy(obj);
    pool->Add(copy, copy->GetComponent<DespawnObject>() != nullptr, Now());
    return copy;
}

GameObject* PoolManager::_StartSpawn(GameObject* obj, Vector3 position, Quaternion rotation, int amount,
                                     bool allowGrowth, int limit) {
    GameObject* copy = _Spawn(obj, amount, allowGrowth, limit);
    if (copy) {
        copy->transform()->setPosition(position);
        copy->transform()->setRotation(rotation);
    }
    return copy;
}

GameObject* PoolManager::_Instantiate(GameObject* obj, Vector3 position, Quaternion rotation, int amount,
                                      bool allowGrowth, int limit) {
    GameObject* copy = _StartSpawn(obj, position, rotation, amount, allowGrowth, limit);
    SpawnEnd(copy);
    return copy;
}

void PoolManager::_DespawnObject(GameObject* obj) {
    if (!IsAlive(obj)) return;
    obj->BroadcastMessage("OnDespawn", SendMessageOptions::DontRequireReceiver);
    if (IsAlive(obj) && !obj->GetComponent<DespawnObject>()) obj->SetActive(false);
}

void PoolManager::_GarbageCollector(float inactivity) {
    if (!(inactivity > 0.0f)) inactivity = garbageCycletime;
    float now = Now();
    for (Pool& pool : _values) {
        DropDestroyed(pool);
        for (size_t i = 0; i < pool.size();) {
            if (IsFree(pool, i) && now - pool.objectsLastUse[i] > inactivity) {
                Object::Destroy(pool.pooledObjects[i].get());
                pool.RemoveAt(i);
            } else {
                ++i;
            }
        }
    }
}

bool PoolManager::_DestroyPool(GameObject* obj, bool editor) {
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
