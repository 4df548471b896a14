/*
 * Answers each query by looking the handle up again in the runtime's scene table, so a Scene holds
 * no pointer and an unloaded one gives neutral values.
 */
#include "engine/core/Scene.h"

#include "engine/core/RuntimeState.h"

namespace engine {

bool Scene::IsValid() const { return detail::scene(handle_) != nullptr; }

const std::string& Scene::name() const {
    // Static, because the returned reference must outlive the call.
    static const std::string none;
    auto* d = detail::scene(handle_);
    return d ? d->name : none;
}

int Scene::buildIndex() const {
    auto* d = detail::scene(handle_);
    return d ? d->buildIndex : -1;
}

std::vector<SceneObject*> Scene::GetRootObjects() const {
    std::vector<SceneObject*> out;
    if (auto* d = detail::scene(handle_))
        for (Transform* t : d->roots) out.push_back(t->sceneObject());
    return out;
}

int Scene::rootCount() const {
    auto* d = detail::scene(handle_);
    return d ? static_cast<int>(d->roots.size()) : 0;
}

}  // namespace engine
