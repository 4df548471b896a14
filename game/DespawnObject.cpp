/*
 * Winds a pooled object down before it is switched off. OnDespawn starts a routine that waits out
 * the delay, stops physics and particles and raises waitDespawn; from then on OnFrame checks every
 * frame whether trail, particles and sound are done, and deactivates the object. A child leaves
 * its parent for that time and is put back first. SetUp records the original state once, and
 * OnSpawn restores from it.
 */
#include "game/DespawnObject.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

using namespace engine;

namespace {
/// Whether `go` and every object between it and `root` are switched on. Tells which despawners of a hierarchy
/// take part while the hierarchy itself is still being activated (its children are not yet marked active then).
bool ActiveUnder(const SceneObject* go, const Transform* root) {
    for (const Transform* t = go->transform(); t; t = t->parent()) {
        if (!t->sceneObject()->activeSelf()) return false;
        if (t == root) return true;
    }
    // The walk passed the top without meeting root, so the object does not lie under it.
    return false;
}
}  // namespace

// isAwake stays false in the copy, so its own SetUp finds its own components instead of sharing
// the source's.
DespawnObject::DespawnObject(const DespawnObject& source)
    : Behaviour(source),
      lifeTime(source.lifeTime),
      despawnDelay(source.despawnDelay),
      forceDespawn(source.forceDespawn),
      isChild(source.isChild),
      dynamicParent(source.dynamicParent) {}

void DespawnObject::OnCreate() {
    // HaveActiveChild may have run the set-up already; a second run could record a changed parent
    // or trail time as the original.
    if (!isAwake) SetUp();
}

void DespawnObject::SetUp() {
    isAwake = true;
    parent = transform()->parent();
    localPosition = transform()->localPosition();
    rigidBody = GetComponent<Rigidbody>();
    pSystem = GetComponent<ParticleSystem>();
    if (pSystem) pPlayAwake = pSystem->playOnCreate;
    trail = GetComponent<TrailRenderer>();
    if (trail) trailTime = trail->time;
    audioSource = GetComponent<AudioSource>();
    if (audioSource) {
        audioPlayAwake = audioSource->playOnCreate;
        audioLoop = audioSource->loop;
    }
    if (!isChild) {
        childsPooledObjects.clear();
        for (DespawnObject* d : GetComponentsInChildren<DespawnObject>(true))
            if (ActiveUnder(d->sceneObject(), transform())) childsPooledObjects.emplace_back(d);
    }
}

bool DespawnObject::HaveActiveChild() {
    if (!isAwake) SetUp();
    for (auto& d : childsPooledObjects)
        if (d && d->sceneObject()->activeInHierarchy()) return true;
    return false;
}

void DespawnObject::Despawn() { sceneObject()->BroadcastByName("OnDespawn", SendOptions::ReceiverOptional); }

void DespawnObject::OnSpawn() {
    if (!isChild && lifeTime > 0.0f) CallLater("Despawn", lifeTime);
    if (rigidBody) rigidBody->setIsKinematic(false);
    if (pSystem && pPlayAwake) pSystem->Play();
    if (audioSource && audioPlayAwake) audioSource->Play();
    if (!isChild)
        for (Transform* child : transform()->children()) child->sceneObject()->SetActive(true);
    // Undoes the 0 that ClearTrailFrame left behind.
    if (trail) trail->time = trailTime;
}

void DespawnObject::OnDespawn() { StartRoutine(WindDown()); }

Routine DespawnObject::WindDown() {
    co_await WaitSeconds{despawnDelay};
    // No wait follows the delay, so OnFrame first sees this flag with despawnTime already set.
    waitDespawn = true;
    if (rigidBody) rigidBody->setIsKinematic(true);
    if (pSystem) pSystem->Stop(true);
    if (isChild) {
        // Detached, the child is not switched off along with its root and can finish.
        transform()->SetParent(nullptr);
        frameCount = 0;
    }
    despawnTime = Time::realtimeSinceStartup();
}

bool DespawnObject::Finished() const {
    if (pSystem && pSystem->IsAlive()) return false;
    // A looping sound would never end, so it does not hold the object back.
    if (audioSource && audioSource->isPlaying() && !audioSource->loop) return false;
    if (trail && Time::realtimeSinceStartup() - despawnTime < trailTime) return false;
    return true;
}

// With frameCount at 0 and a trailTime of 2, the object waits 2 s, then spends 25 frames (0 to 24)
// at trail time 0 before it can be let go.
bool DespawnObject::ClearTrailFrame() {
    if (!trail || Time::realtimeSinceStartup() - despawnTime <= trailTime || frameCount > 24) return false;
    trail->time = 0.0f;
    ++frameCount;
    return true;
}

void DespawnObject::OnFrame() {
    if (dynamicParent) transform()->SetPositionAndRotation(dynamicParent->position(), dynamicParent->rotation());
    if (!waitDespawn) return;
    if (!isChild && forceDespawn) {
        waitDespawn = false;
        sceneObject()->SetActive(false);
        return;
    }
    if (ClearTrailFrame() || !Finished()) return;
    waitDespawn = false;
    if (isChild) {
        transform()->SetParent(parent, false);
        transform()->setLocalPosition(localPosition);
    }
    sceneObject()->SetActive(false);
}

// A lifetime call left over from this spawn would otherwise cut the next one short.
void DespawnObject::OnDisable() { CancelCalls(); }
