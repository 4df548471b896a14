#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/math/Color.h"
#include "engine/render/MeshRenderer.h"

namespace GV {

/// Colours the object's mesh while its body sleeps in the physics world, that is while the object sits on the
/// world's Static layer, and gives it back its own colour on the Dynamic layer.
class ShowAutodisabled : public engine::Behaviour {
    ENGINE_COMPONENT(ShowAutodisabled, engine::Behaviour)
public:
    ShowAutodisabled() = default;
    ShowAutodisabled(const ShowAutodisabled&) = default;

    engine::Color disabledColor{1.0f, 1.0f, 64.0f / 255.0f, 1.0f};

protected:
    void OnCreate() override;
    void OnFrame() override;

private:
    engine::Color originalColor{0.0f, 0.0f, 0.0f, 1.0f};
    engine::Handle<engine::MeshRenderer> meshRenderer;
};

}  // namespace GV
