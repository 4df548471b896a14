#pragma once
#include <string>

#include "engine/core/Transform.h"
#include "engine/ui/Text.h"
#include "services/SceneLoadRoutine.h"

/// A loading screen started by a button (`press`) that shows a background panel and a percentage text, and
/// lets the next scene in as soon as it is ready. References it lacks come from the scene's `LoadScenesSet`.
class LoadScenespress_panel : public SceneLoadRoutine {
    ENGINE_COMPONENT(LoadScenespress_panel, SceneLoadRoutine)
public:
    LoadScenespress_panel() = default;
    LoadScenespress_panel(const LoadScenespress_panel&) = default;
    static void DeclareMethods(engine::MethodTable<LoadScenespress_panel>& t);

    engine::Handle<engine::Transform> Transbg;
    engine::Handle<engine::Text> TTT;

    void OnCreate() override;
    void OnFirstFrame() override;
    void press();

    /// The percentage text for a 0..1 progress.
    static std::string PercentText(float progress);

protected:
    void Apply(engine::SceneLoadOperation& op, float progress) override;

private:
    std::string str;  ///< the percentage text, cleared and refilled in place
};
