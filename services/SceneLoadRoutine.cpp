/*
 * Drives a held scene load frame by frame and leaves the decision to activate it to the derived
 * screen's Apply.
 */
#include "services/SceneLoadRoutine.h"

#include <algorithm>

#include "engine/core/Log.h"

void SceneLoadRoutine::OnDestroy() {
    if (!porss) return;
    StopRoutine(porss);
    engine::Log::Info("porss remove");
}

engine::Routine SceneLoadRoutine::AsynchronousLoad(int index) {
    co_await engine::EndOfFrame{};
    ao = engine::SceneManager::LoadSceneAsync(index);
    ao->allowSceneActivation = false;
    std::shared_ptr<engine::SceneLoadOperation> op = ao;
    while (!op->isDone()) {
        co_await engine::EndOfFrame{};
        // Progress is scaled so that 0.9 counts as full: 0.45 gives 0.5, and anything above 0.9 is
        // clamped to 1.
        float progress = std::clamp(op->progress() / 0.9f, 0.0f, 1.0f);
        if (SD) SD->setValue(progress);
        Apply(*op, progress);
    }
}
