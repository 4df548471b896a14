/*
 * Shows a panel and a percentage while `levelint` loads. `OnCreate` completes the references,
 * `OnFirstFrame` hides the panel, `press` shows it and starts the load, and `Apply` refreshes the
 * text and releases the scene at 0.9.
 */
#include "services/LoadScenespress_panel.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "services/LoadScenesSet.h"

ENGINE_REGISTER_COMPONENT(LoadScenespress_panel);

void LoadScenespress_panel::DeclareMethods(engine::MethodTable<LoadScenespress_panel>& t) {
    t.Add("press", &LoadScenespress_panel::press);
}

// Cuts off the fraction: 0.456 becomes 45%.
std::string LoadScenespress_panel::PercentText(float progress) {
    return "載入場景:" + std::to_string(static_cast<int>(std::trunc(progress * 100.0f))) + "%";
}

void LoadScenespress_panel::OnCreate() {
    auto* set = engine::Object::FindFirst<LoadScenesSet>();
    if (!set) return;
    // Only empty references are filled, so those set on the component itself win over the shared
    // ones.
    if (!Transbg) Transbg = set->Transbg;
    if (!SD) SD = set->SD;
    if (!TTT) TTT = set->TTT;
}

void LoadScenespress_panel::OnFirstFrame() {
    str.clear();
    if (!SD) return;
    SD->setValue(0.0f);
    if (Transbg) Transbg->sceneObject()->SetActive(false);
}

void LoadScenespress_panel::press() {
    if (Transbg) Transbg->sceneObject()->SetActive(true);
    porss = StartRoutine(AsynchronousLoad(levelint));
}

void LoadScenespress_panel::Apply(engine::SceneLoadOperation& op, float progress) {
    if (SD && TTT) {
        str.clear();
        str += PercentText(progress);
        TTT->text = str;
    }
    if (op.progress() >= 0.9f) op.allowSceneActivation = true;
}
