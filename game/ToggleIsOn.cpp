/*
 * Copies the toggle's state to the child's active flag on each change; until the first change or a
 * direct call, the child keeps its own state.
 */
#include "game/ToggleIsOn.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

ENGINE_REGISTER_COMPONENT(ToggleIsOn);

void ToggleIsOn::OnCreate() {
    GetToggle = GetComponent<engine::Toggle>();
    if (GetToggle) GetToggle->onValueChanged.Add(this, [this](bool) { SetActive(); });
}

void ToggleIsOn::SetActive() {
    if (!GetToggle) return;
    if (child) child->sceneObject()->SetActive(GetToggle->isOn());
    engine::Log::Info(GetToggle->isActiveAndEnabled() ? "True" : "False");
}
