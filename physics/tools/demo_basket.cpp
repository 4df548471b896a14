/*
 * Spawns bodies at one fixed point in answer to keys. The first frame drops a sphere; after that
 * each frame reads the keys, with Shift choosing the built-in templates over the world's own.
 * CreateInstance parents each body to the demo object, and Delete relies on that to find them.
 */
#include "physics/tools/demo_basket.h"

#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "physics/tools/DemoKeys.h"
#include "physics/tools/DrawStuff.h"
#include "physics/tools/HelpBar.h"

namespace GV {

ENGINE_REGISTER_COMPONENT(demo_basket);

using engine::Input;
using engine::KeyCode;

engine::SceneObject* demo_basket::CreateInstance(engine::SceneObject* prefab, const std::string& name) {
    if (!DemoKeys::HasTemplate(prefab, name)) return nullptr;
    engine::SceneObject* go = engine::Object::Instantiate(prefab);
    go->setName(name);
    go->transform()->setLocalScale({0.28f, 0.28f, 0.28f});
    go->transform()->SetPositionAndRotation(DrawStuff::LH_YUP({0, 3.4f, 7.15f}), engine::Quaternion::identity);
    // Passing true keeps the world pose, so the drop point does not shift with the demo object's
    // own transform.
    go->transform()->SetParent(transform(), true);
    return go;
}

// The counter is used before it grows, so the first body is "Sphere 0" and the next one takes 1.
void demo_basket::OnFirstFrame() { CreateInstance(spherePrefab, "Sphere " + std::to_string(numBodies++)); }

void demo_basket::OnFrame() {
    const bool sphereKey = Input::GetKeyDown(KeyCode::S) || Input::GetKeyDown(KeyCode::Space);
    if (DemoKeys::ShiftHeld()) {
        if (Input::GetKeyDown(KeyCode::B)) CreateInstance(physxBoxPrefab, "PhysxBox " + std::to_string(numPhysxBodies++));
        // Named by the engine's counter, counted by the built-in one, as the scene has always done.
        if (sphereKey) {
            CreateInstance(physxSpherePrefab, "PhysxSphere " + std::to_string(numBodies));
            ++numPhysxBodies;
        }
    } else {
        if (Input::GetKeyDown(KeyCode::B)) CreateInstance(boxPrefab, "Box " + std::to_string(numBodies++));
        if (sphereKey) CreateInstance(spherePrefab, "Sphere " + std::to_string(numBodies++));
    }
    // Runs after the spawning keys, so a body made in this same frame is under the demo object and
    // goes too.
    if (Input::GetKeyDown(KeyCode::Delete)) {
        for (engine::Transform* child : transform()->children()) engine::Object::Destroy(child->sceneObject());
        numBodies = numPhysxBodies = 0;
    }
}

void demo_basket::OnGuiPass() {
    HelpBar::Draw("S or Space for sphere, B for box, SHIFT + (S or Space) for Physx sphere, SHIFT + B for Physx box");
}

}  // namespace GV
