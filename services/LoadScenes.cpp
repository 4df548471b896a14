/*
 * Starts loading `levelint` on the first frame and keeps the new scene back until `Apply` or
 * `LoadScene` allows it.
 */
#include "services/LoadScenes.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"

ENGINE_REGISTER_COMPONENT(LoadScenes);

void LoadScenes::DeclareMethods(engine::MethodTable<LoadScenes>& t) { t.Add("LoadScene", &LoadScenes::LoadScene); }

// Leaves the image's object active whatever its state was before.
void LoadScenes::OnCreate() {
    if (!IG) return;
    IG->sceneObject()->SetActive(false);
    IG->sceneObject()->SetActive(true);
}

void LoadScenes::OnFirstFrame() {
    if (SD) SD->setValue(0.0f);
    porss = StartRoutine(AsynchronousLoad(levelint));
}

void LoadScenes::LoadScene() {
    if (ao) ao->allowSceneActivation = true;
}

void LoadScenes::Apply(engine::SceneLoadOperation& op, float) {
    if (op.progress() < 0.9f) return;
    // The flag keeps the prompt from being logged again on later calls.
    if (!loadfinishkey) {
        engine::Log::Info("Press a key to start");
        loadfinishkey = true;
    }
    // A key counts only if it is down during a call made at 0.9 or beyond; an earlier press is not
    // remembered.
    if (engine::Input::anyKey() || autokey) op.allowSceneActivation = true;
}
