#include "services/LoadScenespress_panel.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "services/LoadScenesSet.h"

ENGINE_REGISTER_COMPONENT(LoadScenespress_panel);

void LoadScenespress_panel::DeclareMethods(engine::MethodTable<LoadScenespress_panel>& t) {
    t.Add("press", &LoadScenespress_panel::press);
}

std::string LoadScenespress_panel::PercentText(float progress) {
    return "載入場景:" + std::to_string(static_cast<int>(std::trunc(progress * 100.0f))) + "%";
}

void LoadScenespress_panel::Awake() {
    auto* set = engine::Object::FindObjectOfType<LoadScenesSet>();
    if (!set) return;
    if (!Transbg) Transbg = set->Transbg;
    if (!SD) SD = set->SD;
    if (!TTT) TTT = set->TTT;
}

void LoadScenespress_panel::Start() {
    str.clear();
    if (!SD) return;
    SD->setValue(0.0f);
    if (Transbg) Transbg->gameObject()->SetActive(false);
}

void LoadScenespress_panel::press() {
    if (Transbg) Transbg->gameObject()->SetActive(true);
    porss = StartCoroutine(AsynchronousLoad(levelint));
}

void LoadScenespress_panel::Apply(engine::SceneLoadOperation& op, float progress) {
    if (SD && TTT) {
        str.clear();
        str += PercentText(progress);
        TTT->text = str;
    }
    if (op.progress() >= 0.9f) op.allowSceneActivation = true;
}
