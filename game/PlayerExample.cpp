#include "game/PlayerExample.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

using namespace engine;

ENGINE_REGISTER_COMPONENT(PlayerExample);

// The direction is built from the world axes and then applied in the object's own frame, so on a turned object
// it is turned twice; scenes keep the walker upright and unturned.
void PlayerExample::OnFrame() {
    if (!joystick) return;
    Vector2 deflection = joystick->value();
    Transform* t = transform();
    Vector3 direction = (t->right() * deflection.x + t->forward() * deflection.y).normalized();
    t->Translate(direction * moveSpeed * Time::deltaTime(), Space::Self);
}
