#pragma once
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"

/// The optional despawner of a pooled template (on its root, and on children that wind down on their own). A
/// root with a lifetime hands itself back after each spawn; on "OnDespawn" the object winds down before it
/// deactivates: its particles die out, a sound that does not loop finishes, its trail fades, and a child that
/// detached to wind down returns to its parent.
class DespawnObject : public engine::Behaviour {
    ENGINE_COMPONENT(DespawnObject, engine::Behaviour)
public:
    DespawnObject() = default;
    /// A copy takes the settings only; it makes its own set-up.
    DespawnObject(const DespawnObject& source);

    /// When above 0, a handed-out root despawns itself this many seconds after each spawn.
    float lifeTime = -1.0f;
    /// Seconds between "OnDespawn" and the start of the wind-down.
    float despawnDelay = 0.0f;
    /// A root deactivates as soon as its wait is over, without waiting for particles, sound or trail.
    bool forceDespawn = true;
    /// This despawner sits on a child of a pooled object.
    bool isChild = false;
    /// When set, this object copies the transform's world position and rotation every frame.
    engine::Handle<engine::Transform> dynamicParent;

    // Taken by the set-up.
    engine::Handle<engine::Transform> parent;
    engine::Vector3 localPosition;
    engine::Handle<engine::Rigidbody> rigidBody;
    engine::Handle<engine::ParticleSystem> pSystem;
    bool pPlayAwake = false;
    engine::Handle<engine::TrailRenderer> trail;
    float trailTime = 0.0f;
    engine::Handle<engine::AudioSource> audioSource;
    bool audioPlayAwake = false;
    bool audioLoop = false;

    bool waitDespawn = false;
    /// For a root: the despawners of its hierarchy, itself included, that were active at the set-up.
    std::vector<engine::Handle<DespawnObject>> childsPooledObjects;
    bool isAwake = false;
    float despawnTime = 0.0f;
    int frameCount = 0;

    /// Sends "OnDespawn" to this object and its children (the lifetime's timed call).
    void Despawn();
    /// Whether a despawner of childsPooledObjects is active in the hierarchy.
    bool HaveActiveChild();
    void OnSpawn();
    void OnDespawn();

    void OnCreate() override;
    void OnFrame() override;
    void OnDisable() override;

    static void DeclareMethods(engine::MethodTable<DespawnObject>& m) {
        m.Add("Despawn", &DespawnObject::Despawn);
        m.Add("OnSpawn", &DespawnObject::OnSpawn);
        m.Add("OnDespawn", &DespawnObject::OnDespawn);
    }

private:
    void SetUp();
    engine::Routine WindDown();
    /// Whether the particles, the sound and the trail let the object go this frame.
    bool Finished() const;
    /// One of the at most 25 frames spent clearing the trail; false when none is due.
    bool ClearTrailFrame();
};
