/*
 * Creates the pools up front, then a repeating call by name makes one spawn attempt every 0.1 s.
 * An attempt picks an area, reads its collider's bounds, picks a point and a template, and asks
 * PoolManager for a copy. The live count is reset and tested here but not raised here.
 */
#include "game/RandSpawn.h"

#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "game/PoolManager.h"

using namespace engine;

float RandSpawn::Bound::getRandomX() const { return Random::Range(dL.x, dR.x); }

float RandSpawn::Bound::getRandomZ() const { return Random::Range(dL.z, sL.z); }

void RandSpawn::OnCreate() {
    NimkinNum = 0;
    for (auto& prefab : prefabs) PoolManager::CreatePool(prefab, amount);
}

void RandSpawn::OnFirstFrame() { CallRepeating("setBarrack", 1.0f, 0.1f); }

void RandSpawn::setBarrack() {
    if (NimkinNum >= 30 || address.empty() || prefabs.empty()) return;
    // Used directly as an index, so the integer Range must leave out its upper end: 3 areas give
    // 0, 1 or 2.
    int area = Random::Range(0, static_cast<int>(address.size()));
    Bound bound;
    if (!getBound(address[area], bound)) return;
    float x = bound.getRandomX();
    float z = bound.getRandomZ();
    float y = bound.y;
    int prefab = Random::Range(0, static_cast<int>(prefabs.size()));
    PoolManager::Spawn(prefabs[prefab], Vector3(x, y, z), Quaternion::identity, 2, true, -1);
}

bool RandSpawn::getBound(Transform* area, Bound& bound) const {
    Collider* collider = area ? area->GetComponent<Collider>() : nullptr;
    if (!collider) return false;
    Bounds b = collider->bounds();
    Vector3 c = b.center;
    Vector3 e = b.extents;
    // Centre (2, 1, 5) with extents (1, 1, 3) gives x from 1 to 3 and z from 2 to 8.
    bound.dL = Vector3(c.x - e.x, c.y, c.z - e.z);
    bound.dR = Vector3(c.x + e.x, c.y, c.z - e.z);
    bound.sR = Vector3(c.x + e.x, c.y, c.z + e.z);
    bound.sL = Vector3(c.x - e.x, c.y, c.z + e.z);
    bound.y = c.y;
    return true;
}
