#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/MaterialOverrides.h"
#include "engine/render/MeshRenderer.h"

/// A light chase over the mesh renderers of this object and its descendants: every `speed` seconds the highlight
/// colour moves one renderer towards the start of the list (wrapping), set through a per-renderer property block
/// ("_Color"), and `FlashLight` follows it.
class KwoMeshInsColor : public engine::Behaviour {
    ENGINE_COMPONENT(KwoMeshInsColor, engine::Behaviour)
public:
    KwoMeshInsColor() = default;
    KwoMeshInsColor(const KwoMeshInsColor&) = default;

    /// The highlight colour.
    engine::Color AColor = engine::Color::red;
    /// The colour of the other renderers.
    engine::Color BColor = engine::Color::green;
    /// Every mesh renderer of the object and its descendants in hierarchy order (taken at the first frame).
    std::vector<engine::Handle<engine::MeshRenderer>> MR;
    /// The light that follows the highlight; may be null.
    engine::Handle<engine::Transform> FlashLight;
    /// Seconds between ticks.
    float speed = 0.1f;
    /// Ticks so far.
    float AddTime = 0.0f;
    /// Seconds to the next tick.
    float timer = 0.1f;
    /// Offset of the light from the renderer's position, in world axes.
    engine::Vector3 pos;
    engine::MaterialOverrides properties;
    /// Index of the renderer the light goes to next.
    int j = -1;

    void OnFirstFrame() override;
    void OnFrame() override;

private:
    void MoveLight();
    void Recolour();
};
