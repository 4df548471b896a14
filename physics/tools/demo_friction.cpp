/*
 * Lays out a grid of bodies once and then pushes them frame after frame, so that sliding depends
 * on the ratio of push to weight. OnCreate weakens the world's gravity and fills `body`; OnFrame
 * reads `body` back and skips empty entries. Gravity is set before the template check, so without
 * a template the world still ends up with weak gravity, but no cubes.
 */
#include "physics/tools/demo_friction.h"

#include <cstdio>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "physics/dynamics/GVEngine.h"
#include "physics/dynamics/GVMassBehaviour.h"
#include "physics/dynamics/GVRigidbody.h"
#include "physics/tools/DemoKeys.h"
#include "physics/tools/HelpBar.h"

namespace GV {

ENGINE_REGISTER_COMPONENT(demo_friction);

using engine::SceneObject;

void demo_friction::OnCreate() {
    GVEngine* world = GVEngine::Instance();
    if (!world) {
        engine::Log::Error("demo_friction needs the physics world to exist before it");
        return;
    }
    world->Gravity = {0, -GRAVITY, 0};
    if (!DemoKeys::HasTemplate(cubePrefab, "the friction cubes")) return;
    for (int i = 0; i < N1; ++i) {
        for (int j = 0; j < N2; ++j) {
            SceneObject* cube = engine::Object::Instantiate(cubePrefab);
            char name[32];
            std::snprintf(name, sizeof name, "body %d,%d", i, j);
            cube->setName(name);
            if (auto* rb = cube->GetComponent<GVRigidbody>()) rb->autoDisable.enabled = false;
            if (auto* mb = cube->GetComponent<GVMassBehaviour>()) {
                mb->value = (j + 1) * MASS;
                mb->computeMode = GVMassBehaviour::ComputeMode::ValueIsFinalMass;
            }
            cube->transform()->setLocalScale({LENGTH, HEIGHT, LENGTH});
            // Cubes 0.2 long at a pitch of 0.4 leave gaps of 0.2, and half the height puts their
            // undersides at y = 0.
            cube->transform()->setPosition({2 * i * LENGTH, HEIGHT / 2, 2 * j * LENGTH});
            cube->transform()->SetParent(transform(), true);
            body[i][j] = cube;
        }
    }
}

// Once per frame, not per fixed step: the impulse per step depends on the frame rate.
void demo_friction::OnFrame() {
    // Push over weight is (i + 1) / (2 * (j + 1)): 5 at i = 9, j = 0, but 0.05 at i = 0, j = 9.
    for (int i = 0; i < N1; ++i)
        for (int j = 0; j < N2; ++j)
            if (SceneObject* cube = body[i][j].get())
                if (auto* rb = cube->GetComponent<GVRigidbody>()) rb->AddForce({(i + 1) * FORCE, 0, 0});
}

void demo_friction::OnGuiPass() { HelpBar::Draw("Horizontally: force, vertically: mass"); }

}  // namespace GV
