/*
 * Turns a template asset into scene objects: its payload is the key looked up in Templates, and
 * Instantiate copies the object found there.
 */
#include "engine/assets/BundleAsset.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Templates.h"

namespace engine {

SceneObject* BundleAsset::templateOriginal() const {
    if (!isTemplate() || !valid_) {
        Log::Error("The asset '" + name_ + "' is not an object template.");
        return nullptr;
    }
    return Templates::Get(payload_);
}

SceneObject* BundleAsset::Instantiate(Transform* parent) const {
    SceneObject* original = templateOriginal();
    if (!original) return nullptr;
    SceneObject* copy = parent ? Object::Instantiate(original, parent, false) : Object::Instantiate(original);
    // Named after the asset, not the template's key: an asset "Orc" gives "Orc(Clone)".
    if (copy) copy->setName(name_ + "(Clone)");
    return copy;
}

}  // namespace engine
