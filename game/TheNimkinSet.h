#pragma once
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

/// A highlight that swaps a renderer's material for a highlight material while its timer runs, fading the
/// highlight's "_AniChange". Acts only when the renderer and both materials are given.
class TheNimkinSet : public engine::Behaviour {
    ENGINE_COMPONENT(TheNimkinSet, engine::Behaviour)
public:
    TheNimkinSet() = default;
    TheNimkinSet(const TheNimkinSet&) = default;

    engine::Handle<engine::Renderer> RR;
    /// Highlight timer.
    float reducetime = 0.0f;
    /// The renderer's own material, put back at the end.
    std::shared_ptr<engine::Material> souce;
    /// The highlight material, owned by this component.
    std::shared_ptr<engine::Material> change;
    /// The highlight material is not yet in place.
    bool setkey = true;
    engine::Handle<engine::Transform> mytran;

    void OnFrame() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void PutSourceBack();
};
