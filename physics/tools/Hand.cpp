/*
 * Tracks what is inside the trigger volume and, on each press of the button, hangs it under
 * `grabbed` or lets it go. The trigger events fill the list that OnFrame grabs from and shows;
 * letting go works from the children of `grabbed` instead, so an object that has left the volume
 * is released too.
 */
#include "physics/tools/Hand.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "physics/tools/GVGUI.h"

namespace GV {

ENGINE_REGISTER_COMPONENT(Hand);

void Hand::OnTriggerEnter(engine::Collider* other) { gameObjects.emplace_back(other->sceneObject()); }

void Hand::OnTriggerExit(engine::Collider* other) {
    // Takes out one entry per exit: an object whose two colliders entered stays listed until both
    // have left.
    auto it = std::find(gameObjects.begin(), gameObjects.end(), other->sceneObject());
    if (it != gameObjects.end()) gameObjects.erase(it);
}

void Hand::OnFrame() {
    if (engine::Input::GetButtonDown("A")) {
        const bool wasGrabbing = grabbing;
        grabbing = !grabbing;
        if (engine::Transform* parent = grabbed.get()) {
            if (wasGrabbing) {
                // Every child goes, not only the objects put there.
                while (parent->childCount() > 0) parent->GetChild(0)->SetParent(nullptr, true);
            } else {
                for (const auto& go : gameObjects)
                    if (go) go->transform()->SetParent(parent, true);
            }
        }
    }
    GVGUI* gui = GVGUI::Instance();
    if (!gui) return;
    for (const auto& go : gameObjects) {
        if (!go) continue;
        const bool onHand = go->transform()->parent() == transform();
        gui->AddTextU(go->name(), onHand ? engine::Color::red : engine::Color::white, 0);
    }
}

}  // namespace GV
