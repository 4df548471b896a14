#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/math/Color.h"
#include "engine/render/MeshRenderer.h"

namespace GV {

/// Colours the object's mesh while the built-in physics body of its collider sleeps.
class ShowPhysxSleeping : public engine::Behaviour {
    ENGINE_COMPONENT(ShowPhysxSleeping, engine::Behaviour)
public:
    ShowPhysxSleeping() = default;
    ShowPhysxSleeping(const ShowPhysxSleeping&) = default;

    engine::Color sleepingColor{128.0f / 255.0f, 128.0f / 255.0f, 128.0f / 255.0f, 1.0f};

protected:
    void OnCreate() override;
    void OnFrame() override;

private:
    engine::Color originalColor{0.0f, 0.0f, 0.0f, 1.0f};
};

}  // namespace GV
