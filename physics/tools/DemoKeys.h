#pragma once
#include <string>

namespace engine {
class SceneObject;
}

namespace GV {

/// What the demos share: key states and the check of their templates.
struct DemoKeys {
    /// Either Shift key held.
    static bool ShiftHeld();
    /// False, with an error logged, when the template for `name` is not set in the scene.
    static bool HasTemplate(const engine::SceneObject* prefab, const std::string& name);
};

}  // namespace GV
