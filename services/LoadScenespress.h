#pragma once
#include "services/SceneLoadRoutine.h"

/// A loading screen started by a button (`press`) that lets the next scene in as soon as it is ready.
class LoadScenespress : public SceneLoadRoutine {
    ENGINE_COMPONENT(LoadScenespress, SceneLoadRoutine)
public:
    LoadScenespress() = default;
    LoadScenespress(const LoadScenespress&) = default;
    static void DeclareMethods(engine::MethodTable<LoadScenespress>& t);

    void OnFirstFrame() override;
    void press();

protected:
    void Apply(engine::SceneLoadOperation& op, float progress) override;
};
