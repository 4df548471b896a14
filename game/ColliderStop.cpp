/*
 * A touch raises the flag and starts a countdown; the first fixed step that finds the countdown
 * used up lowers the flag.
 */
#include "game/ColliderStop.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"

using namespace engine;

void ColliderStop::OnFirstFrame() { myTransf = transform(); }

void ColliderStop::OnTriggerEnter(Collider* other) {
    // Prizes are tagged "bear"; any tag containing it counts (case-sensitive).
    if (!IsAlive(other) || other->sceneObject()->tag().find("bear") == std::string::npos) return;
    colliderkey = true;
    // A further touch restarts the full hold.
    TimeLess = 1.5f;
}

void ColliderStop::OnFixedStep() {
    if (!colliderkey) return;
    if (TimeLess > 0.0f)
        TimeLess -= Time::deltaTime();
    else
        colliderkey = false;
}
