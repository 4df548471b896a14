#pragma once
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"

/// The copies of one template. The three lists are parallel: index i of each describes the same copy.
struct Pool {
    /// In creation order; every copy is a child of the pool manager's object for its whole life.
    std::vector<engine::Handle<engine::SceneObject>> pooledObjects;
    /// Whether copy i carries a DespawnObject.
    std::vector<bool> haveDespawn;
    /// Real time since start-up at which copy i was made or last handed out.
    std::vector<float> objectsLastUse;
    /// Copies made when the pool was created.
    int amount = 0;

    void Add(engine::SceneObject* copy, bool despawner, float now) {
        pooledObjects.emplace_back(copy);
        haveDespawn.push_back(despawner);
        objectsLastUse.push_back(now);
    }
    void RemoveAt(size_t i) {
        pooledObjects.erase(pooledObjects.begin() + static_cast<long>(i));
        haveDespawn.erase(haveDespawn.begin() + static_cast<long>(i));
        objectsLastUse.erase(objectsLastUse.begin() + static_cast<long>(i));
    }
    size_t size() const { return pooledObjects.size(); }
};
