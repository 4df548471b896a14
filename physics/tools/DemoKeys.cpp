/*
 * Stateless helpers: a template that fails the engine's liveness test is reported by name and
 * refused, so a caller can stop before using it.
 */
#include "physics/tools/DemoKeys.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"

namespace GV {

bool DemoKeys::ShiftHeld() {
    return engine::Input::GetKey(engine::KeyCode::LeftShift) || engine::Input::GetKey(engine::KeyCode::RightShift);
}

bool DemoKeys::HasTemplate(const engine::SceneObject* prefab, const std::string& name) {
    if (engine::IsAlive(prefab)) return true;
    engine::Log::Error("No template set for " + name);
    return false;
}

}  // namespace GV
