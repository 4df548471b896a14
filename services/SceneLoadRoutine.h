#pragma once
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Slider.h"

/// The waiting routine the loading screens share: starts the background load of a scene by build index with its
/// activation held, and once a frame, at the end of the frame, sets the slider to the load's progress scaled to
/// 0..1 and applies the screen's activation rule until the load is done.
class SceneLoadRoutine : public engine::Behaviour {
    ENGINE_COMPONENT(SceneLoadRoutine, engine::Behaviour)
public:
    int levelint = 1;
    engine::Handle<engine::Slider> SD;
    engine::RoutineHandle porss;

    void OnDestroy() override;
    engine::Routine AsynchronousLoad(int index);
    /// The load under way; null before the routine has started it.
    const std::shared_ptr<engine::SceneLoadOperation>& operation() const { return ao; }

protected:
    SceneLoadRoutine() = default;
    SceneLoadRoutine(const SceneLoadRoutine&) = default;
    /// Called each frame with the load and its 0..1 progress; allows activation when the screen's rule says so.
    virtual void Apply(engine::SceneLoadOperation& op, float progress) = 0;

    std::shared_ptr<engine::SceneLoadOperation> ao;
};
