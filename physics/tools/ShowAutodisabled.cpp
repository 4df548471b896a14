/*
 * Sets the mesh colour each frame from the object's layer; on a layer other than these two the
 * last colour stays.
 */
#include "physics/tools/ShowAutodisabled.h"

#include "engine/core/SceneObject.h"
#include "physics/dynamics/GVEngine.h"

namespace GV {

ENGINE_REGISTER_COMPONENT(ShowAutodisabled);

void ShowAutodisabled::OnCreate() {
    meshRenderer = GetComponentInChildren<engine::MeshRenderer>(true);
    // Must be read before OnFrame first tints the mesh; without a material, black remains the
    // colour to restore.
    if (meshRenderer && meshRenderer->sharedMaterial()) originalColor = meshRenderer->sharedMaterial()->color();
}

void ShowAutodisabled::OnFrame() {
    const GVEngine* world = GVEngine::Instance();
    if (!world || !meshRenderer) return;
    const int layer = sceneObject()->layer();
    if (layer == world->LAYER_DYNAMIC)
        meshRenderer->material().setColor(originalColor);
    else if (layer == world->LAYER_STATIC)
        meshRenderer->material().setColor(disabledColor);
}

}  // namespace GV
