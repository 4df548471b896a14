/*
 * Once, on the first frame, finds the child's renderer and sets the chosen image as its main
 * texture; a missing child or renderer ends it silently.
 */
#include "services/tessel/samples/SelectFlag.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

ENGINE_REGISTER_COMPONENT(tessel::SelectFlag);

namespace tessel {

void SelectFlag::OnFirstFrame() {
    engine::Transform* cloth = transform()->Find("Cloth");
    auto* renderer = cloth ? cloth->sceneObject()->GetComponent<engine::Renderer>() : nullptr;
    if (!renderer) return;
    // An empty FlagImages rejects every FlagID, including the default 0.
    if (FlagID < 0 || FlagID >= static_cast<int>(FlagImages.size())) {
        engine::Log::Error("SelectFlag: no flag image " + std::to_string(FlagID));
        return;
    }
    renderer->material().setMainTexture(FlagImages[static_cast<std::size_t>(FlagID)]);
}

}  // namespace tessel
