/*
 * Resets the slider on the first frame and starts loading `levelint` only when `press` is called;
 * `Apply` then lets the scene in without waiting for a key.
 */
#include "services/LoadScenespress.h"

ENGINE_REGISTER_COMPONENT(LoadScenespress);

void LoadScenespress::DeclareMethods(engine::MethodTable<LoadScenespress>& t) {
    t.Add("press", &LoadScenespress::press);
}

void LoadScenespress::OnFirstFrame() {
    if (SD) SD->setValue(0.0f);
}

void LoadScenespress::press() { porss = StartRoutine(AsynchronousLoad(levelint)); }

void LoadScenespress::Apply(engine::SceneLoadOperation& op, float) {
    if (op.progress() >= 0.9f) op.allowSceneActivation = true;
}
