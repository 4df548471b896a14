#pragma once
#include "engine/ui/Image.h"
#include "services/SceneLoadRoutine.h"

/// A loading screen that starts by itself and lets the next scene in once it has reached its hold point and a
/// key is held (or at once with `autokey`, or when `LoadScene` is called).
class LoadScenes : public SceneLoadRoutine {
    ENGINE_COMPONENT(LoadScenes, SceneLoadRoutine)
public:
    LoadScenes() = default;
    LoadScenes(const LoadScenes&) = default;
    static void DeclareMethods(engine::MethodTable<LoadScenes>& t);

    engine::Handle<engine::Image> IG;
    bool autokey = false;
    bool loadfinishkey = false;

    void OnCreate() override;
    void OnFirstFrame() override;
    /// Allows the load under way to activate; nothing before it has started.
    void LoadScene();

protected:
    void Apply(engine::SceneLoadOperation& op, float progress) override;
};
