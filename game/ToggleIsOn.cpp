#include "game/ToggleIsOn.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

ENGINE_REGISTER_COMPONENT(ToggleIsOn);

void ToggleIsOn::Awake() {
    GetToggle = GetComponent<engine::Toggle>();
    if (GetToggle) GetToggle->onValueChanged.Add(this, [this](bool) { SetActive(); });
}

void ToggleIsOn::SetActive() {
    if (!GetToggle) return;
    if (child) child->gameObject()->SetActive(GetToggle->isOn());
    engine::Log::Info(GetToggle->isActiveAndEnabled() ? "True" : "False");
}
