#include "game/DespawnObject.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

using namespace engine;

namespace {
/// Whether `go` and every object between it and `root` are switched on. Tells which despawners of a hierarchy
/// take part while the hierarchy itself is still being activated (its children are not yet marked active then).
bool ActiveUnder(const GameObject* go, const Transform* root) {
    for (const Transform* t = go->transform(); t; t = t->parent()) {
        if (!t->gameObject()->activeSelf()) return false;
        if (t == root) return true;
    }
    return false;
}
}  // namespace

DespawnObject::DespawnObject(const DespawnObject& source)
    : MonoBehaviour(source),
      lifeTime(source.lifeTime),
      despawnDelay(source.despawnDelay),
      forceDespawn(source.forceDespawn),
      isChild(source.isChild),
      dynamicParent(source.dynamicParent) {}

void DespawnObject::Awake() {
    if (!isAwake) SetUp();
}

void DespawnObject::SetUp() {
    isAwake = true;
    parent = transform()->parent();
    localPosition = transform()->localPosition();
    rigidBody = GetComponent<Rigidbody>();
    pSystem = GetComponent<ParticleSystem>();
    if (pSystem) pPlayAwake = pSystem->playOnAwake;
    trail = GetComponent<TrailRenderer>();
    if (trail) trailTime = trail->time;
    audioSource = GetComponent<AudioSource>();
    if (audioSource) {
        audioPlayAwake = audioSource->playOnAwake;
        audioLoop = audioSource->loop;
    }
    if (!isChild) {
        childsPooledObjects.clear();
        for (DespawnObject* d : GetComponentsInChildren<DespawnObject>(true))
            if (ActiveUnder(d->gameObject(), transform())) childsPooledObjects.emplace_back(d);
    }
}

bool DespawnObject::HaveActiveChild() {
    if (!isAwake) SetUp();
    for (auto& d : childsPooledObjects)
        if (d && d->gameObject()->activeInHierarchy()) return true;
    return false;
}

void DespawnObject::Despawn() { gameObject()->BroadcastMessage("OnDespawn", SendMessageOptions::DontRequireReceiver); }

void DespawnObject::OnSpawn() {
    if (!isChild && lifeTime > 0.0f) Invoke("Despawn", lifeTime);
    if (rigidBody) rigidBody->setIsKinematic(false);
    if (pSystem && pPlayAwake) pSystem->Play();
    if (audioSource && audioPlayAwake) audioSource->Play();
    if (!isChild)
        for (Transform* child : transform()->children()) child->gameObject()->SetActive(true);
    if (trail) trail->time = trailTime;
}

void DespawnObject::OnDespawn() { StartCoroutine(WindDown()); }

Coroutine DespawnObject::WindDown() {
    co_await WaitForSeconds{despawnDelay};
    waitDespawn = true;
    if (rigidBody) rigidBody->setIsKinematic(true);
    if (pSystem) pSystem->Stop(true);
    if (isChild) {
        transform()->SetParent(nullptr);
        frameCount = 0;
    }
    despawnTime = Time::realtimeSinceStartup();
}

bool DespawnObject::Finished() const {
    if (pSystem && pSystem->IsAlive()) return false;
    if (audioSource && audioSource->isPlaying() && !audioSource->loop) return false;
    if (trail && Time::realtimeSinceStartup() - despawnTime < trailTime) return false;
    return true;
}

bool DespawnObject::ClearTrailFrame() {
    if (!trail || Time::realtimeSinceStartup() - despawnTime <= trailTime || frameCount > 24) return false;
    trail->time = 0.0f;
    ++frameCount;
    return true;
}

void DespawnObject::Update() {
    if (dynamicParent) transform()->SetPositionAndRotation(dynamicParent->position(), dynamicParent->rotation());
    if (!waitDespawn) return;
    if (!isChild && forceDespawn) {
        waitDespawn = false;
        gameObject()->SetActive(false);
        return;
    }
    if (ClearTrailFrame() || !Finished()) return;
    waitDespawn = false;
    if (isChild) {
        transform()->SetParent(parent, false);
        transform()->setLocalPosition(localPosition);
    }
    gameObject()->SetActive(false);
}

void DespawnObject::OnDisable() { CancelInvoke(); }
