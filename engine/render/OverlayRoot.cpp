/*
 * Climbs the parent chain, finding roots by dynamic_cast because OverlayRoot is not itself a
 * Component, and passes over components no longer alive or not enabled.
 */
#include "engine/render/OverlayRoot.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace engine {

bool OverlayRoot::Under(const SceneObject& go) {
    for (const Transform* t = go.transform(); t; t = t->parent())
        for (const auto& c : t->sceneObject()->components())
            if (auto* root = dynamic_cast<const OverlayRoot*>(c.get()); root && c->alive() && root->overlayEnabled())
                return true;
    return false;
}

}  // namespace engine
