#include "game/PlaneColl.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "game/GifSet.h"
#include "game/PoolManager.h"

using namespace engine;

ENGINE_REGISTER_COMPONENT(PlaneColl);

void PlaneColl::OnCollisionEnter(const Collision& collision) { Landed(collision.sceneObject()); }

void PlaneColl::Landed(SceneObject* other) {
    if (!IsAlive(other)) return;
    Handle<SceneObject> landed(other);
    hitAtion.Invoke(other);
    // Only prizes are scored and pooled; anything else that falls on the floor stays where it is.
    if (!landed || !landed->GetComponentInChildren<GifSet>(true)) return;
    Log::Info(landed->name());
    m_MyEvent.Invoke();
    Log::Info(std::string(59, 'x'));
    if (landed) PoolManager::Despawn(landed.get());
}
